#!/usr/bin/env bash
# The file managers' ways into vkz, as installed: the Exec lines of the hidden
# entry that opens a .vkz and of the right-click entries, and the Nautilus
# scripts, run on a good and a damaged archive and on awkward names, with a
# stub notifier on the PATH that records what it was asked to show.
# Usage: desktop_entries_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1 build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share
vkz=$prefix/bin/vkz
opener=$share/applications/invalid.kompresi_vorkel.nirmampat.desktop
unpacking=$share/kio/servicemenus/kompresi-vorkel-nirmampat.desktop
packing=$share/kio/servicemenus/kompresi-vorkel-mampat.desktop

# Stubs: notify-send records its words one a line (or fails, as without a
# session bus, when $scratch/no-bus exists); logger records its own.
mkdir "$scratch/stubs"
cat >"$scratch/stubs/notify-send" <<EOF
#!/bin/sh
[ -e "$scratch/no-bus" ] && exit 1
printf '%s\n' "\$@" >"$scratch/notified"
EOF
cat >"$scratch/stubs/logger" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >"$scratch/logged"
EOF
chmod +x "$scratch/stubs/"*
export PATH="$scratch/stubs:$PATH"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The Exec value of a group of a desktop entry.
exec_of() {  # file, group
  awk -v group="[$2]" '/^\[/ { inside = ($0 == group) } inside && /^Exec=/ { sub(/^Exec=/, ""); print; exit }' "$1"
}

# Runs an Exec value as a desktop does: its words (ours hold no quotes), %F
# standing for all the files, each one argument. Status in $status.
launch() {  # exec value, files...
  local -a words command=()
  read -ra words <<<"$1"
  shift
  for word in "${words[@]}"; do
    if [[ $word == %F ]]; then command+=("$@"); else command+=("$word"); fi
  done
  run "${command[@]}"
}

run() {  # command words
  rm -f "$scratch/notified" "$scratch/logged"
  status=0
  "$@" 2>"$scratch/stderr" || status=$?
}

# What the notifier was given: the title, then the body.
expect_notified() {  # what, expected status, title, text in the body...
  local what=$1 expected=$2 title=$3
  shift 3
  [[ $status == "$expected" ]] || fail "$what: exit status $status, expected $expected"
  [[ -f "$scratch/notified" ]] || { fail "$what: no notification"; return; }
  local words
  words=$(cat "$scratch/notified")
  [[ $words == *"$title"* ]] || fail "$what: notification lacks '$title': $words"
  for text in "$@"; do
    [[ $words == *"$text"* ]] || fail "$what: notification lacks '$text': $words"
  done
}

# A plain install refreshes the desktop's caches only into a share/ that the
# desktop reads, and never under DESTDIR; then the opener is the one for .vkz.
[[ ! -e "$share/applications/mimeinfo.cache" ]] || fail "caches refreshed in a prefix the desktop does not read"
DESTDIR=$scratch/staged XDG_DATA_DIRS=$share "$cmake" --install "$build" --prefix "$prefix" >/dev/null
[[ -z $(find "$scratch/staged" -name '*.cache') ]] || fail "caches refreshed under DESTDIR"
XDG_DATA_DIRS=/usr/share:$share/ "$cmake" --install "$build" --prefix "$prefix" >/dev/null
if ! grep -qx 'application/x-vkz=invalid.kompresi_vorkel.nirmampat.desktop;' "$share/applications/mimeinfo.cache" ||
  ! grep -qx 'application/x-vkz:\*\.vkz' "$share/mime/globs"; then
  fail "a live install did not refresh the caches of menu entries and file types"
fi

