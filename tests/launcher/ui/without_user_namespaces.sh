#!/bin/sh
# Runs the launcher's screen test where no user namespace can be made (a
# bubblewrap sandbox that forbids them), as in root containers: the fixture
# must say that it relaxed the web-process sandbox, and the test must pass.
# A machine that cannot make that sandbox itself cannot run the test
# (cannot_run.sh: skipped, or failed in a CI run).
set -u
. "$(dirname "$0")/../../support/cannot_run.sh"
test_program=$1
output=$(mktemp)
trap 'rm -f "$output"' EXIT
jail="bwrap --dev-bind / / --unshare-user --uid 1000 --gid 1000 --disable-userns --die-with-parent --"
if ! $jail /bin/true; then
  cannot_run "no sandbox without user namespaces can be made here"
fi
$jail "$test_program" --gtest_filter='LauncherScreenTest.*' >"$output" 2>&1
code=$?
cat "$output"
if ! grep -q "the web-process sandbox is off" "$output"; then
  echo "the fixture did not relax the web-process sandbox"
  exit 1
fi
exit $code
