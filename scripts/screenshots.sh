#!/usr/bin/env bash
# Pictures the window program's windows as a user sees them, opened with the
# keys and the mouse as a user opens them:
#   OUTDIR/main.png         the main window, idle
#   OUTDIR/manual.png       the manual window (F1)
#   OUTDIR/about.png        the About window (Alt, then the menu Bantuan)
#   OUTDIR/dropping.png     a file dragged from the folder list over the list of files to process
#   OUTDIR/total.png        the main window after the drop: a 9-digit total
#   OUTDIR/compressing.png  the main window during a compression of a few files
#   OUTDIR/compressed.png   the main window with the compression's final message
#   OUTDIR/target.png       the target-folder dialog over the main window
#   OUTDIR/screen-*.png     the whole screen at each of these moments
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
homes=()
cleanup() {
  for home in "${homes[@]}"; do
    [[ -f "$home/pid" ]] && kill "$(cat "$home/pid")" 2>/dev/null
    rm -rf "$home"
  done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xwininfo -display "$display" -root >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# The ids of the windows titled exactly so that are on the screen, the
# newest last. Only mapped windows count: the program also keeps unmapped
# windows of the same title (the toolkit's 1x1 group leader, hidden dialogs).
windows_titled() {
  DISPLAY=$display xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true
}

# Waits until a window with the given title is on the screen and the window
# manager has framed it; prints its id.
wait_for_window() {
  local id
  for _ in $(seq 100); do
    id=$(windows_titled "$1" | tail -1)
    [[ -n "$id" ]] && frame_extents "$id" >/dev/null && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window titled '$1' appeared" >&2
  return 1
}

# Waits until `count` windows with the given title are on the screen.
wait_for_windows() {  # title, count
  for _ in $(seq 120); do
    (($(windows_titled "$1" | wc -l) >= $2)) && return 0
    sleep 0.5
  done
  echo "fewer than $2 windows titled '$1' appeared" >&2
  return 1
}

# left right top bottom of the window manager's frame; fails while the
# window manager has not told them.
frame_extents() {  # window id
  local extents
  extents=$(xprop -display "$display" -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) || return 1
  [[ $extents == *=* ]] || return 1
  echo "${extents#*= }" | tr -d ,
}

# The window with its frame, cut from a picture of the whole screen, so that
# what lies over it (a message, a dragged file) shows as the user sees it.
snap() {  # name, window id
  import -display "$display" -window root "$out/screen-$1.png"
  local x y w h left right top bottom
  read -r x y w h < <(xwininfo -display "$display" -id "$2" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
  read -r left right top bottom < <(frame_extents "$2")
  convert "$out/screen-$1.png" -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" +repage \
    "$out/$1.png"
}

keys() { DISPLAY=$display xdotool key --delay 150 "$@"; }
activate() { DISPLAY=$display xdotool windowactivate --sync "$1" 2>/dev/null || true; sleep 0.2; }
mouse() { DISPLAY=$display xdotool "$@"; }

start_program() {  # home; prints the main window's id (run in $(...): the program must not hold its output)
  env DISPLAY="$display" HOME="$1" XDG_CONFIG_HOME="$1/.config" XDG_DATA_HOME="$1/.local/share" "$program" \
    >/dev/null 2>&1 &
  echo $! >"$1/pid"
  local id
  id=$(wait_for_window "Kompresi Vorkel")
  sleep 1.5
  activate "$id"
  echo "$id"
}

stop_program() {  # home
  local pid
  pid=$(cat "$1/pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

# The windows one by one, and a drop: a file of 120 GB (sparse: it takes no
# room) dragged from the folder list into the list of files to process.
picture_windows() {
  local home
  home=$(mktemp -d)
  homes+=("$home")
  mkdir -p "$home/Desktop"
  truncate -s 120G "$home/Desktop/besar.img"
  local main_id
  main_id=$(start_program "$home")
  snap main "$main_id"

  keys F1
  snap manual "$(wait_for_window "Pedoman Penggunaan")"
  keys Return
  activate "$main_id"
  keys alt Right Down Down Return
  snap about "$(wait_for_window "Tentang Kompresi Vorkel")"
  keys Return
  activate "$main_id"

  # Rows of the folder list: Computer, the home, besar.img. Positions in the
  # window as it is laid out, 18 pixels a row.
  mouse mousemove --window "$main_id" 275 181 click 1
  sleep 0.3
  mouse mousemove --window "$main_id" 278 183 mousedown 1
  for y in 200 260 330 400 440; do
    mouse mousemove --window "$main_id" 420 "$y"
    sleep 0.1
  done
  sleep 0.5
  snap dropping "$main_id"
  mouse mouseup 1
  sleep 1
  snap total "$main_id"
  stop_program "$home"
  rm -rf "$home"
}

# A user's session, by keyboard: the files on the Desktop of a home of its
# own are listed, packed into an archive, and the archive is listed for
# extraction.
picture_compression() {
  local home
  home=$(mktemp -d)
  homes+=("$home")
  mkdir -p "$home/Desktop"
  # Large enough that the run lasts a second or two.
  head -c 400000000 /dev/urandom | base64 -w 76 | tr -d '+/' >"$home/Desktop/laporan.txt"
  head -c 30000000 /dev/urandom | od -An -tu1 -v >"$home/Desktop/angka.txt"
  head -c 4000 /dev/urandom >"$home/Desktop/kecil.bin"
  local main_id
  main_id=$(start_program "$home")
  # Tree, then Tab to the list; every row selected; Ins lists the files only.
  keys Tab Home shift+End Insert ctrl+m
  activate "$(wait_for_window "Simpan arsip VKZ")"
  DISPLAY=$display xdotool type --delay 20 "$home/Desktop/arsip"
  keys Return
  sleep 0.3
  snap compressing "$main_id"
  # The final message is a second window of the same title on the screen.
  wait_for_windows "Kompresi Vorkel" 2
  sleep 1
  snap compressed "$main_id"
  keys Return
  sleep 0.5
  activate "$main_id"
  # The archive and the other files listed again; Ctrl+N, Yes to going on
  # with the archive alone, a folder picked in the dialog.
  keys F5 Home shift+End Insert ctrl+n
  sleep 1
  activate "$(wait_for_window "Warning")"
  keys Return
  local target
  target=$(wait_for_window "Pilih Direktori")
  sleep 0.5
  keys Down Down
  sleep 1
  snap target "$target"
  stop_program "$home"
  rm -rf "$home"
}

picture_windows
picture_compression
echo "pictures in $out: main.png manual.png about.png dropping.png total.png compressing.png compressed.png target.png (and screen-*.png)"
