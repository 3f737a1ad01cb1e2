#!/usr/bin/env bash
# The Debian package as a user gets it: built the Debian way
# (scripts/build-deb.sh), unpacked with dpkg-deb, it holds exactly the
# installed files under /usr (manual pages compressed, the Debian changelog
# added), depends on what the programs cannot run without, passes lintian
# (where installed) without an error or a warning, carries metadata that
# appstreamcli accepts, and its vkz packs and unpacks files.
# Usage: deb_package_test.sh BUILD_DEB_SCRIPT WORK_DIR INSTALLED_FILES_LIST
# WORK_DIR keeps the package build's copy of the tree between runs (ccache).
set -euo pipefail
build_deb=$1 work_dir=$2 expected=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$build_deb" "$work/out" "$work_dir" >/dev/null
debs=("$work"/out/kompresi-vorkel_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: no single kompresi-vorkel_*.deb"; exit 1; }
deb=${debs[0]}

[[ $(dpkg-deb -f "$deb" Package) == kompresi-vorkel ]] || { echo "FAIL: package name"; exit 1; }
[[ $(dpkg-deb -f "$deb" Maintainer) == "Tim Kompresi Vorkel <tim@kompresi-vorkel.invalid>" ]] ||
  { echo "FAIL: maintainer $(dpkg-deb -f "$deb" Maintainer)"; exit 1; }
has() {  # field, package: the package is named in the field
  [[ ",$(dpkg-deb -f "$deb" "$1")," =~ [,\ ]$2[\ ,] ]]
}
for needed in libnotify-bin qt6-qpa-plugins libqt6widgets6 libc6; do
  has Depends "$needed" || { echo "FAIL: Depends lacks $needed: $(dpkg-deb -f "$deb" Depends)"; exit 1; }
done
# Preferred, not needed: the windows stay readable in the default face.
for preferred in fonts-wine xdg-utils; do
  if has Depends "$preferred" || ! has Recommends "$preferred"; then
    echo "FAIL: $preferred is not a recommendation only"
    exit 1
  fi
done

dpkg-deb -x "$deb" "$work/root"
(cd "$work/root" && find . -type f -o -type l | sed 's|^\./usr/||' | LC_ALL=C sort) >"$work/packed.list"
sed 's|^\(share/man/man1/.*\.1\)$|\1.gz|; $a share/doc/kompresi-vorkel/changelog.gz' "$expected" | LC_ALL=C sort \
  >"$work/expected.list"
if ! diff -u "$work/expected.list" "$work/packed.list"; then
  echo "FAIL: packed files differ from $expected under /usr (- expected, + packed)"
  exit 1
fi
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$work/root/usr/share/doc/kompresi-vorkel/copyright" || { echo "FAIL: copyright not machine-readable"; exit 1; }

if command -v lintian >/dev/null; then
  lintian -i --pedantic "$deb" >"$work/lintian.log" 2>&1 || true
  if grep -E '^[EW]: ' "$work/lintian.log"; then
    echo "FAIL: lintian reports errors or warnings (above)"
    exit 1
  fi
else
  echo "lintian not installed: not run"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --pedantic --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml >"$work/appstream.log" ||
    { cat "$work/appstream.log"; echo "FAIL: appstreamcli refuses the metadata"; exit 1; }
else
  echo "appstreamcli not installed: not run"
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
echo "package $(basename "$deb"): files, Depends, lintian, metadata, $version, round trip and pipe OK"
