#!/usr/bin/env bash
# What the completion of vkz offers, word by word, in a folder of a few files.
# Usage: completion_test.sh COMPLETION_FILE VKZ_BINARY
set -uo pipefail  # as in an interactive shell: compgen fails when it finds nothing
source "$1"
vkz=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# x -O offers the names stored in its archive, read by the vkz on the PATH.
mkdir "$scratch/bin" "$scratch/work"
ln -s "$vkz" "$scratch/bin/vkz"
cd "$scratch/work" || exit 1
mkdir 'hasil akhir' sub
touch a.vkz B.VKZ c.txt 'dua kata.vkz'
printf 'satu' >sub/satu.txt
printf 'dua' >'sub/nama dua'
"$vkz" -q c sub/isi sub/satu.txt 'sub/nama dua'

failures=0
offers() {  # expected offers, sorted and joined with '|'; then the words, the last being completed
  local expected=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  PATH="$scratch/bin:$PATH" _vkz
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd '|')
  if [[ "$got" != "$expected" ]]; then
    echo "FAIL: [$*] offers '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
}

offers 'c|l|t|x' vkz ''
offers 'c|l|t|x' vkz -q ''
offers '-0|-C|-L|-O|-T|-V|-f|-h|-k|-n|-q|-r|-v' vkz -
offers '-C|-O|-T|-V|-f|-h|-n|-q|-v' vkz x -
offers '-0|-T|-V|-h|-q|-v' vkz l a.vkz -
offers '-0|-L|-T|-V|-f|-h|-k|-q|-r|-v' vkz c arsip -
offers '--dereference|--files-from=|--force|--help|--keep|--name=|--no-sync|--null|--quiet|--recursive|--rm|--threads=|--verbose|--version' vkz c --
offers '-T|-V|-h|-q|-v' vkz t -
offers '--directory=|--force|--help|--new-folder|--no-sync|--quiet|--stdout|--threads=|--verbose|--version' vkz x --
offers '--verbose|--version' vkz --ver
offers 'B.VKZ|a.vkz|dua kata.vkz|hasil akhir|sub' vkz x ''
offers 'dua kata.vkz' vkz -q t d
offers 'dua kata.vkz' vkz t -T 2 d
offers 'hasil akhir|sub' vkz x -C ''
offers 'hasil akhir|sub' vkz x a.vkz -qC ''
offers 'hasil akhir|sub' vkz x --directory = ''
offers 'B.VKZ|a.vkz|dua kata.vkz|hasil akhir|sub' vkz x -C sub ''
offers 'B.VKZ|a.vkz|dua kata.vkz|hasil akhir|sub' vkz x --directory = sub ''
offers '' vkz x -T ''
offers 'B.VKZ|a.vkz|c.txt|dua kata.vkz|hasil akhir|sub' vkz c arsip ''
offers '' vkz c -- arsip -
offers '-Chasil akhir' vkz x a.vkz -Ch
offers '-qCsub' vkz x -qCs
offers '--directory=hasil akhir|--directory=sub' vkz x --directory=
offers '--files-from=c.txt' vkz c --files-from=c
offers 'c.txt' vkz c --files-from c
offers 'c.txt' vkz c --files-from = c
offers '' vkz c --name ''
offers 'B.VKZ|a.vkz|c.txt|dua kata.vkz|hasil akhir|sub' vkz c --name n arsip ''
offers 'nama dua|satu.txt' vkz x -O sub/isi.vkz ''
offers 'satu.txt' vkz x sub/isi.vkz --stdout s
((failures == 0)) && echo "completion of vkz: OK"
exit $((failures > 0))
