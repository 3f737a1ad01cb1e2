#!/usr/bin/env bash
# Times vkz against the tools a user would pick instead, as whole processes on
# real files of this machine, warm cache. The commands of a section run in
# rounds, one after the other, so that a busy moment of a shared machine
# falls on all of them alike; the figures are medians over the rounds.
# Outputs are written twice over: to disk, and to a memory file system
# (/dev/shm), where the cost of writing no longer hides the coder's.
#
#   bench/compare.sh [VKZ] [--big | --small | --many]
#
# VKZ is the vkz binary (default: build/vkz; measure a Release build); this
# script builds nothing but its corpus. --big also measures the peak memory of
# vkz at 900 MB of input. --small measures only the folder of small files, in
# and out of /dev/shm, which takes a minute or so. --many measures only the
# memory a file costs vkz c -r and vkz x at VKZ_MANY_FILES (1,000,000) files of
# one byte in /dev/shm (a few minutes, and some 4 GB of /dev/shm while it runs).
# Environment: VKZ_BENCH_DIR scratch folder (default /tmp/vkz-compare, kept
# between runs so the corpus is made once), VKZ_BENCH_RUNS rounds (default 5),
# VKZ_TEXT_MB / VKZ_BINARY_MB corpus sizes (100 / 64), VKZ_SMALL_FILES files
# in the folder (4500, each at most 64 KB, under its own name: the archive
# stores bare names), VKZ_OPTIONS options for every vkz command (e.g. -T 1).
# MB means 10^6 bytes; throughput is always over the uncompressed size.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
helper="$here/compare_helper.py"
vkz="$here/../build/vkz"
big=0
only_small=0
many=0
for argument in "$@"; do
  case "$argument" in
    --big) big=1 ;;
    --small) only_small=1 ;;
    --many) many=1 ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
    *) vkz="$argument" ;;
  esac
done
[[ "$big" == 1 && "$only_small" == 1 ]] && { echo "--big and --small do not go together" >&2; exit 2; }
vkz="$(realpath "$vkz")"
[[ -x "$vkz" ]] || { echo "no vkz binary at $vkz (build it, or pass its path)" >&2; exit 2; }
for tool in gzip zstd lz4 tar python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh packages-test.txt installs it)" >&2; exit 2; }
done
# Options are split into words on purpose.
options="${VKZ_OPTIONS:-}"
# A vkz that knows its version refuses to replace without -f; one from before
# that knows no -f.
"$vkz" --version >/dev/null 2>&1 && options="-f $options"
run_vkz() { "$vkz" $options "$@"; }
vkz_cmd="'$vkz' $options"

scratch="${VKZ_BENCH_DIR:-/tmp/vkz-compare}"
runs="${VKZ_BENCH_RUNS:-5}"
text_mb="${VKZ_TEXT_MB:-100}"
binary_mb="${VKZ_BINARY_MB:-64}"
small_count="${VKZ_SMALL_FILES:-4500}"
corpus="$scratch/corpus-$text_mb-$binary_mb"
small_set="$scratch/smallfiles-$small_count"
memory="$(mktemp -d /dev/shm/vkz-compare.XXXXXX)"
trap 'rm -rf "$memory"' EXIT
# peak_kb COMMAND...: the command's peak resident memory.
peak_kb() { /usr/bin/time -f '%M' -o "$memory/peak" "$@" >/dev/null && cat "$memory/peak"; }

