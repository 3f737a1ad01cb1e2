#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through ctest.
#   scripts/test.sh              normal build in build/
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
#   scripts/test.sh --tsan       ThreadSanitizer build in build-tsan/: the tests without Qt
#                                (the coder, the archive, the files, the command-line tool)
# Under CI (CI set in the environment) warnings are errors. Compilations go
# through ccache where it is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh packages.txt packages-test.txt
build=build
flags=(-DVKZ_WERROR="$([[ -n "${CI:-}" ]] && echo ON || echo OFF)")
case "${1:-}" in
  "") ;;
  --sanitize)
    build=build-asan
    flags+=(-DVKZ_SANITIZE=ON -DVKZ_BUILD_BENCH=OFF)
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan-qt.supp:print_suppressions=0"
    ;;
  --tsan)
    # Qt is not built for ThreadSanitizer: what it would report in the
    # window's tests would be about Qt.
    build=build-tsan
    flags+=(-DVKZ_SANITIZE_THREAD=ON -DVKZ_BUILD_UI=OFF -DVKZ_BUILD_BENCH=OFF)
    export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
    ;;
  *) echo "usage: scripts/test.sh [--sanitize | --tsan]" >&2; exit 2 ;;
esac
if [[ -n "${CI:-}" ]]; then
  # A clean clone compiles every file once: compiled in batches, the files
  # of a library parse their common headers once.
  flags+=(-DCMAKE_UNITY_BUILD=ON)
fi
if command -v ccache >/dev/null; then
  flags+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Worktrees and clones in other folders share the cache.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVKZ_BUILD_TESTS=ON "${flags[@]}"
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
