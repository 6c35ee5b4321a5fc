#!/usr/bin/env bash
# The load runs of `make bench`, three scenarios of 100 players at 20 Hz, all
# within stream distance of each other, 60 s measured:
#   onfoot   all on foot in an empty world;
#   full     the full world of the benchworld plugin (1000 vehicles, 3000
#            objects of which 100 move, 2000 pickups, 2000 checkpoints, a
#            tenth of each in the players' area), 50 players driving;
#   builtup  all 3000 objects and 2000 checkpoints in the players' area,
#            everybody on foot, joining at once.
# Each scenario's load runs first against the bare RakNet relay (which
# relays the drivers' reports too), then against kalo-server with the
# benchtick plugin (and benchworld), each on a free loopback port in a
# temporary folder; then both side by side.
#
#   bench/load.sh [build folder]            (default build/bench)
#
# Settings from the environment:
#   LOAD_SCENARIOS ("onfoot full builtup"), LOAD_DRIVERS (50, for full),
#   LOAD_CLIENTS (100), LOAD_RATE (20), LOAD_SECONDS (60), LOAD_WARMUP (3),
#   LOAD_RUNS ("baseline server"), LOAD_PERF (unset; 1 = perf profile of the
#   server during its window, report in the temp folder, kept),
#   LOAD_KEEP (unset; 1 = keep the temp folder), LOAD_LOADGEN_ARGS (extra
#   kalo-loadgen options for both runs, e.g. --skip-spawn),
#   LOAD_BASELINE_ARGS (extra kalo-relay-baseline options, e.g. --send-each).
#
# Every process started here is stopped here, by its own pid; every run is
# bounded in time.
set -uo pipefail

BUILD=$(cd "${1:-build/bench}" && pwd)
CLIENTS=${LOAD_CLIENTS:-100}
RATE=${LOAD_RATE:-20}
SECONDS_MEASURED=${LOAD_SECONDS:-60}
WARMUP=${LOAD_WARMUP:-3}
RUNS=${LOAD_RUNS:-baseline server}
SCENARIOS=${LOAD_SCENARIOS:-onfoot full builtup}
DRIVERS=${LOAD_DRIVERS:-50}
JOIN_TIMEOUT=30
# A run's processes never outlive this.
LIMIT=$((JOIN_TIMEOUT + WARMUP + SECONDS_MEASURED + 60))

LOADGEN=$BUILD/kalo-loadgen
BASELINE=$BUILD/kalo-relay-baseline
SERVER=$BUILD/kalo-server
PLUGIN=$BUILD/bench-plugins/benchtick.so
WORLD_PLUGIN=$BUILD/bench-plugins/benchworld.so

WORK=$(mktemp -d /tmp/kalo-load.XXXXXX)
STARTED_PIDS=()

cleanup() {
    local pid
    for pid in "${STARTED_PIDS[@]}"; do
        kill -TERM "$pid" 2>/dev/null
    done
    if [ -z "${LOAD_KEEP:-}" ] && [ -z "${LOAD_PERF:-}" ]; then
        rm -rf "$WORK"
    else
        echo "load: files kept in $WORK"
    fi
}
trap cleanup EXIT

for binary in "$LOADGEN" "$BASELINE"; do
    if [ ! -x "$binary" ]; then
        echo "load: $binary is missing; build with make bench" >&2
        exit 1
    fi
done

# shellcheck source=ports.sh
. "$(dirname "$0")/ports.sh"

# Waits (at most 10 s) until the process listens on the UDP port.
wait_listening() {
    local pid=$1 port=$2
    for _ in $(seq 1 200); do
        kill -0 "$pid" 2>/dev/null || return 1
        udp_port_bound "$port" && return 0
        sleep 0.05
    done
    return 1
}

# SIGTERM, then up to 10 s for a clean exit, then SIGKILL.
stop_process() {
    local pid=$1
    kill -TERM "$pid" 2>/dev/null || return 0
    for _ in $(seq 1 200); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

# The load generator's options of a scenario.
scenario_loadgen_args() {
    case $1 in
        full) echo "--drivers $DRIVERS" ;;
        *) echo "" ;;
    esac
}

