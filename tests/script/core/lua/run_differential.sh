#!/usr/bin/env bash
# Runs one script under the project's host and under the reference
# interpreter, each in its own empty temporary folder, and compares standard
# output and exit status. Error output is compared after its first word (the
# program name) is dropped from each line that starts with it.
# usage: run_differential.sh <orvix-lua> <reference lua> <script> [option for orvix-lua...]
# Options after the script go to orvix-lua alone (such as "-e" text that sets
# the collector running all the time), before the script name.
set -uo pipefail
. "$(dirname "$0")/../../../support/cannot_run.sh"
ours=$1 reference=$2 script=$3
shift 3
ours_options=("$@")

if ! command -v "$reference" >/dev/null 2>&1; then
  cannot_run "reference interpreter '$reference' not found (scripts/install-deps installs it)"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/ours" "$work/reference"
name=$(basename "$script")

# The script runs as a copy beside its outputs, under its bare name, so that
# messages carry the same short chunk name wherever the tree is checked out.
# Its sibling scripts come along, for scripts that compile the others.
run() {  # run <dir> <interpreter> [options...]
  local dir=$1 interpreter=$2
  shift 2
  cp "$(dirname "$script")"/*.lua "$dir/"
  cp "$script" "$dir/$name"
  (cd "$dir" && "$interpreter" "$@" "$name" one two >stdout 2>stderr; echo $? >status)
}
run "$work/ours" "$ours" ${ours_options[@]+"${ours_options[@]}"}
run "$work/reference" "$reference"

normalise() {  # drop the interpreter's name in front of its messages
  sed -E "s#^[^ :]*(orvix-lua|lua5\.1|lua):[ ]#lua: #" "$1"
}

failed=0
for part in status stdout; do
  if ! cmp -s "$work/ours/$part" "$work/reference/$part"; then
    echo "== $part differs (< orvix-lua, > reference)"
    diff "$work/ours/$part" "$work/reference/$part" | head -n 60
    failed=1
  fi
done
if ! diff -q <(normalise "$work/ours/stderr") <(normalise "$work/reference/stderr") >/dev/null; then
  echo "== stderr differs (< orvix-lua, > reference)"
  diff <(normalise "$work/ours/stderr") <(normalise "$work/reference/stderr") | head -n 60
  failed=1
fi
if [ $failed -eq 0 ]; then
  echo "same output ($(wc -l <"$work/ours/stdout") lines)"
fi
exit $failed
