#!/usr/bin/env bash
# What the completion of vkz offers, word by word, in a folder of a few files.
# Usage: completion_test.sh COMPLETION_FILE
set -uo pipefail  # as in an interactive shell: compgen fails when it finds nothing
source "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir 'hasil akhir' sub
touch a.vkz B.VKZ c.txt 'dua kata.vkz'

failures=0
offers() {  # expected offers, sorted and joined with '|'; then the words, the last being completed
  local expected=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  _vkz
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd '|')
  if [[ "$got" != "$expected" ]]; then
    echo "FAIL: [$*] offers '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
}

offers 'c|l|t|x' vkz ''
offers '--help|-C|-q' vkz -
offers '--help|-C|-q' vkz x -
offers '--help|-q' vkz l -
offers 'B.VKZ|a.vkz|dua kata.vkz|hasil akhir|sub' vkz x ''
offers 'dua kata.vkz' vkz -q t d
offers 'hasil akhir|sub' vkz x -C ''
offers 'B.VKZ|a.vkz|dua kata.vkz|hasil akhir|sub' vkz x -C sub ''
offers 'B.VKZ|a.vkz|c.txt|dua kata.vkz|hasil akhir|sub' vkz c arsip ''
offers '' vkz c arsip -
((failures == 0)) && echo "completion of vkz: OK"
exit $((failures > 0))
