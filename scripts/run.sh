#!/usr/bin/env bash
# Installs what is missing, builds, and starts the window program. Where the
# window program finds no display, shows its main job on the command line
# instead: a few of the project's files packed with vkz into a scratch
# folder, listed, checked, unpacked and compared.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh packages.txt
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target kompresi-vorkel vkz
if [[ ! -x build/kompresi-vorkel ]]; then
  exec build/vkz --help
fi

# The main job, each command shown before it runs.
show_main_job() {
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  local files=(README.md LICENSE cli/vkz.1 data/icons/kompresi-vorkel-256.png)
  step() {
    echo "\$ $*"
    "$@"
  }
  step build/vkz c "$scratch/contoh" "${files[@]}"
  step build/vkz l "$scratch/contoh.vkz"
  step build/vkz t "$scratch/contoh.vkz"
  step build/vkz x -C "$scratch" "$scratch/contoh.vkz"
  for file in "${files[@]}"; do
    cmp "$file" "$scratch/${file##*/}"
  done
  echo "Keempat file kembali utuh, byte demi byte."
}

# The window program says that it found no display in a line of its own on
# standard error, and ends with status 1; that line is held back here, the
# rest of standard error goes through as it comes.
no_display=$(mktemp)
trap 'rm -f "$no_display"' EXIT
hold_back_no_display() {
  while IFS= read -r line || [[ -n $line ]]; do
    if [[ $line == "kompresi-vorkel: no display found"* ]]; then
      printf '%s\n' "$line" >"$no_display"
    else
      printf '%s\n' "$line" >&2
    fi
  done
}
exec 3>&1
set +e
build/kompresi-vorkel "$@" 2>&1 1>&3 3>&- | hold_back_no_display
status=${PIPESTATUS[0]}
set -e
exec 3>&-
if [[ $status -ne 1 || ! -s $no_display ]]; then
  exit "$status"
fi
rm -f "$no_display"
echo "Tidak ada layar untuk jendela Kompresi Vorkel; inilah pekerjaan utamanya dengan vkz di baris perintah:"
show_main_job
