#!/usr/bin/env bash
# Pictures the window program's windows as a user sees them:
#   OUTDIR/main.png    the main window, idle
#   OUTDIR/about.png   the About window
#   OUTDIR/manual.png  the manual window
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
for tool in Xvfb:xvfb import:imagemagick xwininfo:x11-utils openbox:openbox; do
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

picture main "Kompresi Vorkel" ""
picture about "Tentang Kompresi Vorkel" about
picture manual "Pedoman Penggunaan" manual
echo "pictures in $out: main.png about.png manual.png (and screen-*.png)"
