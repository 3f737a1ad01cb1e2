#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs one of them on one core.
#
#   fuzz/run.sh [TARGET] [SECONDS] [LIBFUZZER FLAGS...]     (defaults: fuzz_extract, 600)
#
# fuzz_extract and fuzz_payload take archives and payloads as they are;
# fuzz_payload_shapes and fuzz_extract_damage take short descriptions from
# which they make payloads and archives of hundreds of kilobytes.
#
# The corpus grows in $VKZ_FUZZ_DIR/<target>/corpus (default /tmp/vkz-fuzz),
# seeded from the archives kept here; faults land beside it as crash-*,
# timeout-*, oom-* and leak-* files. An input that found a fault belongs in
# tests/archive/fuzz_regressions/ with its expected outcome in
# tests/archive/fuzz_regression_test.cpp.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
target="${1:-fuzz_extract}"
seconds="${2:-600}"
build="${VKZ_FUZZ_BUILD:-/tmp/build-fuzz}"
work="${VKZ_FUZZ_DIR:-/tmp/vkz-fuzz}/$target"

# A description costs as much to run whatever its length, so those targets
# may use their whole length from the start.
length_control=()
case "$target" in
  fuzz_extract) seeds="$here/corpus"; max_len=8192 ;;
  fuzz_payload) seeds="$here/corpus-payload"; max_len=4096 ;;
  fuzz_payload_shapes) seeds="$here/corpus-payload-shapes"; max_len=512; length_control=(-len_control=0) ;;
  fuzz_extract_damage) seeds="$here/corpus-extract-damage"; max_len=128; length_control=(-len_control=0) ;;
  *) echo "unknown target: $target" >&2; exit 2 ;;
esac

# fuzz/ci.sh builds every target once beforehand and says so.
if [[ -z "${VKZ_FUZZ_BUILT:-}" ]]; then
  CC=clang CXX=clang++ cmake -S "$here/.." -B "$build" -DVKZ_BUILD_FUZZ=ON -DVKZ_BUILD_UI=OFF -DVKZ_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j2 --target "$target"
fi

mkdir -p "$work/corpus"
cp -n "$seeds"/* "$work/corpus/"
cd "$work"
# Memory stays bounded whatever an archive claims; a run never takes long,
# also on the hundreds of kilobytes a description makes.
exec "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=512 -malloc_limit_mb=256 -timeout=10 \
  -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$work/" \
  "${length_control[@]}" "${@:3}" "$work/corpus"
