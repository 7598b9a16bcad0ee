#!/usr/bin/env bash
# run-quit-bench.sh - times a quit pressed while a preview loads, in the real program on a private
# X server, from the key (or SIGTERM) to the end of the process, and checks each run against the
# target: every quit over within 2 s. Two rows: a video's preview (the media framework starts)
# and a large PDF's (its first page takes seconds to draw).
#
#   bench/run-quit-bench.sh [-r RUNS] [-w SECONDS] [-s SECONDS] [-m ROWS] [-t] [-k] [-d WORKDIR]
#
#   -r RUNS     runs of each row (default 10); each starts the program afresh on the file's folder
#   -w SECONDS  video: from Space (the preview opens) to the quit (default 0.15: the load is under
#               way)
#   -s SECONDS  PDF: the quit comes at moments spread evenly from 0.05 s after Space to this
#               (default 2.5; the page alone takes about 2 s to draw on a quiet machine)
#   -m ROWS     video, pdf or both (default both)
#   -t          quit by SIGTERM instead of Ctrl+Q
#   -k          keep the media framework's list of plugins from the first run: without it, every
#               run starts as a user's first video preview does, with the framework scanning
#               its plugins (seconds on a loaded machine)
#   -d WORKDIR  where the files and the private homes go (default: a new folder under $TMPDIR or
#               /tmp): the video (20 s of 1280 x 720 H.264 at 8 Mbit/s, made with gst-launch-1.0)
#               and the PDF (9 MB: one page of some 140,000 filled triangles, written by python3)
#
# SORVEK_PROGRAM=PATH times another build of the program (default: build/src/sorvek).
# Each run: a private home (onboarding done), the program on the file's folder, Largest Files,
# a click on the file's row, Space, the wait, the quit. The window is the default 1180 x 780.
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS=10 WAIT=0.15 SPAN=2.5 ROWS=both TERM_SIGNAL=0 KEEP=0 WORK=""
while getopts "r:w:s:m:tkd:h" opt; do
    case $opt in
        r) RUNS=$OPTARG ;;
        w) WAIT=$OPTARG ;;
        s) SPAN=$OPTARG ;;
        m) ROWS=$OPTARG ;;
        t) TERM_SIGNAL=1 ;;
        k) KEEP=1 ;;
        d) WORK=$OPTARG ;;
        *) awk 'NR > 1 && !/^#/ {exit} NR > 1 {sub(/^# ?/, ""); print}' "$0"; exit 2 ;;
    esac
done
case $ROWS in video | pdf | both) ;; *) echo "run-quit-bench: -m takes video, pdf or both" >&2; exit 2 ;; esac

command -v xdotool >/dev/null || scripts/setup bench
for tool in Xvfb xdotool gst-launch-1.0 python3; do
    command -v "$tool" >/dev/null || { echo "run-quit-bench: $tool is missing (scripts/setup)" >&2; exit 2; }
done
PROGRAM=${SORVEK_PROGRAM:-$PWD/build/src/sorvek}
[ -x "$PROGRAM" ] || { echo "run-quit-bench: build the program first (build/src/sorvek)" >&2; exit 2; }
WORK=${WORK:-$(mktemp -d "${TMPDIR:-/tmp}/quit-bench.XXXXXX")}
mkdir -p "$WORK/video" "$WORK/pdf"
VIDEO=$WORK/video/clip.mp4
if [ "$ROWS" != pdf ] && [ ! -s "$VIDEO" ]; then
    gst-launch-1.0 -q videotestsrc num-buffers=600 pattern=snow ! \
        video/x-raw,width=1280,height=720,framerate=30/1 ! \
        x264enc bitrate=8000 pass=cbr speed-preset=ultrafast ! mp4mux ! filesink location="$VIDEO"
fi
PDF=$WORK/pdf/drawing.pdf
if [ "$ROWS" != video ] && [ ! -s "$PDF" ]; then
    # A drawing as a plan or a map is: nothing but paths in one uncompressed content stream, all
    # of it parsed and drawn for the page.
    python3 - "$PDF" <<'PY'
import random, sys
random.seed(7)
parts, size = [], 0
while size < 9_000_000:
    x, y = random.uniform(0, 600), random.uniform(0, 800)
    d = lambda: random.uniform(-40, 40)
    part = "%.1f %.1f m %.1f %.1f l %.1f %.1f l h %.2f %.2f %.2f rg f\n" % (
        x, y, x + d(), y + d(), x + d(), y + d(), random.random(), random.random(), random.random())
    parts.append(part)
    size += len(part)
