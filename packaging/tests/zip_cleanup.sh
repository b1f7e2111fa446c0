#!/bin/bash
# zip_cleanup.sh OUT: removes the tests' Wine prefix (some 600 MB); the
# unpacked zip and the picture of the demo stay for people to look at.
set -euo pipefail
source "$(dirname "$0")/release_wine.sh" "$1"
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
rm -rf "$WINEPREFIX"
