#!/usr/bin/env bash
# Builds the Debian package the Debian way (debian/ with debhelper, by
# dpkg-buildpackage) from a copy of the tree's files, and puts
# kompresi-vorkel_<version>_<arch>.deb into OUTDIR.
# Usage: scripts/build-deb.sh OUTDIR [WORKDIR]
# WORKDIR (default: build-deb) holds the copy; it stays at the same path from
# run to run, so that ccache, where installed, finds its earlier compilations
# (Debian's flags name the source folder).
set -euo pipefail
out=$(realpath -m "${1:?usage: scripts/build-deb.sh OUTDIR [WORKDIR]}")
cd "$(dirname "$0")/.."
work=$(realpath -m "${2:-build-deb}")
source=$work/kompresi-vorkel
rm -rf "$source" "$work"/kompresi-vorkel*_*
mkdir -p "$source" "$out"

# The project's files, as git knows them (committed or not), or all but the
# build folders where this is no git checkout.
if git rev-parse --show-toplevel >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [[ -e $file ]] && printf '%s\0' "$file"; done |
    tar --null -T - -cf - | tar -xf - -C "$source"
else
  tar --exclude='./build*' --exclude='./obj-*' -cf - . | tar -xf - -C "$source"
fi

# debhelper gives the build a HOME of its own: ccache is told where the
# user's cache is.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  CCACHE_DIR=$(ccache -k cache_dir)
  export CCACHE_DIR
fi
(cd "$source" && VKZ_CMAKE_ARGS="${launcher[*]}" dpkg-buildpackage -b -us -uc -J"${VKZ_JOBS:-$(nproc)}" >"$work/build.log" 2>&1) ||
  { tail -40 "$work/build.log" >&2; echo "dpkg-buildpackage failed: $work/build.log" >&2; exit 1; }
mv "$work"/kompresi-vorkel_*.deb "$out/"
ls "$out"/kompresi-vorkel_*.deb