content = "".join(parts).encode()
objects = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
           b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
           b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream"]
out, offsets = bytearray(b"%PDF-1.4\n"), []
for number, body in enumerate(objects, 1):
    offsets.append(len(out))
    out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
open(sys.argv[1], "wb").write(out)
PY
fi

DISPLAY_NUMBER=$((600 + $$ % 300))
export DISPLAY=:$DISPLAY_NUMBER
Xvfb "$DISPLAY" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null || true' EXIT
sleep 1.5

now() { date +%s.%N; }
seconds() { awk "BEGIN { printf \"%.2f\", $1 }"; }
HOW=$([ "$TERM_SIGNAL" = 1 ] && echo SIGTERM || echo Ctrl+Q)
MISSED=0

# row NAME FOLDER WAIT-OF-RUN: RUNS runs on FOLDER, the quit WAIT-OF-RUN(run) seconds after Space.
row() {
    local name=$1 folder=$2 wait_of=$3 times=() over=0 run
    for run in $(seq 1 "$RUNS"); do
        local home_dir=$WORK/home-$name-$run wait window="" app start took
        wait=$($wait_of "$run")
        rm -rf "$home_dir"
        if [ "$KEEP" != 1 ]; then rm -rf "$WORK/cache"; fi
        mkdir -p "$home_dir"/{config/Sorvek,data,state,run} "$WORK/cache"
        chmod 700 "$home_dir/run"
        echo '{"pref.hasCompletedOnboarding": true}' >"$home_dir/config/Sorvek/preferences.json"
        env -u QT_QPA_PLATFORM HOME="$home_dir" XDG_CONFIG_HOME="$home_dir/config" \
            XDG_DATA_HOME="$home_dir/data" XDG_STATE_HOME="$home_dir/state" \
            XDG_CACHE_HOME="$WORK/cache" XDG_RUNTIME_DIR="$home_dir/run" LC_ALL=en_US.UTF-8 \
            "$PROGRAM" "$folder" >"$home_dir/stderr.log" 2>&1 &
        app=$!
        for _ in $(seq 300); do
            window=$(xdotool search --onlyvisible --name '^Sorvek$' 2>/dev/null | head -1 || true)
            [ -n "$window" ] && break
            sleep 0.1
        done
        [ -n "$window" ] || { echo "$name run $run: no window"; kill "$app"; exit 1; }
        sleep 2 # the scan of one file is over
        xdotool mousemove --window "$window" 597 38 click 1 # Largest Files
        sleep 1
        xdotool mousemove --window "$window" 500 260 click 1 # the file's row
        sleep 0.5
        xdotool key space
        sleep "$wait"
        start=$(now)
        if [ "$TERM_SIGNAL" = 1 ]; then kill -TERM "$app"; else xdotool key ctrl+q; fi
        wait "$app" || true
        took=$(seconds "$(now) - $start")
        times+=("$took")
        if awk "BEGIN { exit !($took > 2) }"; then over=$((over + 1)); fi
        echo "$name run $run: quit $wait s after Space: $took s"
    done
    local sorted
    sorted=$(printf '%s\n' "${times[@]}" | sort -n)
    printf 'quit during a %s preview'"'"'s load (%s, %d runs): min %.2f s, median %.2f s, max %.2f s; target: every run within 2 s: %s\n' \
        "$name" "$HOW" "$RUNS" "$(echo "$sorted" | head -1)" \
        "$(echo "$sorted" | sed -n "$(((RUNS + 1) / 2))p")" "$(echo "$sorted" | tail -1)" \
        "$([ $over = 0 ] && echo met || echo "not met ($over over)")" >>"$WORK/summary"
    [ $over = 0 ] || MISSED=1
}

video_wait() { echo "$WAIT"; }
pdf_wait() { awk "BEGIN { printf \"%.2f\", 0.05 + ($1 - 1) * ($SPAN - 0.05) / ($RUNS > 1 ? $RUNS - 1 : 1) }"; }

: >"$WORK/summary"
if [ "$ROWS" != pdf ]; then row video "$WORK/video" video_wait; fi
if [ "$ROWS" != video ]; then row PDF "$WORK/pdf" pdf_wait; fi
cat "$WORK/summary"
[ $MISSED = 0 ]
