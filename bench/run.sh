#!/usr/bin/env bash
# make bench: the unit benchmarks, then the load runs. $1 is the build folder.
set -euo pipefail
BUILD=${1:-build/bench}
HERE=$(cd "$(dirname "$0")" && pwd)
for bin in "$BUILD"/bench-bin/*; do
    [ -x "$bin" ] || continue
    echo "== $(basename "$bin")"
    "$bin" --benchmark_min_time=0.2
done
"$HERE/load.sh" "$BUILD"