# The world the benchworld plugin builds for a scenario; none for onfoot.
scenario_world() {
    case $1 in
        full | builtup) echo "$1" ;;
        *) echo "" ;;
    esac
}

run_loadgen() {
    local port=$1 pid=$2 report=$3 scenario=$4
    # Other work on the machine shows in every figure; say how much there was.
    echo "load: load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
    timeout "$LIMIT" "$LOADGEN" --port "$port" --clients "$CLIENTS" --rate "$RATE" \
        --duration "$SECONDS_MEASURED" --warmup "$WARMUP" --join-timeout "$JOIN_TIMEOUT" \
        --server-pid "$pid" --report "$report" $(scenario_loadgen_args "$scenario") ${LOAD_LOADGEN_ARGS:-}
}

run_baseline() {
    local scenario=$1 port
    port=$(free_udp_port) || { echo "load: no free port" >&2; return 1; }
    echo "== $scenario: relay baseline on 127.0.0.1:$port"
    "$BASELINE" --port "$port" --bind 127.0.0.1 --max-seconds "$LIMIT" ${LOAD_BASELINE_ARGS:-} \
        >"$WORK/$scenario.baseline.out" 2>&1 &
    local pid=$!
    STARTED_PIDS+=("$pid")
    if ! wait_listening "$pid" "$port"; then
        echo "load: the relay baseline did not start:" >&2
        cat "$WORK/$scenario.baseline.out" >&2
        return 1
    fi
    run_loadgen "$port" "$pid" "$WORK/$scenario.baseline.report" "$scenario"
    stop_process "$pid"
}

run_server() {
    local scenario=$1 world
    world=$(scenario_world "$scenario")
    if [ ! -x "$SERVER" ] || [ ! -f "$PLUGIN" ] || { [ -n "$world" ] && [ ! -f "$WORLD_PLUGIN" ]; }; then
        echo "load: $SERVER or a benchmark plugin is missing; skipping the server run" >&2
        return 1
    fi
    local port dir="$WORK/$scenario.server" plugins="benchtick"
    port=$(free_udp_port) || { echo "load: no free port" >&2; return 1; }
    mkdir -p "$dir/plugins" "$dir/store"
    cp "$PLUGIN" "$dir/plugins/benchtick.so"
    if [ -n "$world" ]; then
        cp "$WORLD_PLUGIN" "$dir/plugins/benchworld.so"
        plugins="benchworld benchtick"
    fi
    cat >"$dir/server.cfg" <<EOF
servername Kalo load benchmark
maxplayers 100
port $port
bindhost 127.0.0.1
plugins $plugins
EOF
    echo "== $scenario: kalo-server on 127.0.0.1:$port"
    (cd "$dir" && KALO_BENCH_WORLD="$world" KALO_BENCH_TICK_FILE="$dir/bench-tick.txt" exec "$SERVER" \
        -port "$port" -bindip 127.0.0.1 -maxplayers 100) >"$WORK/$scenario.server.out" 2>&1 &
    local pid=$!
    STARTED_PIDS+=("$pid")
    if ! wait_listening "$pid" "$port"; then
        echo "load: kalo-server did not start:" >&2
        tail -20 "$WORK/$scenario.server.out" >&2
        stop_process "$pid"
        return 1
    fi
    local perf_pid=""
    if [ -n "${LOAD_PERF:-}" ] && command -v perf >/dev/null; then
        # Sample the middle half of the window, after the handshake and
        # warm-up; at least one second, so short windows still get a profile.
        local perf_start=$((WARMUP + 5 + SECONDS_MEASURED / 4))
        local perf_length=$((SECONDS_MEASURED / 2))
        [ "$perf_length" -ge 1 ] || perf_length=1
        (sleep "$perf_start" && exec timeout "$perf_length" perf record -F 999 -g -p "$pid" \
            -o "$WORK/$scenario.server.perf" >"$WORK/$scenario.perf.out" 2>&1) &
        perf_pid=$!
        STARTED_PIDS+=("$perf_pid")
    fi
    run_loadgen "$port" "$pid" "$WORK/$scenario.server.report" "$scenario"
    [ -n "$perf_pid" ] && wait "$perf_pid" 2>/dev/null
    stop_process "$pid"
    if [ -n "$perf_pid" ] && [ -f "$WORK/$scenario.server.perf" ]; then
        perf report -i "$WORK/$scenario.server.perf" --no-children --percent-limit 1 --stdio 2>/dev/null \
            | grep -v '^$' | head -60 >"$WORK/$scenario.server.perf.txt"
        echo "load: perf profile of the server in $WORK/$scenario.server.perf.txt"
    fi
    tick_stats "$dir/bench-tick.txt" "$WORK/$scenario.server.report" >"$WORK/$scenario.server.tick"
}

