#!/usr/bin/env bash
# Runs a program that opens a window on a virtual X screen and takes a screenshot of the screen
# once the program says its window shows its first frame.
#   scripts/window-screenshot.sh OUTPUT WIDTHxHEIGHT -- PROGRAM [ARGS...]
# OUTPUT gets the screen as raw 8-bit RGB (WIDTH * HEIGHT * 3 bytes). The program finds in its
# environment QUOBBLER_READY_FILE, to create when its frame is shown, and QUOBBLER_DONE_FILE,
# which appears when the screenshot is taken, so that it can close itself.
set -euo pipefail

if [[ $# -lt 4 || $3 != "--" ]]; then
    echo "usage: $0 OUTPUT WIDTHxHEIGHT -- PROGRAM [ARGS...]" >&2
    exit 2
fi
output=$1
size=$2
shift 3

work=$(mktemp -d)
export QUOBBLER_READY_FILE=$work/ready QUOBBLER_DONE_FILE=$work/done

# Xvfb picks a free display number itself and writes it to descriptor 3 once it listens: two
# screenshots taken at the same time never share a screen.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2> /dev/null || true; wait "$xvfb" 2> /dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb" 2> /dev/null || break
    sleep 0.1
done
display=$(head -n 1 "$work/display" 2> /dev/null || true)
if [[ -z $display ]]; then
    echo "the virtual X screen did not start" >&2
    cat "$work/xvfb.log" >&2 || true
    exit 1
fi
export DISPLAY=:$display

# The processor time a process has had, in whole seconds (0 once it is gone).
cpu_seconds() {
    local fields
    read -r -a fields < <(sed 's/^.*) //' "/proc/$1/stat" 2> /dev/null) || { echo 0; return; }
    echo $(( (fields[11] + fields[12]) / $(getconf CLK_TCK) ))
}

SDL_VIDEODRIVER=x11 "$@" > "$work/program.log" 2>&1 &
program=$!
# A sanitizer build takes its time to its first frame, and a busy machine stretches that several
# times over: the wait gives up only once the program has had a minute of processor time and a
# minute beyond the delay it was asked for has passed, or after ten minutes whatever it did.
delay=${QUOBBLER_READY_DELAY:-0}
delay=${delay%%.*}
started=$SECONDS
while [[ ! -e $QUOBBLER_READY_FILE ]] && kill -0 "$program" 2> /dev/null; do
    waited=$((SECONDS - started))
    (( waited >= 600 )) && break
    (( waited >= 60 + ${delay:-0} && $(cpu_seconds "$program") >= 60 )) && break
    sleep 0.1
done
status=1
if [[ -e $QUOBBLER_READY_FILE ]]; then
    import -window root -depth 8 "rgb:$output" && status=0
else
    echo "the program showed no frame" >&2
    cat "$work/program.log" >&2 || true
fi
touch "$QUOBBLER_DONE_FILE"
wait "$program" || true
exit $status
