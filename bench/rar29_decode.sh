#!/bin/sh
# RAR 3.x and 4.x (unpack version 2.9) decompression: LZ, PPMd, filters, solid, see rar_decode.sh.
#
#   bench/rar29_decode.sh [-b BUILD_DIR] [-c CORPUS_DIR]
exec "$(dirname "$0")/rar_decode.sh" "$@" \
    libarchive/test_read_format_rar_compress_normal.rar \
    libarchive/test_read_format_rar_compress_best.rar \
    libarchive/test_read_format_rar_filter.rar \
    libarchive/test_read_format_rar_binary_data.rar \
    libarchive/test_read_format_rar_multi_lzss_blocks.rar \
    libarchive/test_read_format_rar_ppmd_lzss_conversion.rar \
    rarfile/rar3-solid.rar
