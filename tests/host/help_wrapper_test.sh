#!/usr/bin/env bash
# `./quillbox --help` answers before anything is built, with the text that the built quillbox
# prints: the wrapper is run from a copy of the repository that holds only it and the help text,
# so any attempt to install or build fails the test; help that cannot be written (a full disk) is
# an error. Usage: help_wrapper_test.sh QUILLBOX ROOT
set -euo pipefail
quillbox=$1
root=$2

bare=$(mktemp -d)
trap 'rm -rf "$bare"' EXIT
mkdir -p "$bare/host"
cp "$root/quillbox" "$bare/quillbox"
cp "$root/host/HelpText.txt" "$bare/host/HelpText.txt"

expected=$("$quillbox" --help)
for args in "--help" "-h" "help" "find --help" "find --folder x -h --bogus"; do
  # shellcheck disable=SC2086 # the words of each case are the arguments
  if ! actual=$(bash "$bare/quillbox" $args 2>&1); then
    echo "./quillbox $args failed without a build: $actual"
    exit 1
  fi
  if [ "$actual" != "$expected" ]; then
    echo "./quillbox $args does not print the help text of quillbox --help:"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
    exit 1
  fi
done

# Help that cannot be written is an error of quillbox's own, from the wrapper as from the binary.
expected_error="quillbox: error: cannot write the help text: No space left on device"
for command in "bash $bare/quillbox" "$quillbox"; do
  status=0
  # shellcheck disable=SC2086 # the words of each command are the program and its script
  actual=$($command --help 2>&1 >/dev/full) || status=$?
  if [ "$status" != 2 ] || [ "$actual" != "$expected_error" ]; then
    echo "$command --help > /dev/full exited $status with: $actual"
    exit 1
  fi
done
