#!/usr/bin/env bash
# README.md's sample output is what its first command prints today: the first `./quillbox find`
# line of the README is run with the built quillbox in the repository's root, and its output is
# compared with the lines under the same command in the README's console block.
# Usage: readme_sample_test.sh QUILLBOX ROOT
set -euo pipefail
quillbox=$1
root=$2
readme="$root/README.md"

command=$(grep -m1 '^\./quillbox find ' "$readme") || {
  echo "README.md has no ./quillbox find command"
  exit 1
}
sample=$(awk -v shown="\$ $command" '$0 == shown { on = 1; next } on && /^```/ { exit } on' "$readme")
if [ -z "$sample" ]; then
  echo "README.md shows no output of: $command"
  exit 1
fi
# The command's arguments as a shell reads them (the README quotes them for one).
eval "set -- ${command#./quillbox }"
actual=$(cd "$root" && "$quillbox" "$@")
if [ "$actual" != "$sample" ]; then
  echo "README.md's sample differs from what '$command' prints (< README, > now):"
  diff <(printf '%s\n' "$sample") <(printf '%s\n' "$actual") || true
  exit 1
fi
