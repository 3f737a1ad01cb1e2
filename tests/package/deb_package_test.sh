#!/usr/bin/env bash
# The Debian package as a user gets it: built by cpack, unpacked with
# dpkg-deb, it holds exactly the installed files under /usr, depends on what
# the program needs at run time, and its vkz packs and unpacks files.
# Usage: deb_package_test.sh CPACK BUILD_DIR INSTALLED_FILES_LIST
set -euo pipefail
cpack=$1 build=$2 expected=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && "$cpack" -G DEB -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
debs=("$work"/out/kompresi-vorkel_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: no single kompresi-vorkel_*.deb"; exit 1; }
deb=${debs[0]}

[[ $(dpkg-deb -f "$deb" Package) == kompresi-vorkel ]] || { echo "FAIL: package name"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-wine xdg-utils libqt6widgets6 libjpeg62-turbo libc6; do
  [[ ",$depends," =~ [,\ ]$needed[\ ,] ]] || { echo "FAIL: Depends lacks $needed: $depends"; exit 1; }
done

dpkg-deb -x "$deb" "$work/root"
(cd "$work/root" && find . -type f -o -type l | sed 's|^\./usr/||' | LC_ALL=C sort) >"$work/packed.list"
if ! diff -u <(LC_ALL=C sort "$expected") "$work/packed.list"; then
  echo "FAIL: packed files differ from $expected under /usr (- expected, + packed)"
  exit 1
fi

vkz=$work/root/usr/bin/vkz
version=$("$vkz" --version) || { echo "FAIL: packed vkz --version exits with $?"; exit 1; }
[[ $version == "vkz $(dpkg-deb -f "$deb" Version)" ]] || { echo "FAIL: packed vkz --version says '$version'"; exit 1; }
mkdir "$work/files" "$work/unpacked"
printf 'abracadabra\n' >"$work/files/a.txt"
head -c 70000 /dev/urandom >"$work/files/b.bin"
: >"$work/files/kosong"
"$vkz" -q c "$work/arsip" "$work/files/a.txt" "$work/files/b.bin" "$work/files/kosong"
"$vkz" -q x -C "$work/unpacked" "$work/arsip.vkz"
diff -r "$work/files" "$work/unpacked" || { echo "FAIL: round trip through the packed vkz"; exit 1; }
"$vkz" c - "$work/files/a.txt" | "$vkz" x -O - >"$work/a.txt" && cmp -s "$work/files/a.txt" "$work/a.txt" ||
  { echo "FAIL: pipe through the packed vkz"; exit 1; }
echo "package $(basename "$deb"): files, Depends, $version, round trip and pipe OK"
