#!/usr/bin/env bash
# Builds the consumer program against the library installed below PREFIX, four ways: with
# pkg-config (shared, static) and with the CMake package (shared, static), into WORK.
# Usage: tests/product/build_consumers.sh PREFIX WORK
set -euo pipefail
# shellcheck source=../../scripts/lib/help.sh
source "$(dirname "$0")/../../scripts/lib/help.sh"
answer_help "$0" "$@"
prefix=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
export PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name zandri-unrar.pc)")
mkdir -p "$work"

cc -Wall -Werror -o "$work/pc_shared" "$here/consumer/list_and_extract.c" $(pkg-config --cflags --libs zandri-unrar)
# The static library by its file name, with what it needs in turn.
static_libs=$(pkg-config --static --libs zandri-unrar | sed 's/-lzandri-unrar/-l:libzandri-unrar.a/')
cc -Wall -Werror -o "$work/pc_static" "$here/consumer/list_and_extract.c" $(pkg-config --cflags zandri-unrar) $static_libs

cmake -S "$here/consumer" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_FLAGS="-Wall -Werror" >/dev/null
cmake --build "$work/cmake" >/dev/null
