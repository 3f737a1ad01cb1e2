#!/usr/bin/env bash
# By hand, as root: does what vkz reports as done survive a crash? Each round
# makes a fresh ext4 or XFS file system in a loop file, runs vkz on it, cuts
# the file system off right after vkz exits (a shutdown that drops the
# journal, as a power cut would), mounts it again and looks at what is left.
#   scripts/crash-check.sh path/to/vkz [ext4|xfs]...
# Needs loop devices and xfs_io (Debian xfsprogs). Not part of ctest.
set -euo pipefail
vkz=$(realpath "$1")
shift
work=$(mktemp -d)
trap 'umount "$work/mnt" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/mnt"

fresh() {  # fresh FS: a new file system, mounted, with a file that is on disk
  truncate -s 400M "$work/img"
  if [[ $1 == xfs ]]; then mkfs.xfs -q -f "$work/img"; else mkfs.ext4 -q -F "$work/img"; fi
  mount -o loop "$work/img" "$work/mnt"
  head -c 3000000 /dev/urandom | base64 > "$work/mnt/report.txt"
  mkdir "$work/mnt/out"
  for i in 1 2 3; do echo "lama $i" > "$work/mnt/out/f$i"; done
  sync
}

crash() {  # the journal dropped, then mounted again
  xfs_io -x -c "shutdown" "$work/mnt"
  umount "$work/mnt"
  mount -o loop "$work/img" "$work/mnt"
}

say() { printf '%-5s %-10s %s\n' "$1" "$2" "$3"; }

for fs in "${@:-ext4 xfs}"; do
  for sync in "" "--no-sync"; do
    label=${sync:-sync}
    # Packing, then the original removed, as a user who trusts the exit status does.
    fresh "$fs"
    (cd "$work/mnt" && "$vkz" -q $sync c backup.vkz report.txt && rm report.txt)
    crash
    if [[ -s $work/mnt/backup.vkz ]] && "$vkz" -q t "$work/mnt/backup.vkz"; then
      say "$fs" "$label" "c: backup.vkz whole after the crash"
    else
      say "$fs" "$label" "c: backup.vkz LOST ($(stat -c %s "$work/mnt/backup.vkz" 2>/dev/null || echo missing) bytes)"
    fi
    # Replacing old files by extraction.
    mkdir "$work/src"
    for i in 1 2 3; do echo "baru $i" > "$work/src/f$i"; done
    "$vkz" -q c "$work/new.vkz" "$work/src/f1" "$work/src/f2" "$work/src/f3"
    rm -r "$work/src"
    cp "$work/new.vkz" "$work/mnt/new.vkz" && sync
    "$vkz" -q $sync x -f -C "$work/mnt/out" "$work/mnt/new.vkz"
    crash
    got=$(cat "$work/mnt/out/f1" "$work/mnt/out/f2" "$work/mnt/out/f3" 2>/dev/null | tr '\n' ' ')
    if [[ $got == "baru 1 baru 2 baru 3 " ]]; then
      say "$fs" "$label" "x -f: the new files whole after the crash"
    else
      say "$fs" "$label" "x -f: after the crash: '$got'"
    fi
    umount "$work/mnt"
    rm -f "$work/new.vkz"
  done
done
