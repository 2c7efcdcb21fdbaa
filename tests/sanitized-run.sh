#!/usr/bin/env bash
# Runs a test program of the sanitizer build. Now and then the leak checker's own stop-the-world
# thread dies while it looks for leaks at exit ("Tracer caught signal"), after every test of the
# run has passed: that run said nothing about leaks either way, so the program runs once more and
# its second answer stands. Any other failure stands at once.
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if [[ $status -ne 0 ]] && grep -q "^Tracer caught signal" "$log" &&
    grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
    ! grep -q "^\[  FAILED  \]" "$log"; then
    echo "the leak checker itself crashed at exit; running the program again" >&2
    "$@"
    status=$?
fi
exit $status
