#!/usr/bin/env bash
# Runs a test program of the sanitizer build. Now and then the leak checker's own stop-the-world
# thread dies while it looks for leaks ("Tracer caught signal"), after every test of the run has
# passed: that run said nothing about leaks either way, so the program runs again, up to twice,
# and the last answer stands. Any other failure stands at once.
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
checker_crashed() {
    grep -q "Tracer caught signal" "$log" && grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
        ! grep -q "^\[  FAILED  \]" "$log"
}
for attempt in 1 2 3; do
    "$@" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    if [[ $status -eq 0 || $attempt -eq 3 ]] || ! checker_crashed; then
        break
    fi
    echo "the leak checker itself crashed; running the program again" >&2
done
exit $status
