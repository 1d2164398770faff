#!/usr/bin/env bash
# Extraction of the stored archives by rarx, bsdtar and unar against cp of the same extracted bytes.
# Usage: bench/stored_extract.sh [BUILD_DIR]   (RUNS=5; knobs in bench/common.sh)
RUNS=${RUNS:-5} PEERS=1 exec "$(dirname "$0")/extract_vs_cp.sh" "$@"
