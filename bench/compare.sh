#!/usr/bin/env bash
# Times vkz against the tools a user would pick instead, as whole processes on
# real files of this machine, warm cache, best of several runs.
#
#   bench/compare.sh [VKZ] [--big]
#
# VKZ is the vkz binary (default: build/vkz); this script builds nothing but
# its corpus. --big also measures the peak memory of vkz at 1 GB of input.
# Environment: VKZ_BENCH_DIR scratch folder (default /tmp/vkz-compare, kept
# between runs so the corpus is made once), VKZ_BENCH_RUNS timed runs of each
# command (default 3), VKZ_TEXT_MB / VKZ_BINARY_MB corpus sizes (100 / 64),
# VKZ_SMALL_FILES files in the folder (3000).
# MB means 10^6 bytes; throughput is always over the uncompressed size.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
helper="$here/compare_helper.py"
vkz="$here/../build/vkz"
big=0
for argument in "$@"; do
  case "$argument" in
    --big) big=1 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) vkz="$argument" ;;
  esac
done
vkz="$(realpath "$vkz")"
[[ -x "$vkz" ]] || { echo "no vkz binary at $vkz (build it, or pass its path)" >&2; exit 2; }
for tool in gzip zstd tar python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh packages-test.txt installs it)" >&2; exit 2; }
done

scratch="${VKZ_BENCH_DIR:-/tmp/vkz-compare}"
runs="${VKZ_BENCH_RUNS:-3}"
text_mb="${VKZ_TEXT_MB:-100}"
binary_mb="${VKZ_BINARY_MB:-64}"
small_count="${VKZ_SMALL_FILES:-3000}"
corpus="$scratch/corpus-$text_mb-$binary_mb-$small_count"
work="$scratch/work"

# --- corpus ------------------------------------------------------------------
if [[ ! -e "$corpus/done" ]]; then
  echo "making the corpus in $corpus ..." >&2
  rm -rf "$corpus"
  mkdir -p "$corpus"
  python3 "$helper" mix text "$corpus/text" "$text_mb" /usr/share/doc /usr/include
  python3 "$helper" mix binary "$corpus/binary" "$binary_mb" /usr/lib /usr/bin
  python3 "$helper" smallfiles "$corpus/small" "$small_count" 16384 /usr/include /usr/share/doc
  touch "$corpus/done"
fi
rm -rf "$work"
mkdir -p "$work/out"
cd "$work"

