#!/bin/sh
# RAR 3.x and 4.x (unpack version 2.9) decompression: LZ, PPMd, filters, solid, see rar_decode.sh.
#
# Usage: bench/rar29_decode.sh [-b BUILD_DIR] [-c CORPUS_DIR]
# shellcheck source=../scripts/lib/help.sh
. "$(dirname "$0")/../scripts/lib/help.sh"
answer_help "$0" "$@"
exec "$(dirname "$0")/rar_decode.sh" "$@" \
    libarchive/test_read_format_rar_compress_normal.rar \
    libarchive/test_read_format_rar_compress_best.rar \
    libarchive/test_read_format_rar_filter.rar \
    libarchive/test_read_format_rar_binary_data.rar \
    libarchive/test_read_format_rar_multi_lzss_blocks.rar \
    libarchive/test_read_format_rar_ppmd_lzss_conversion.rar \
    rarfile/rar3-solid.rar
