#!/usr/bin/env bash
# Installs what is missing, builds, and starts the window program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh packages.txt
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target kompresi-vorkel vkz
if [[ -x build/kompresi-vorkel ]]; then
  exec build/kompresi-vorkel "$@"
fi
exec build/vkz --help