declare -A wall cpu
# measure KEY COMMAND [SETUP]: best wall and processor times of COMMAND, under
# KEY. Outputs are removed (by SETUP) before each run: a fresh output is the
# common case, and replacing one costs some file systems extra.
measure() {
  local times
  times="$(python3 "$helper" best "$runs" "$2" "${3:-}")"
  wall[$1]="${times% *}"
  cpu[$1]="${times#* }"
}
peak_kb() { /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null && cat "$work/peak"; }
size_of() { stat -c %s "$1"; }
mbps() { awk -v b="$1" -v s="$2" 'BEGIN { printf "%.1f", b / s / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# row LABEL KEY BYTES [NOTE]
row() {
  printf '  %-18s %8s s %8s MB/s %8s s cpu   %s\n' "$1" "${wall[$2]}" "$(mbps "$3" "${wall[$2]}")" "${cpu[$2]}" "${4:-}"
}

echo "vkz: $vkz"
echo "gzip: $(gzip --version | head -1); zstd: $(zstd --version | grep -o 'v[0-9.]*' | head -1); $(nproc) cores"
echo "whole processes, warm cache, best of $runs runs; MB/s over the uncompressed size (MB = 10^6 bytes);"
echo "cpu = user + system time of all the command's processes; ratio = input size / output size"
echo

# --- one file ------------------------------------------------------------------
compare_file() {
  local name="$1" input="$corpus/$1"
  local bytes; bytes="$(size_of "$input")"
  measure read "cat '$input' > /dev/null"
  measure vc "'$vkz' -q c '$work/$name.vkz' '$input'" "rm -f '$work/$name.vkz'"
  measure vx "'$vkz' -q x -C '$work/out' '$work/$name.vkz'" "rm -f '$work/out/$name'"
  cmp -s "$input" "$work/out/$name" || { echo "vkz x did not give back $name" >&2; exit 1; }
  measure gc "gzip -1 -c '$input' > '$work/$name.gz'" "rm -f '$work/$name.gz'"
  measure gx "gzip -d -c '$work/$name.gz' > '$work/out/$name'" "rm -f '$work/out/$name'"
  measure zc "zstd -1 -q -f '$input' -o '$work/$name.zst'" "rm -f '$work/$name.zst'"
  measure zx "zstd -d -q -f '$work/$name.zst' -o '$work/out/$name'" "rm -f '$work/out/$name'"
  local m_vc m_vx
  m_vc="$(peak_kb "$vkz" -q -f c "$work/$name.vkz" "$input")"
  m_vx="$(peak_kb "$vkz" -q -f x -C "$work/out" "$work/$name.vkz")"
  # Slow in Python; the corpus keeps it.
  [[ -s "$input.entropy" ]] || python3 "$helper" entropy "$input" > "$input.entropy"
  local entropy; entropy="$(cat "$input.entropy")"

  echo "$name mix: $bytes bytes, order-0 entropy $entropy bits/byte (best static ratio $(ratio 8 "$entropy"))"
  row "read (cat)" read "$bytes"
  row "vkz c" vc "$bytes" "ratio $(ratio "$bytes" "$(size_of "$work/$name.vkz")"), peak $m_vc KB"
  row "gzip -1" gc "$bytes" "ratio $(ratio "$bytes" "$(size_of "$work/$name.gz")")"
  row "zstd -1" zc "$bytes" "ratio $(ratio "$bytes" "$(size_of "$work/$name.zst")")"
  row "vkz x" vx "$bytes" "peak $m_vx KB"
  row "gzip -d" gx "$bytes"
  row "zstd -d" zx "$bytes"
  echo "  vkz c throughput: $(ratio "${wall[gc]}" "${wall[vc]}") x gzip -1, $(ratio "${wall[zc]}" "${wall[vc]}") x zstd -1"
  echo "  vkz x throughput: $(ratio "${wall[gx]}" "${wall[vx]}") x gzip -d, $(ratio "${wall[zx]}" "${wall[vx]}") x zstd -d"
  echo
}

compare_file text
compare_file binary

# --- a folder of small files ---------------------------------------------------------
small="$corpus/small"
count="$(find "$small" -type f | wc -l)"
bytes="$(du -sb --apparent-size "$small" | cut -f1)"
rm -rf "$work/out" && mkdir -p "$work/out"
measure vc "'$vkz' -q c '$work/small.vkz' '$small'/*" "rm -f '$work/small.vkz'"
"$vkz" -q x -C "$work/out" "$work/small.vkz"
diff -rq "$small" "$work/out" >/dev/null || { echo "vkz x did not give back the folder" >&2; exit 1; }
measure tz "tar c -C '$small' . | zstd -1 -q -f -o '$work/small.tar.zst'" "rm -f '$work/small.tar.zst'"
measure tg "tar c -C '$small' . | gzip -1 > '$work/small.tar.gz'" "rm -f '$work/small.tar.gz'"
# Each unpacking into a new folder: deleting thousands of files just before
# makes creating new ones slow on some file systems.
fresh="d=\$(mktemp -d '$work/fresh.XXXXXX')"
measure vx "$fresh && '$vkz' -q x -C \"\$d\" '$work/small.vkz'"
measure tzx "$fresh && zstd -d -q -c '$work/small.tar.zst' | tar x -C \"\$d\""
echo "folder of $count small files, $bytes bytes:"
row "vkz c" vc "$bytes" "ratio $(ratio "$bytes" "$(size_of "$work/small.vkz")")"
row "tar c | zstd -1" tz "$bytes" "ratio $(ratio "$bytes" "$(size_of "$work/small.tar.zst")")"
row "tar c | gzip -1" tg "$bytes" "ratio $(ratio "$bytes" "$(size_of "$work/small.tar.gz")")"
row "vkz x" vx "$bytes"
row "zstd -d | tar x" tzx "$bytes"
echo "  vkz c throughput: $(ratio "${wall[tz]}" "${wall[vc]}") x tar c | zstd -1; vkz x: $(ratio "${wall[tzx]}" "${wall[vx]}") x zstd -d | tar x"
echo

# --- peak memory at 1 GB ----------------------------------------------------------------
if [[ "$big" == 1 ]]; then
  huge="$work/huge"
  rm -f "$huge"
  while (( $(size_of "$huge" 2>/dev/null || echo 0) < 1000000000 )); do cat "$corpus/text" >> "$huge"; done
  truncate -s 1000000000 "$huge"
  m_vc="$(peak_kb "$vkz" -q c "$work/huge.vkz" "$huge")"
  rm -f "$huge"
  m_vx="$(peak_kb "$vkz" -q x -C "$work/out" "$work/huge.vkz")"
  rm -f "$work/huge.vkz" "$work/out/huge"
  echo "1 GB of text: peak memory vkz c $m_vc KB, vkz x $m_vx KB"
  echo
fi

rm -rf "$work"