# Median and 99th percentile of a frame column over the frames inside the
# loadgen's window, as NAME_median_us, NAME_p99_us and NAME_max_us.
frame_percentiles() {
    local file=$1 column=$2 name=$3 start=$4 end=$5
    awk -F'\t' -v s="$start" -v e="$end" -v c="$column" '$1 == "frame" && $2 >= s && $2 <= e && $c >= 0 { print $c }' \
        "$file" | sort -n | awk -v n="$name" '{ v[NR] = $1 } END { if (NR) printf "%s_median_us=%s\n%s_p99_us=%s\n%s_max_us=%s\n%s_frames=%d\n", n, v[int((NR + 1) / 2)], n, v[int(NR * 0.99 + 0.999999)], n, v[NR], n, NR }'
}

# The tick inside the window: the main thread's CPU time per tick (the
# tick's work), its wait for a CPU per tick (other work on the machine) and
# the frame interval (work and sleep); and the profiler sections of the
# reports inside the window as mean microseconds per tick.
tick_stats() {
    local file=$1 report=$2 start end
    [ -f "$file" ] && [ -f "$report" ] || return 0
    start=$(sed -n 's/^window_start_ns=//p' "$report")
    end=$(sed -n 's/^window_end_ns=//p' "$report")
    frame_percentiles "$file" 4 tick_cpu "$start" "$end"
    frame_percentiles "$file" 5 tick_wait "$start" "$end"
    frame_percentiles "$file" 3 interval "$start" "$end"
    # The joins and the warm-up: everything before the window.
    frame_percentiles "$file" 4 join_tick_cpu 0 "$start"
    awk -F'\t' -v s="$start" -v e="$end" '
        $1 == "section" && $2 >= s && $2 <= e && $6 > 0 { gsub(/ /, "_", $4); printf "section_%s_us_per_tick=%.1f\n", $4, $5 / $6 }
    ' "$file"
}

value() {
    [ -f "$1" ] && sed -n "s/^$2=//p" "$1" | tail -1
}

# A zero on either side (nothing relayed, say) has no meaningful ratio.
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else printf "-" }'
}

row() {
    local label=$1 base=$2 server=$3 target=${4:-}
    printf "%-34s %14s %14s %8s  %s\n" "$label" "${base:--}" "${server:--}" "$(ratio "$server" "$base")" "$target"
}

