#!/usr/bin/env bash
# `cmake --install` into an empty prefix gives exactly the listed files, and
# the desktop's tools accept what it installs: the menu entry, the file type
# and the manual pages.
# Usage: installed_files_test.sh CMAKE BUILD_DIR INSTALLED_FILES_LIST
set -euo pipefail
cmake=$1 build=$2 expected=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$prefix.list"
trap 'rm -rf "$prefix" "$prefix.list"' EXIT
if ! diff -u <(LC_ALL=C sort "$expected") "$prefix.list"; then
  echo "FAIL: installed files differ from $expected (- expected, + installed)"
  exit 1
fi
for program in bin/kompresi-vorkel bin/vkz; do
  [[ -x "$prefix/$program" ]] || { echo "FAIL: $program is not executable"; exit 1; }
done

# Hints count: a menu entry outside the menu's main categories is lost.
complaints=$(desktop-file-validate "$prefix/share/applications/invalid.kompresi_vorkel.kompresi_vorkel.desktop" 2>&1) &&
  [[ -z "$complaints" ]] || { echo "FAIL: desktop-file-validate: $complaints"; exit 1; }
grep -qx 'Name=Kompresi Vorkel' "$prefix/share/applications/invalid.kompresi_vorkel.kompresi_vorkel.desktop"

# The shared MIME database built from our type alone knows *.vkz.
update-mime-database "$prefix/share/mime"
grep -qx '50:application/x-vkz:\*\.vkz' "$prefix/share/mime/globs2" ||
  { echo "FAIL: *.vkz is not application/x-vkz in the built MIME database"; exit 1; }

for page in "$prefix"/share/man/man1/*.1; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || { echo "FAIL: man warns about $(basename "$page"):"; echo "$warnings"; exit 1; }
  for section in NAMA RINGKASAN DESKRIPSI PERINTAH OPSI "STATUS KELUAR" CONTOH BATASAN; do
    grep -q "^\.SH \"\?$section\"\?\$" "$page" || { echo "FAIL: $(basename "$page") lacks $section"; exit 1; }
  done
done
echo "installed files, desktop entry, file type and manual pages: OK"