for entry in "$share"/applications/*.desktop; do  # the menu entry too, where the window program is built
  if command -v desktop-file-validate >/dev/null; then
    complaints=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate $(basename "$entry"): $complaints"
  fi
done
if ! grep -qx 'NoDisplay=true' "$opener" || ! grep -qx 'MimeType=application/x-vkz;' "$opener"; then
  fail "the opener is not a hidden entry of application/x-vkz"
fi

# Archives: one good (its name with a space), one damaged, each in a folder
# of its own for each way in.
work=$scratch/kerja
mkdir -p "$work/isi/sub"
printf 'satu\n' >"$work/isi/satu.txt"
head -c 3000 /dev/urandom >"$work/isi/sub/dua.bin"
"$vkz" -q c -r "$scratch/baik.vkz" "$work/isi"
head -c 500 "$scratch/baik.vkz" >"$scratch/rusak.vkz"

# Opening (a double click): into a new folder beside the archive.
mkdir "$work/buka"
cp "$scratch/baik.vkz" "$work/buka/foto liburan.vkz"
cp "$scratch/rusak.vkz" "$work/buka/rusak.vkz"
launch "$(exec_of "$opener" "Desktop Entry")" "$work/buka/foto liburan.vkz"
expect_notified "opening a good archive" 0 "Nirmampatkan selesai" "foto liburan/"
cmp -s "$work/isi/sub/dua.bin" "$work/buka/foto liburan/dua.bin" || fail "opening: dua.bin not unpacked"
launch "$(exec_of "$opener" "Desktop Entry")" "$work/buka/rusak.vkz"
expect_notified "opening a damaged archive" 1 "Nirmampatkan gagal" "rusak.vkz" "rusak:"
[[ ! -e "$work/buka/rusak" ]] || fail "opening a damaged archive left its folder"
launch "$(exec_of "$opener" "Desktop Entry")" "$work/buka/foto liburan.vkz"
expect_notified "opening again" 1 "Nirmampatkan gagal" "sudah ada"

# Dolphin's entries: here, and into a new folder, both archives at once.
mkdir "$work/sini"
cp "$scratch/baik.vkz" "$scratch/rusak.vkz" "$work/sini/"
launch "$(exec_of "$unpacking" "Desktop Action nirmampatkanDiSini")" "$work/sini/rusak.vkz" "$work/sini/baik.vkz"
expect_notified "unpacking here" 1 "Nirmampatkan gagal" "rusak.vkz" "\"baik.vkz\" dinirmampatkan di"
cmp -s "$work/isi/satu.txt" "$work/sini/satu.txt" || fail "unpacking here: satu.txt not unpacked"
[[ $(find "$work/sini" -mindepth 1 | wc -l) == 4 ]] || fail "unpacking here: $(ls "$work/sini")"
launch "$(exec_of "$unpacking" "Desktop Action nirmampatkanKeFolder")" "$work/sini/baik.vkz"
expect_notified "unpacking into a folder" 0 "Nirmampatkan selesai" "ke folder \"baik/\""
cmp -s "$work/isi/satu.txt" "$work/sini/baik/satu.txt" || fail "unpacking into a folder: satu.txt not unpacked"

# Packing names that a shell would split, glob, expand or take for options;
# one item gives ITEM.vkz, several give FOLDER.vkz inside their folder.
odd=$'-n $(touch dipanggil) *\nbaris'
mkdir "$work/bungkus"
printf 'aneh\n' >"$work/bungkus/$odd"
ln -s satu.txt "$work/isi/tautan"
launch "$(exec_of "$packing" "Desktop Action mampatkan")" "$work/bungkus/$odd"
expect_notified "packing an odd name" 0 "Mampatkan selesai"
[[ $("$vkz" l -0 "$work/bungkus/$odd.vkz" | tr '\0' '|') == "5	$odd|" ]] || fail "packing an odd name: archive"
[[ ! -e dipanggil && ! -e "$work/bungkus/dipanggil" ]] || fail "packing ran a name as a command"
launch "$(exec_of "$packing" "Desktop Action mampatkan")" "$work/isi" "$work/bungkus"
expect_notified "packing two folders" 0 "Mampatkan selesai" "kerja.vkz" "tautan"
[[ $("$vkz" l -0 "$work/kerja.vkz" | tr -cd '\0' | wc -c) == 4 ]] || fail "packing two folders: $("$vkz" l "$work/kerja.vkz")"
launch "$(exec_of "$packing" "Desktop Action mampatkan")" "$work/isi" "$work/bungkus"
expect_notified "packing over an archive" 1 "Mampatkan gagal" "kerja.vkz"

# Nautilus runs a script in the items' folder, their names as arguments.
mkdir "$work/nautilus"
cp "$scratch/baik.vkz" "$work/nautilus/-awal.vkz"
cd "$work/nautilus"
run "$share/kompresi-vorkel/nautilus-scripts/Nirmampatkan ke folder baru" -awal.vkz
cd - >/dev/null
expect_notified "the Nautilus script" 0 "Nirmampatkan selesai" "-awal/"
cmp -s "$work/isi/satu.txt" "$work/nautilus/-awal/satu.txt" || fail "the Nautilus script: satu.txt not unpacked"

# No notification shown: the system log has it all the same.
touch "$scratch/no-bus"
launch "$(exec_of "$opener" "Desktop Entry")" "$work/buka/rusak.vkz"
grep -qs 'Nirmampatkan gagal: .*rusak.vkz' "$scratch/logged" || fail "without a notifier the log lacks the failure"
grep -q 'rusak.vkz' "$scratch/stderr" || fail "without a notifier standard error lacks the failure"

((failures == 0)) && echo "desktop entries over vkz: OK"
exit $((failures > 0))
