#!/bin/sh
# Packs one set of files of mixed shapes with 1, 2, 4 and 8 threads and with
# the default, and expects the very same archive every time: the parts are
# joined in order whatever the workers' number and timing. The files span
# many parts (text, skewed binary, a run of one byte) and a part boundary
# falls inside several of them; small and empty files sit between.
#   same_archive_on_any_thread_count.sh VKZ
set -eu
vkz="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
mkdir "$work/in"
cd "$work/in"
awk 'BEGIN { srand(7); for (i = 0; i < 40000; ++i) printf "line %d of the text, value %d\n", i, int(rand() * 1000) }' >text
awk 'BEGIN { srand(11); for (i = 0; i < 700000; ++i) printf "%c", int(rand() * rand() * 256) }' >skewed
awk 'BEGIN { for (i = 0; i < 300001; ++i) printf "z" }' >run
: >empty
for i in 1 2 3 4 5 6 7 8 9; do head -c $((i * 997)) text >"small$i"; done
set -- text small1 empty skewed small2 small3 run small4 small5 small6 small7 small8 small9
"$vkz" -q c "$work/default.vkz" "$@"
for threads in 1 2 4 8; do
  "$vkz" -q -T "$threads" c "$work/t$threads.vkz" "$@"
  cmp "$work/default.vkz" "$work/t$threads.vkz" || { echo "-T $threads packs another archive than the default" >&2; exit 1; }
  mkdir "$work/out$threads"
  "$vkz" -q -T "$threads" x -C "$work/out$threads" "$work/t$threads.vkz"
  for name in "$@"; do
    cmp "$name" "$work/out$threads/$name" || { echo "-T $threads does not give back $name" >&2; exit 1; }
  done
done
echo "the same archive on 1, 2, 4, 8 threads and the default: $(wc -c <"$work/default.vkz") bytes"
