#!/usr/bin/env bash
# The README's demo command runs end to end on the tree just built.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/demo
for result in demo-filtered.flac response.png response.svg; do
  test -s "$TOVERA_BUILD_DIR/demo/$result"
done
