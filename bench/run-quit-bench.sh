#!/usr/bin/env bash
# run-quit-bench.sh - times a quit pressed while a video preview loads, in the real program on a
# private X server, from the key (or SIGTERM) to the end of the process, and checks each run
# against the target: every quit over within 2 s.
#
#   bench/run-quit-bench.sh [-r RUNS] [-w SECONDS] [-t] [-k] [-d WORKDIR]
#
#   -r RUNS     runs (default 10); each starts the program afresh on the video's folder
#   -w SECONDS  from Space (the preview opens) to the quit (default 0.15: the load is under way)
#   -t          quit by SIGTERM instead of Ctrl+Q
#   -k          keep the media framework's list of plugins from the first run: without it, every
#               run starts as a user's first video preview does, with the framework scanning
#               its plugins (seconds on a loaded machine)
#   -d WORKDIR  where the video (20 s of 1280 x 720 H.264 at 8 Mbit/s, made with gst-launch-1.0)
#               and the private homes go (default: a new folder under $TMPDIR or /tmp)
#
# SORVEK_PROGRAM=PATH times another build of the program (default: build/src/sorvek).
# Each run: a private home (onboarding done), the program on the video's folder, Largest Files,
# a click on the video's row, Space, the wait, the quit. The window is the default 1180 x 780.
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS=10 WAIT=0.15 TERM_SIGNAL=0 KEEP=0 WORK=""
while getopts "r:w:tkd:h" opt; do
    case $opt in
        r) RUNS=$OPTARG ;;
        w) WAIT=$OPTARG ;;
        t) TERM_SIGNAL=1 ;;
        k) KEEP=1 ;;
        d) WORK=$OPTARG ;;
        *) awk 'NR > 1 && !/^#/ {exit} NR > 1 {sub(/^# ?/, ""); print}' "$0"; exit 2 ;;
    esac
done

command -v xdotool >/dev/null || scripts/setup bench
for tool in Xvfb xdotool gst-launch-1.0; do
    command -v "$tool" >/dev/null || { echo "run-quit-bench: $tool is missing (scripts/setup)" >&2; exit 2; }
done
PROGRAM=${SORVEK_PROGRAM:-$PWD/build/src/sorvek}
[ -x "$PROGRAM" ] || { echo "run-quit-bench: build the program first (build/src/sorvek)" >&2; exit 2; }
WORK=${WORK:-$(mktemp -d "${TMPDIR:-/tmp}/quit-bench.XXXXXX")}
mkdir -p "$WORK/video"
VIDEO=$WORK/video/clip.mp4
if [ ! -s "$VIDEO" ]; then
    gst-launch-1.0 -q videotestsrc num-buffers=600 pattern=snow ! \
        video/x-raw,width=1280,height=720,framerate=30/1 ! \
        x264enc bitrate=8000 pass=cbr speed-preset=ultrafast ! mp4mux ! filesink location="$VIDEO"
fi

DISPLAY_NUMBER=$((600 + $$ % 300))
export DISPLAY=:$DISPLAY_NUMBER
Xvfb "$DISPLAY" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null || true' EXIT
sleep 1.5

now() { date +%s.%N; }
seconds() { awk "BEGIN { printf \"%.2f\", $1 }"; }
TIMES=() OVER=0
for run in $(seq 1 "$RUNS"); do
    HOME_DIR=$WORK/home$run
    rm -rf "$HOME_DIR"
    if [ "$KEEP" != 1 ]; then rm -rf "$WORK/cache"; fi
    mkdir -p "$HOME_DIR"/{config/Sorvek,data,state,run} "$WORK/cache"
    chmod 700 "$HOME_DIR/run"
    echo '{"pref.hasCompletedOnboarding": true}' >"$HOME_DIR/config/Sorvek/preferences.json"
    env -u QT_QPA_PLATFORM HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/config" \
        XDG_DATA_HOME="$HOME_DIR/data" XDG_STATE_HOME="$HOME_DIR/state" \
        XDG_CACHE_HOME="$WORK/cache" XDG_RUNTIME_DIR="$HOME_DIR/run" LC_ALL=en_US.UTF-8 \
        "$PROGRAM" "$WORK/video" >"$HOME_DIR/stderr.log" 2>&1 &
    APP=$!
    WINDOW=""
    for _ in $(seq 300); do
        WINDOW=$(xdotool search --onlyvisible --name '^Sorvek$' 2>/dev/null | head -1 || true)
        [ -n "$WINDOW" ] && break
        sleep 0.1
    done
    [ -n "$WINDOW" ] || { echo "run $run: no window"; kill "$APP"; exit 1; }
    sleep 2 # the scan of one file is over
    xdotool mousemove --window "$WINDOW" 597 38 click 1 # Largest Files
    sleep 1
    xdotool mousemove --window "$WINDOW" 500 260 click 1 # the video's row
    sleep 0.5
    xdotool key space
    sleep "$WAIT"
    START=$(now)
    if [ "$TERM_SIGNAL" = 1 ]; then kill -TERM "$APP"; else xdotool key ctrl+q; fi
    wait "$APP" || true
    TOOK=$(seconds "$(now) - $START")
    TIMES+=("$TOOK")
    if awk "BEGIN { exit !($TOOK > 2) }"; then OVER=$((OVER + 1)); fi
    echo "run $run: $TOOK s"
done
SORTED=$(printf '%s\n' "${TIMES[@]}" | sort -n)
printf 'quit during a video preview'"'"'s load (%s): min %.2f s, median %.2f s, max %.2f s; target: every run within 2 s: %s\n' \
    "$([ "$TERM_SIGNAL" = 1 ] && echo SIGTERM || echo Ctrl+Q)" \
    "$(echo "$SORTED" | head -1)" "$(echo "$SORTED" | sed -n "$(((RUNS + 1) / 2))p")" \
    "$(echo "$SORTED" | tail -1)" "$([ $OVER = 0 ] && echo met || echo "not met ($OVER over)")"
[ $OVER = 0 ]