# --- memory a file, at a million files ------------------------------------------
# The peak of a run over MANY files less the peak of one over a single file,
# a file's share; its target counts the path's bytes (the archive's own copy
# of each name is the run's to keep).
if [[ "$many" == 1 ]]; then
  count="${VKZ_MANY_FILES:-1000000}"
  python3 - "$memory/many" "$count" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    folder = os.path.join(root, "d%04d" % (i // 1000))
    if i % 1000 == 0:
        os.makedirs(folder)
    with open(os.path.join(folder, "f%07d" % i), "wb") as f:
        f.write(b"x")
PY
  mkdir -p "$memory/one" "$memory/out" "$memory/out1"
  echo x > "$memory/one/f0000000"
  cd "$memory"
  base_c="$(peak_kb "$vkz" $options -q --no-sync c one.vkz -r one)"
  base_x="$(peak_kb "$vkz" $options -q --no-sync x -C out1 one.vkz)"
  many_c="$(peak_kb "$vkz" $options -q --no-sync c many.vkz -r many)"
  rm -rf many
  many_x="$(peak_kb "$vkz" $options -q --no-sync x -C out many.vkz)"
  path_bytes=$((4 + 1 + 5 + 1 + 8))  # many/d0000/f0000000
  per_file() { python3 -c "print(round(($1 - $2) * 1024 / $count))"; }
  echo "$count files of one byte, paths of $path_bytes bytes, names of 8, in /dev/shm:"
  echo "    vkz c -r   peak $many_c KB (one file: $base_c KB): $(per_file "$many_c" "$base_c") bytes a file (target at most $((200 + path_bytes)))"
  echo "    vkz x      peak $many_x KB (one file: $base_x KB): $(per_file "$many_x" "$base_x") bytes a file (target at most $((200 + path_bytes)))"
  exit 0
fi

# --- corpus ------------------------------------------------------------------
if [[ "$only_small" == 0 && ! -e "$corpus/done" ]]; then
  echo "making the corpus in $corpus ..." >&2
  rm -rf "$corpus"
  mkdir -p "$corpus"
  python3 "$helper" mix text "$corpus/text" "$text_mb" /usr/share/doc /usr/include
  python3 "$helper" mix binary "$corpus/binary" "$binary_mb" /usr/lib /usr/bin
  touch "$corpus/done"
fi
# Documents, manual pages (compressed), libraries and headers, in turn.
if [[ ! -e "$small_set/done" ]]; then
  echo "gathering $small_count small files in $small_set ..." >&2
  rm -rf "$small_set"
  python3 "$helper" smallfiles "$small_set/files" "$small_count" 65536 \
    /usr/share/doc /usr/share/man /usr/lib/x86_64-linux-gnu /usr/include
  touch "$small_set/done"
fi

declare -A wall cpu
# measure PLAN: runs the plan's commands in rounds; fills wall[KEY], cpu[KEY].
measure() {
  local key w c best
  while read -r key w c best; do
    wall[$key]="$w"
    cpu[$key]="$c"
  done < <(python3 "$helper" rounds "$runs" "$1")
}
# step PLAN KEY SETUP COMMAND: adds a command to a plan.
step() { printf '%s\t%s\t%s\n' "$2" "$3" "$4" >> "$1"; }
size_of() { stat -c %s "$1"; }
mbps() { awk -v b="$1" -v s="$2" 'BEGIN { printf "%.1f", b / s / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# row LABEL KEY BYTES [NOTE]
row() {
  printf '  %-18s %8s s %8s MB/s %8s s cpu   %s\n' "$1" "${wall[$2]}" "$(mbps "$3" "${wall[$2]}")" "${cpu[$2]}" "${4:-}"
}
# against KEY OTHER LABEL TARGET: vkz's throughput as a multiple of OTHER's.
against() {
  printf '    %-26s %6s x   (target %s)\n' "$3" "$(ratio "${wall[$2]}" "${wall[$1]}")" "$4"
}

echo "vkz: $vkz $options"
echo "gzip: $(gzip --version | head -1); zstd: $(zstd --version | grep -o 'v[0-9.]*' | head -1);" \
  "lz4: $(lz4 --version 2>&1 | grep -o 'v[0-9.]*' | head -1); $(nproc) cores"
echo "whole processes, warm cache, medians of $runs interleaved rounds; MB/s over the uncompressed size"
echo "(MB = 10^6 bytes); cpu = user + system time of all the command's processes; ratio = input / output size"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# --- one file ------------------------------------------------------------------
# compare_file NAME DIR: packs and unpacks corpus file NAME, outputs in DIR.
compare_file() {
  local name="$1" dir="$2" input="$corpus/$1" plan="$memory/plan"
  local bytes; bytes="$(size_of "$input")"
  mkdir -p "$dir/out"
  run_vkz -q c "$dir/$name.vkz" "$input"
  gzip -1 -c "$input" > "$dir/$name.gz"
  zstd -1 -q -f "$input" -o "$dir/$name.zst"
  lz4 -1 -q -f "$input" "$dir/$name.lz4"
  rm -f "$plan"
  step "$plan" read "" "cat '$input' > /dev/null"
  step "$plan" write "rm -f '$dir/out/$name'" "cat '$input' > '$dir/out/$name'"
  step "$plan" vc "rm -f '$dir/c.vkz'" "$vkz_cmd -q c '$dir/c.vkz' '$input'"
  step "$plan" gc "" "gzip -1 -c '$input' > '$dir/c.gz'"
  step "$plan" zc "" "zstd -1 -q -f '$input' -o '$dir/c.zst'"
  step "$plan" zc2 "" "zstd -1 -T2 -q -f '$input' -o '$dir/c.zst'"
  step "$plan" lc "" "lz4 -1 -q -f '$input' '$dir/c.lz4'"
  step "$plan" vx "rm -f '$dir/out/$name'" "$vkz_cmd -q x -C '$dir/out' '$dir/$name.vkz'"
  step "$plan" gx "rm -f '$dir/out/$name'" "gzip -d -c '$dir/$name.gz' > '$dir/out/$name'"
  step "$plan" zx "rm -f '$dir/out/$name'" "zstd -d -q -f '$dir/$name.zst' -o '$dir/out/$name'"
  step "$plan" lx "rm -f '$dir/out/$name'" "lz4 -d -q -f '$dir/$name.lz4' '$dir/out/$name'"
  measure "$plan"
  run_vkz -q x -C "$dir/out" "$dir/$name.vkz"
  cmp -s "$input" "$dir/out/$name" || { echo "vkz x did not give back $name" >&2; exit 1; }
  # Slow in Python; the corpus keeps it.
  [[ -s "$input.entropy" ]] || python3 "$helper" entropy "$input" > "$input.entropy"
  local entropy; entropy="$(cat "$input.entropy")"

  echo "$name mix, outputs on $3: $bytes bytes, order-0 entropy $entropy bits/byte (best static ratio $(ratio 8 "$entropy"))"
  row "read (cat)" read "$bytes"
  row "write (cat > f)" write "$bytes" "the floor of any unpacking"
  row "vkz c" vc "$bytes" "ratio $(ratio "$bytes" "$(size_of "$dir/$name.vkz")")"
  row "gzip -1" gc "$bytes" "ratio $(ratio "$bytes" "$(size_of "$dir/$name.gz")")"
  row "zstd -1" zc "$bytes" "ratio $(ratio "$bytes" "$(size_of "$dir/$name.zst")")"
  row "zstd -1 -T2" zc2 "$bytes"
  row "lz4 -1" lc "$bytes" "ratio $(ratio "$bytes" "$(size_of "$dir/$name.lz4")")"
  row "vkz x" vx "$bytes"
  row "gzip -d" gx "$bytes"
  row "zstd -d" zx "$bytes"
  row "lz4 -d" lx "$bytes"
  echo "  vkz c throughput:"
  against vc gc "x gzip -1" "-"
  against vc zc "x zstd -1" "2.5"
  against vc zc2 "x zstd -1 -T2" "$([[ $name == text ]] && echo 2 || echo -)"
  against vc lc "x lz4 -1" "-"
  echo "  vkz x throughput:"
  against vx gx "x gzip -d" "-"
  against vx zx "x zstd -d" "1.2"
  against vx lx "x lz4 -d" "above 1"
  against vx write "x the write floor" "0.56: time within 1.8x of cat > f"
  echo
  rm -rf "$dir"/*
}

# --- a folder of small files ---------------------------------------------------------
# compare_folder INPUT DIR LABEL: packs the files of folder INPUT, outputs in DIR.
compare_folder() {
  local small="$1" dir="$2" plan="$memory/plan"
  local count bytes
  count="$(find "$small" -type f | wc -l)"
  bytes="$(find "$small" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')"
  mkdir -p "$dir/check"
  run_vkz -q c "$dir/small.vkz" "$small"/*
  run_vkz -q x -C "$dir/check" "$dir/small.vkz"
  diff -rq "$small" "$dir/check" >/dev/null || { echo "vkz x did not give back the folder" >&2; exit 1; }
  tar c -C "$small" . | zstd -1 -q -o "$dir/small.tar.zst"
  # Each unpacking into a new folder: deleting thousands of files just before
  # makes creating new ones slow on some file systems.
  local fresh="ln -sfn \"\$(mktemp -d '$dir/fresh.XXXXXX')\" '$dir/into'"
  rm -f "$plan"
  step "$plan" vc "rm -f '$dir/c.vkz'" "$vkz_cmd -q c '$dir/c.vkz' '$small'/*"
  step "$plan" tz "" "tar c -C '$small' . | zstd -1 -q -f -o '$dir/c.tar.zst'"
  step "$plan" tg "" "tar c -C '$small' . | gzip -1 > '$dir/c.tar.gz'"
  step "$plan" vx "$fresh" "$vkz_cmd -q x -C '$dir/into/' '$dir/small.vkz'"
  step "$plan" tzx "$fresh" "zstd -d -q -c '$dir/small.tar.zst' | tar x -C '$dir/into/'"
  measure "$plan"
  echo "folder of $count small files, $bytes bytes, read from and written to $3:"
  row "vkz c" vc "$bytes" "ratio $(ratio "$bytes" "$(size_of "$dir/small.vkz")"), peak $(peak_kb "$vkz" $options -q c "$dir/c.vkz" "$small"/*) KB"
  row "tar c | zstd -1" tz "$bytes" "ratio $(ratio "$bytes" "$(size_of "$dir/small.tar.zst")")"
  row "tar c | gzip -1" tg "$bytes"
  row "vkz x" vx "$bytes"
  row "zstd -d | tar x" tzx "$bytes"
  against vc tz "vkz c: x tar c | zstd -1" "1.5"
  against vx tzx "vkz x: x zstd -d | tar x" "3"
  echo
  rm -rf "$dir"/*
}

disk="$scratch/work"
rm -rf "$disk"
mkdir -p "$disk"
if [[ "$only_small" == 0 ]]; then
  for name in text binary; do
    compare_file "$name" "$disk" "disk ($(df --output=fstype "$disk" | tail -1))"
    compare_file "$name" "$memory" "/dev/shm (tmpfs)"
  done
  compare_folder "$small_set/files" "$disk" "disk"
fi
# In memory both ways, the system's cost of each file is all that is left.
mkdir -p "$memory/input" "$memory/work"
cp -a "$small_set/files" "$memory/input/"
compare_folder "$memory/input/files" "$memory/work" "/dev/shm (tmpfs)"
rm -rf "$memory/input"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

# --- peak memory at 900 MB ----------------------------------------------------------------
if [[ "$big" == 1 ]]; then
  huge="$disk/huge"
  rm -f "$huge"
  while (( $(size_of "$huge" 2>/dev/null || echo 0) < 900000000 )); do cat "$corpus/text" >> "$huge"; done
  truncate -s 900000000 "$huge"
  mkdir -p "$disk/out"
  m_vc="$(peak_kb "$vkz" $options -q c "$disk/huge.vkz" "$huge")"
  rm -f "$huge"
  m_vx="$(peak_kb "$vkz" $options -q x -C "$disk/out" "$disk/huge.vkz")"
  echo "900 MB of text: peak memory vkz c $m_vc KB, vkz x $m_vx KB"
  echo
fi

rm -rf "$disk"
