#!/bin/sh
# RAR 5.0 decompression on the compressed RAR 5 archives of the corpus, see rar_decode.sh.
#
# Usage: bench/rar5_decode.sh [-b BUILD_DIR] [-c CORPUS_DIR]
# shellcheck source=../scripts/lib/help.sh
. "$(dirname "$0")/../scripts/lib/help.sh"
answer_help "$0" "$@"
exec "$(dirname "$0")/rar_decode.sh" "$@" \
    libarchive/test_read_format_rar5_arm.rar \
    libarchive/test_read_format_rar5_compressed.rar \
    libarchive/test_read_format_rar5_multiple_files.rar \
    libarchive/test_read_format_rar5_multiple_files_solid.rar \
    libarchive/test_read_format_rar5_solid.rar \
    libarchive/test_read_format_rar5_win32.rar \
    rarfile/rar5-solid-qo.rar \
    rarfile/rar5-crc.rar
