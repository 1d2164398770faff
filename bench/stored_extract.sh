#!/usr/bin/env bash
# Extraction of the stored archives by rarx, bsdtar and unar against cp of the same extracted bytes.
# Usage: bench/stored_extract.sh [BUILD_DIR]   (RUNS=5; knobs in bench/common.sh)
# shellcheck source=../scripts/lib/help.sh
source "$(dirname "$0")/../scripts/lib/help.sh"
answer_help "$0" "$@"
RUNS=${RUNS:-5} PEERS=1 exec "$(dirname "$0")/extract_vs_cp.sh" "$@"
