#!/usr/bin/env bash
# make soak: a long run under churn. The sanitizer build of kalo-server with
# the full benchmark world, on a free loopback port in a temporary folder;
# load clients join a few at a time, spawn, die
# and respawn, enter and leave vehicles, claim pickups, chat, leave and join
# again in a random order from a fixed seed, for the whole run. The server's
# resident memory is sampled every 10 s; the run ends with the sanitizer
# report (none is the goal) and the memory's growth after the first 5
# minutes.
#
#   bench/soak.sh [build folder]            (default build/soak)
#
# Settings from the environment: SOAK_SECONDS (1800), SOAK_CLIENTS (30),
# SOAK_SEED (1), SOAK_KEEP (unset; 1 = keep the temp folder),
# SOAK_QUARANTINE_MB (32, the sanitizer's quarantine), SOAK_HOSTILE
# (unset; 1 = load the hostile test plugin after the world). The hostile
# plugin refuses every spawn and kicks every player inside his join, and its
# sweeps in every event send more than the clients take in: with it the run
# is one of joins and kicks, and the server's memory stands at gigabytes of
# RakNet's queued messages, so it is not the default.
#
# Every process started here is stopped here, by its own pid.
set -uo pipefail

BUILD=$(cd "${1:-build/soak}" && pwd)
SECONDS_RUN=${SOAK_SECONDS:-1800}
CLIENTS=${SOAK_CLIENTS:-30}
SEED=${SOAK_SEED:-1}
# The sanitizer keeps freed memory in a quarantine to catch late uses; its
# default of 256 MiB fills for many minutes of churn and reads as growth.
# A small one fills within the first minutes, so the growth after them is
# the server's own.
QUARANTINE_MB=${SOAK_QUARANTINE_MB:-32}
SAMPLE_SECONDS=10
SETTLE_SECONDS=300

SERVER=$BUILD/kalo-server
LOADGEN=$BUILD/kalo-loadgen
WORLD=$BUILD/bench-plugins/benchworld.so
HOSTILE=$BUILD/test-plugins/hostile.so
for file in "$SERVER" "$LOADGEN" "$WORLD"; do
    if [ ! -e "$file" ]; then
        echo "soak: $file is missing; build with make soak" >&2
        exit 1
    fi
done

WORK=$(mktemp -d /tmp/kalo-soak.XXXXXX)
STARTED_PIDS=()
cleanup() {
    local pid
    for pid in "${STARTED_PIDS[@]}"; do
        kill -TERM "$pid" 2>/dev/null
    done
    if [ -z "${SOAK_KEEP:-}" ]; then
        rm -rf "$WORK"
    else
        echo "soak: files kept in $WORK"
    fi
}
trap cleanup EXIT

# shellcheck source=ports.sh
. "$(dirname "$0")/ports.sh"
PORT=$(free_udp_port) || { echo "soak: no free port" >&2; exit 1; }

mkdir -p "$WORK/server/plugins" "$WORK/server/store"
PLUGINS="benchworld"
cp "$WORLD" "$WORK/server/plugins/"
if [ -n "${SOAK_HOSTILE:-}" ]; then
    cp "$HOSTILE" "$WORK/server/plugins/"
    PLUGINS="benchworld hostile"
fi
cat >"$WORK/server/server.cfg" <<EOF
servername Kalo soak
maxplayers 100
port $PORT
bindhost 127.0.0.1
plugins $PLUGINS
EOF

echo "== soak: $SECONDS_RUN s, $CLIENTS clients, seed $SEED, plugins $PLUGINS, $SERVER on 127.0.0.1:$PORT"
echo "soak: sanitizer quarantine $QUARANTINE_MB MiB"
echo "soak: load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
(cd "$WORK/server" && KALO_BENCH_WORLD=full \
    ASAN_OPTIONS="log_path=$WORK/sanitizer:detect_leaks=1:quarantine_size_mb=$QUARANTINE_MB" \
    UBSAN_OPTIONS="log_path=$WORK/sanitizer:print_stacktrace=1" exec "$SERVER" -port "$PORT" -bindip 127.0.0.1 \
    -maxplayers 100) >"$WORK/server.out" 2>&1 &
SERVER_PID=$!
STARTED_PIDS+=("$SERVER_PID")
for _ in $(seq 1 600); do
    udp_port_bound "$PORT" && break
    kill -0 "$SERVER_PID" 2>/dev/null || break
    sleep 0.05
done
if ! udp_port_bound "$PORT"; then
    echo "soak: kalo-server did not start:" >&2
    tail -20 "$WORK/server.out" >&2
    exit 1
fi

# Resident memory every 10 s, as "seconds since the start, KiB".
(
    start=$(date +%s)
    while kill -0 "$SERVER_PID" 2>/dev/null; do
        rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$SERVER_PID/status" 2>/dev/null)
        [ -n "$rss" ] && echo "$(($(date +%s) - start)) $rss"
        sleep "$SAMPLE_SECONDS"
    done
) >"$WORK/rss.txt" &
STARTED_PIDS+=("$!")

ASAN_OPTIONS="detect_leaks=0" timeout $((SECONDS_RUN + 120)) "$LOADGEN" --port "$PORT" --clients "$CLIENTS" \
    --drivers "$CLIENTS" --churn --seed "$SEED" --threads 1 --duration "$SECONDS_RUN" \
    --server-pid "$SERVER_PID" >"$WORK/loadgen.out" 2>&1
echo "soak: load generator exit code $?"
grep -E '^(clients|churn|reports|entities|server)' "$WORK/loadgen.out"

# A clean stop, so that the leak check runs; the sanitizer build may take a
# while over its shut-down.
kill -TERM "$SERVER_PID" 2>/dev/null
for _ in $(seq 1 1200); do
    kill -0 "$SERVER_PID" 2>/dev/null || break
    sleep 0.1
done
kill -KILL "$SERVER_PID" 2>/dev/null && echo "soak: kalo-server did not stop within 120 s" >&2
wait "$SERVER_PID" 2>/dev/null
echo "soak: kalo-server exit code $?"

echo "soak: resident memory (s, MiB):"
awk '{ printf "  %6d %8.1f\n", $1, $2 / 1024 }' "$WORK/rss.txt" | awk 'NR % 6 == 1'
awk -v settle="$SETTLE_SECONDS" '
    $1 >= settle && base == "" { base = $2; at = $1 }
    { last = $2; lastAt = $1; if ($2 > peak) peak = $2 }
    END {
        printf "soak: peak %.1f MiB; ", peak / 1024
        if (base != "")
            printf "from %d s (%.1f MiB) to %d s (%.1f MiB): %+.1f %%\n", at, base / 1024, lastAt, last / 1024, 100 * (last - base) / base
        else
            printf "the run was shorter than %d s, no growth figure\n", settle
    }' "$WORK/rss.txt"

if ls "$WORK"/sanitizer* >/dev/null 2>&1; then
    echo "soak: SANITIZER REPORT:"
    cat "$WORK"/sanitizer*
    exit 1
fi
echo "soak: no sanitizer report"
