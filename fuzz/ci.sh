#!/usr/bin/env bash
# A short run of every fuzz target, as CI does it: the targets built once
# with clang, then each fuzzed from the kept inputs for SECONDS (default 30),
# as many at a time as there are cores, with fuzz/run.sh's limits.
#
#   fuzz/ci.sh [SECONDS]
#
# A fault fails the script, and the input that found it stays in the build
# folder: build-fuzz/runs/<target>/crash-* (or timeout-*, oom-*, leak-*).
# Each target's output is in build-fuzz/runs/<target>.log.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
seconds="${1:-30}"
export VKZ_FUZZ_BUILD="${VKZ_FUZZ_BUILD:-$here/../build-fuzz}"
export VKZ_FUZZ_DIR="$VKZ_FUZZ_BUILD/runs"
targets=(fuzz_extract fuzz_payload fuzz_payload_shapes fuzz_extract_damage)

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S "$here/.." -B "$VKZ_FUZZ_BUILD" -DVKZ_BUILD_FUZZ=ON -DVKZ_BUILD_TESTS=OFF \
  -DVKZ_BUILD_UI=OFF -DVKZ_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$VKZ_FUZZ_BUILD" -j"$(nproc)" --target "${targets[@]}"

# Every run starts from the kept inputs alone.
rm -rf "$VKZ_FUZZ_DIR"
mkdir -p "$VKZ_FUZZ_DIR"
declare -A running=()
failed=()
finish_one() {
  local pid status=0
  wait -n -p pid || status=$?
  ((status == 0)) || failed+=("${running[$pid]}")
  unset "running[$pid]"
}
for target in "${targets[@]}"; do
  ((${#running[@]} < $(nproc))) || finish_one
  VKZ_FUZZ_BUILT=1 bash "$here/run.sh" "$target" "$seconds" >"$VKZ_FUZZ_DIR/$target.log" 2>&1 &
  running[$!]=$target
done
while ((${#running[@]})); do finish_one; done

for target in "${targets[@]}"; do
  echo "$target: $(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$VKZ_FUZZ_DIR/$target.log" || echo 'no figures')"
done
if ((${#failed[@]})); then
  for target in "${failed[@]}"; do
    echo "== $target failed; the last lines of $VKZ_FUZZ_DIR/$target.log:"
    tail -n 40 "$VKZ_FUZZ_DIR/$target.log"
    ls "$VKZ_FUZZ_DIR/$target"/{crash,timeout,oom,leak}-* 2>/dev/null || true
  done
  exit 1
fi
