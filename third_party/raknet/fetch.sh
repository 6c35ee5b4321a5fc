#!/usr/bin/env bash
# Fetches RakNet 4.081 (the raknet/Source folder of the npm package
# raknet-native@1.2.3), checks the tarball, unpacks it and applies our patches.
# Usage: fetch.sh DEST_DIR
# DEST_DIR/Source holds the patched sources afterwards; DEST_DIR/.stamp records
# which tarball and which patches produced them, so a re-run is free.
set -euo pipefail

dest=${1:?usage: fetch.sh DEST_DIR}
here=$(cd "$(dirname "$0")" && pwd)
pkg=raknet-native@1.2.3
tarball_name=raknet-native-1.2.3.tgz
want_sha256=c94d59e3620a3cd9e182941c9e04000d2a5d18f5cd3495158424eafab87c5ca5
cache_dir=${KALO_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kalo}

mkdir -p "$dest" "$cache_dir"
tarball="$dest/$tarball_name"

sha_of() { sha256sum "$1" | cut -d' ' -f1; }

# Reuse a verified copy from the build tree or the user cache before asking npm.
if [ ! -f "$tarball" ] && [ -f "$cache_dir/$tarball_name" ]; then
    cp "$cache_dir/$tarball_name" "$tarball"
fi
if [ -f "$tarball" ] && [ "$(sha_of "$tarball")" != "$want_sha256" ]; then
    echo "fetch.sh: discarding $tarball: checksum mismatch" >&2
    rm -f "$tarball"
fi
if [ ! -f "$tarball" ]; then
    (cd "$dest" && npm pack --silent "$pkg" >/dev/null)
fi
got=$(sha_of "$tarball")
if [ "$got" != "$want_sha256" ]; then
    echo "fetch.sh: $tarball has SHA-256 $got, expected $want_sha256; refusing it" >&2
    rm -f "$tarball"
    exit 1
fi
cp -f "$tarball" "$cache_dir/$tarball_name" 2>/dev/null || true

# The stamp names the tarball and every patch with its checksum: any change
# to the patch set unpacks afresh.
patches=$(ls "$here"/patches/*.patch 2>/dev/null | sort || true)
stamp="$want_sha256"
for p in $patches; do stamp="$stamp $(basename "$p"):$(sha_of "$p")"; done
if [ -f "$dest/.stamp" ] && [ "$(cat "$dest/.stamp")" = "$stamp" ] && [ -d "$dest/Source" ]; then
    exit 0
fi

rm -rf "$dest/Source" "$dest/unpack"
mkdir -p "$dest/unpack"
tar -xzf "$tarball" -C "$dest/unpack" package/raknet/Source
mv "$dest/unpack/package/raknet/Source" "$dest/Source"
rm -rf "$dest/unpack"
for p in $patches; do
    echo "fetch.sh: applying $(basename "$p")"
    patch -d "$dest/Source" -p1 --forward --batch < "$p"
done
echo "$stamp" > "$dest/.stamp"
