#!/usr/bin/env bash
# Pictures the window program's windows as a user sees them:
#   OUTDIR/main.png    the main window, idle
#   OUTDIR/about.png   the About window
#   OUTDIR/manual.png  the manual window
#   OUTDIR/compressing.png  the main window during a compression of a few files
#   OUTDIR/compressed.png   the main window with the compression's final message
#   OUTDIR/target.png       the target-folder dialog over the main window
#   OUTDIR/screen-*.png the whole screen at each of these moments
# Usage: scripts/screenshots.sh OUTDIR [BUILD_DIR]   (BUILD_DIR defaults to build)
# Runs the program on a private virtual display (Xvfb) with a small window
# manager, so that title bars and frames show; installs the tools it lacks.
set -euo pipefail
out=${1:?usage: scripts/screenshots.sh OUTDIR [BUILD_DIR]}
cd "$(dirname "$0")/.."
program=${2:-build}/kompresi-vorkel
[[ -x "$program" ]] || { echo "no $program: build the project first" >&2; exit 1; }
mkdir -p "$out"

missing=()
for tool in Xvfb:xvfb import:imagemagick xwininfo:x11-utils openbox:openbox xdotool:xdotool; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool##*:}")
done
if ((${#missing[@]})); then
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

number=99
while [[ -e /tmp/.X${number}-lock || -e /tmp/.X11-unix/X${number} ]]; do number=$((number + 1)); done
display=:$number
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xwininfo -display "$display" -root >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# Waits until a window with the given title is on the screen; prints its id.
wait_for_window() {
  for _ in $(seq 100); do
    id=$(xwininfo -display "$display" -name "$1" 2>/dev/null | awk '/Window id:/ {print $4}')
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window titled '$1' appeared" >&2
  return 1
}

picture() {  # name, title of the window to picture, value of VKZ_SCREENSHOT_WINDOW
  env DISPLAY="$display" VKZ_SCREENSHOT_WINDOW="$3" "$program" &
  local pid=$!
  local id
  id=$(wait_for_window "$2")
  sleep 1.5  # let it paint
  import -display "$display" -window "$id" -frame "$out/$1.png"
  import -display "$display" -window root "$out/screen-$1.png"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

snap() {  # name, window id
  import -display "$display" -window "$2" -frame "$out/$1.png"
  import -display "$display" -window root "$out/screen-$1.png"
}

keys() { DISPLAY=$display xdotool key --delay 150 "$@"; }

# A user's session, by keyboard: the files on the Desktop of a home of its
# own are listed, packed into an archive, and the archive is listed for
# extraction.
picture_compression() {
  local home
  home=$(mktemp -d)
  mkdir -p "$home/Desktop"
  # Large enough that the run lasts a second or two.
  head -c 400000000 /dev/urandom | base64 -w 76 | tr -d '+/' >"$home/Desktop/laporan.txt"
  head -c 30000000 /dev/urandom | od -An -tu1 -v >"$home/Desktop/angka.txt"
  head -c 4000 /dev/urandom >"$home/Desktop/kecil.bin"
  env DISPLAY="$display" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
      "$program" &
  local pid=$!
  pids+=("$pid")
  local main_id
  main_id=$(wait_for_window "Kompresi Vorkel")
  sleep 1.5
  DISPLAY=$display xdotool windowactivate --sync "$main_id" 2>/dev/null || true
  # Tree, then Tab to the list; every row selected; Ins lists the files only.
  keys Tab Home shift+End Insert ctrl+m
  wait_for_window "Simpan arsip VKZ" >/dev/null
  sleep 0.5
  DISPLAY=$display xdotool type --delay 20 "$home/Desktop/arsip"
  keys Return
  sleep 0.3
  snap compressing "$main_id"
  # The final message is a second window of the same title.
  for _ in $(seq 120); do
    [[ $(xwininfo -display "$display" -tree -root | grep -c '"Kompresi Vorkel": ("kompresi-vorkel"') -ge 2 ]] && break
    sleep 0.5
  done
  sleep 1
  snap compressed "$main_id"
  keys Return
  sleep 0.5
  # The archive and the other files listed again; Ctrl+N, Yes to going on
  # with the archive alone, a folder picked in the dialog.
  keys F5 Home shift+End Insert ctrl+n
  sleep 1
  keys Return
  local target
  target=$(wait_for_window "Pilih Direktori")
  sleep 0.5
  keys Down Down
  sleep 1
  snap target "$target"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$home"
}

picture main "Kompresi Vorkel" ""
picture about "Tentang Kompresi Vorkel" about
picture manual "Pedoman Penggunaan" manual
picture_compression
echo "pictures in $out: main.png about.png manual.png compressing.png compressed.png target.png (and screen-*.png)"