print_table() {
    local scenario=$1
    local b=$WORK/$scenario.baseline.report s=$WORK/$scenario.server.report t=$WORK/$scenario.server.tick
    local base_peak server_peak tick
    base_peak=$(awk -v k="$(value "$b" server_peak_kib)" 'BEGIN { if (k != "") printf "%.1f", k / 1024 }')
    server_peak=$(awk -v k="$(value "$s" server_peak_kib)" 'BEGIN { if (k != "") printf "%.1f", k / 1024 }')
    tick=$(value "$t" interval_median_us)
    echo
    echo "load, $scenario: $CLIENTS players at $RATE Hz within stream distance, ${SECONDS_MEASURED} s measured"
    printf "%-34s %14s %14s %8s  %s\n" "" "relay baseline" "kalo-server" "ratio" "target"
    row "players spawned" "$(value "$b" spawned)" "$(value "$s" spawned)"
    row "players dropped" "$(value "$b" dropped)" "$(value "$s" dropped)" "" "none"
    row "reports sent per s" "$(value "$b" sent_per_s)" "$(value "$s" sent_per_s)"
    row "relays received per s" "$(value "$b" relayed_per_s)" "$(value "$s" relayed_per_s)"
    row "far-player lists (window)" "$(value "$b" far_lists)" "$(value "$s" far_lists)"
    row "players driving" "$(value "$b" driving)" "$(value "$s" driving)"
    row "player creates/destroys (window)" "$(value "$b" creates)/$(value "$b" destroys)" \
        "$(value "$s" creates)/$(value "$s" destroys)"
    row "entity creates/destroys (window)" "$(value "$b" entity_creates)/$(value "$b" entity_destroys)" \
        "$(value "$s" entity_creates)/$(value "$s" entity_destroys)"
    row "creates per s, all kinds" "$(value "$b" creates_per_s)" "$(value "$s" creates_per_s)"
    row "destroys per s, all kinds" "$(value "$b" destroys_per_s)" "$(value "$s" destroys_per_s)"
    row "stream-in creates per player" "" "$(value "$s" streamin_creates_median)"
    row "stream-in done after spawn (ms)" "" "$(value "$s" streamin_ms_median)/$(value "$s" streamin_ms_max)" "" \
        "median/max"
    row "server CPU per relay (us)" "$(value "$b" server_cpu_us_per_relay)" \
        "$(value "$s" server_cpu_us_per_relay)" "$([ "$scenario" = onfoot ] && echo "ratio <= 1.3" || echo "ratio <= 1.1")"
    row "server CPU in window (s)" "$(value "$b" server_cpu_s)" "$(value "$s" server_cpu_s)"
    row "loadgen CPU in window (s)" "$(value "$b" loadgen_cpu_s)" "$(value "$s" loadgen_cpu_s)"
    row "resident memory peak (MiB)" "$base_peak" "$server_peak" "" "< 128 MiB"
    row "relay delay median (ms)" "$(value "$b" delay_median_ms)" "$(value "$s" delay_median_ms)"
    local p99_target=""
    if [ -n "$(value "$b" delay_p99_ms)" ] && [ -n "$tick" ]; then
        p99_target=$(awk -v p="$(value "$b" delay_p99_ms)" -v t="$tick" 'BEGIN { printf "<= %.2f ms (1.5 x base + 1 tick)", 1.5 * p + t / 1000 }')
    fi
    row "relay delay p99 (ms)" "$(value "$b" delay_p99_ms)" "$(value "$s" delay_p99_ms)" "$p99_target"
    row "tick CPU median (us)" "" "$(value "$t" tick_cpu_median_us)"
    row "tick CPU p99 (us)" "" "$(value "$t" tick_cpu_p99_us)" "< 2000 us"
    row "tick CPU-queue wait median (us)" "" "$(value "$t" tick_wait_median_us)"
    row "tick CPU-queue wait p99 (us)" "" "$(value "$t" tick_wait_p99_us)"
    row "frame interval median (us)" "" "$(value "$t" interval_median_us)"
    row "frame interval p99 (us)" "" "$(value "$t" interval_p99_us)"
    row "tick CPU p99 / max, joins (us)" "" "$(value "$t" join_tick_cpu_p99_us)/$(value "$t" join_tick_cpu_max_us)"
    if [ -f "$s" ] && [ "$(value "$s" relayed)" = "0" ]; then
        echo "note: kalo-server relayed nothing in its window (players not spawned, or no relay yet)"
    fi
    if [ -f "$t" ] && grep -q '^section_' "$t"; then
        echo "profiler sections of kalo-server (mean us per tick, last report):"
        grep '^section_' "$t" | tail -8 | sed 's/^section_/  /; s/_us_per_tick=/: /; s/_/ /g'
    fi
}

for scenario in $SCENARIOS; do
    case $scenario in
        onfoot | full | builtup) ;;
        *) echo "load: unknown scenario $scenario" >&2; continue ;;
    esac
    for run in $RUNS; do
        case $run in
            baseline) run_baseline "$scenario" || echo "load: the baseline run failed" >&2 ;;
            server) run_server "$scenario" || echo "load: the server run failed" >&2 ;;
            *) echo "load: unknown run $run" >&2 ;;
        esac
    done
done
for scenario in $SCENARIOS; do
    print_table "$scenario"
done
