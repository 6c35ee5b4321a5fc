#!/usr/bin/env bash
# scripts/install-deps against a PATH of stand-ins: a dpkg that knows either
# no package or every one, an apt-get that records its calls and does
# nothing, and stand-ins for the commands a goal looks for. Checks what is
# found missing, that printing never installs, and that root installs.
# $1 is the source folder.
set -euo pipefail
script="$1/scripts/install-deps"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# make_bin DIR DPKG_ANSWER [COMMAND...]: DPKG_ANSWER is dpkg's exit code
# for every package (0 installed, 1 not installed).
make_bin() {
    local dir=$1 answer=$2 cmd
    shift 2
    mkdir -p "$dir"
    printf '#!/bin/sh\nexit %s\n' "$answer" >"$dir/dpkg"
    printf '#!/bin/sh\necho "$*" >>"%s/apt-get.calls"\n' "$dir" >"$dir/apt-get"
    for cmd in "$@"; do
        printf '#!/bin/sh\nexit 0\n' >"$dir/$cmd"
    done
    chmod 755 "$dir"/*
}

# expect NAME BIN WANT_STATUS WANT_STDOUT ARGS...: runs the script with
# PATH=BIN only.
expect() {
    local name=$1 bin=$2 want_status=$3 want_out=$4 out status
    shift 4
    set +e
    out=$(PATH="$bin" "$BASH" "$script" "$@" 2>"$work/stderr")
    status=$?
    set -e
    [ "$status" = "$want_status" ] || fail "$name: exit $status, want $want_status ($(cat "$work/stderr"))"
    [ "$out" = "$want_out" ] || fail "$name: printed '$out', want '$want_out'"
}

base="cmake ninja-build g++ make patch npm"
install="apt-get update -q && apt-get install -y -q"

# Nothing installed: each goal's packages, in the order the goals name
# them, each package once.
make_bin "$work/bare" 1
while IFS='|' read -r goals packages; do
    # shellcheck disable=SC2086
    expect "bare $goals" "$work/bare" 1 "$install $packages" --print $goals
done <<EOT
run|$base
test|$base libgtest-dev libgmock-dev
bench|$base libbenchmark-dev
fuzz|$base clang libclang-rt-14-dev
test fuzz|$base libgtest-dev libgmock-dev clang libclang-rt-14-dev
run run|$base
EOT
[ ! -e "$work/bare/apt-get.calls" ] || fail "--print ran apt-get: $(cat "$work/bare/apt-get.calls")"

# Every package known, some commands found elsewhere on PATH: only the
# other commands are missing.
make_bin "$work/some" 0 cmake ninja npm
expect "some commands" "$work/some" 1 "$install g++ make patch" --print test

# Everything there: silent, nothing to do, with or without --print.
make_bin "$work/ready" 0 cmake ninja g++ make patch npm clang++
expect "ready" "$work/ready" 0 "" test fuzz bench
expect "ready print" "$work/ready" 0 "" --print run
[ ! -e "$work/ready/apt-get.calls" ] || fail "a ready machine ran apt-get"

# A wrong call.
expect "no goal" "$work/ready" 2 ""
expect "unknown goal" "$work/ready" 2 "" deploy

# Without apt-get and dpkg: the missing commands are named, nothing printed
# to run.
mkdir -p "$work/other"
printf '#!/bin/sh\nexit 0\n' >"$work/other/cmake"
chmod 755 "$work/other/cmake"
expect "not debian" "$work/other" 1 "" run
grep -q "ninja-build" "$work/stderr" || fail "not debian: stderr does not name ninja-build: $(cat "$work/stderr")"

if [ "$(id -u)" = 0 ]; then
    # Root without --print installs: apt-get is called, update first.
    make_bin "$work/root" 1
    expect "root installs" "$work/root" 0 "" test
    want="update -q
install -y -q $base libgtest-dev libgmock-dev"
    [ "$(cat "$work/root/apt-get.calls" 2>/dev/null)" = "$want" ] ||
        fail "root: apt-get calls '$(cat "$work/root/apt-get.calls" 2>/dev/null)', want '$want'"
    # Not root: only the command, whatever the flags.
    make_bin "$work/user" 1
    as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    if command -v setpriv >/dev/null 2>&1 && "${as_nobody[@]}" test -r "$script"; then
        set +e
        out=$("${as_nobody[@]}" env PATH="$work/user" "$BASH" "$script" run 2>"$work/stderr")
        status=$?
        set -e
        [ "$status" = 1 ] || fail "user: exit $status, want 1 ($(cat "$work/stderr"))"
        [ "$out" = "$install $base" ] || fail "user: printed '$out'"
        [ ! -e "$work/user/apt-get.calls" ] || fail "user: ran apt-get"
    else
        echo "no setpriv, or the script is not readable for nobody: the non-root run is skipped"
    fi
else
    make_bin "$work/user" 1
    expect "user" "$work/user" 1 "$install $base" run
    [ ! -e "$work/user/apt-get.calls" ] || fail "user: ran apt-get"
fi

[ $failures = 0 ] || exit 1
echo "all cases passed"
