#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through ctest.
#   scripts/test.sh              normal build in build/
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
# Under CI (CI set in the environment) warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh packages.txt packages-test.txt
build=build
flags=(-DVKZ_WERROR="$([[ -n "${CI:-}" ]] && echo ON || echo OFF)")
if [[ "${1:-}" == "--sanitize" ]]; then
  build=build-asan
  flags+=(-DVKZ_SANITIZE=ON -DVKZ_BUILD_BENCH=OFF)
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan-qt.supp:print_suppressions=0"
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVKZ_BUILD_TESTS=ON "${flags[@]}"
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
