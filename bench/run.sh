#!/usr/bin/env bash
# make bench: the unit benchmarks, then the load runs. $1 is the build folder.
set -euo pipefail
BUILD=${1:-build/bench}
HERE=$(cd "$(dirname "$0")" && pwd)
"$HERE/load.sh" "$BUILD"
