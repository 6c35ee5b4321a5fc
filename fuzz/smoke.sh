#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time from its seed
# corpus and prints the executions each managed. The committed seeds are only
# read: new inputs go to a scratch corpus that is thrown away.
# Usage: fuzz/smoke.sh BUILD_DIR SECONDS
set -euo pipefail

build=${1:?usage: smoke.sh BUILD_DIR SECONDS}
seconds=${2:?usage: smoke.sh BUILD_DIR SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

status=0
found=0
for target in "$build"/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    found=1
    name=$(basename "$target")
    mkdir -p "$scratch/$name"
    log="$scratch/$name.log"
    # -rss_limit_mb and -timeout turn a runaway input into a reported failure.
    if "$target" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$scratch/$name-" "$scratch/$name" "$here/corpus/$name" >"$log" 2>&1; then
        execs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
        echo "$name: ok, ${execs:-?} executions in ${seconds}s"
    else
        echo "$name: FAILED"
        tail -n 40 "$log"
        for artifact in "$scratch/$name"-*; do
            [ -e "$artifact" ] && cp "$artifact" "$build/fuzz/" && echo "input kept as $build/fuzz/$(basename "$artifact")"
        done
        status=1
    fi
done
if [ "$found" = 0 ]; then
    echo "no fuzz targets in $build/fuzz"
    exit 1
fi
exit $status
