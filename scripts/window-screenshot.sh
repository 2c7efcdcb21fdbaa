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
trap 'rm -rf "$work"' EXIT
export QUOBBLER_READY_FILE=$work/ready QUOBBLER_DONE_FILE=$work/done
export QUOBBLER_SCREENSHOT_OUTPUT=$output

xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
    SDL_VIDEODRIVER=x11 "$@" > "$QUOBBLER_READY_FILE.log" 2>&1 &
    program=$!
    for _ in $(seq 1 300); do
        [[ -e $QUOBBLER_READY_FILE ]] && break
        kill -0 "$program" 2> /dev/null || break
        sleep 0.1
    done
    status=1
    if [[ -e $QUOBBLER_READY_FILE ]]; then
        import -window root -depth 8 "rgb:$QUOBBLER_SCREENSHOT_OUTPUT" && status=0
    else
        echo "the program showed no frame" >&2
        cat "$QUOBBLER_READY_FILE.log" >&2 || true
    fi
    touch "$QUOBBLER_DONE_FILE"
    wait "$program" || true
    exit $status
' screenshot "$@"
