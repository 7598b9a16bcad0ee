#!/usr/bin/env bash
# run-trash-bench.sh - times Sorvek's move to the Trash and its deletion for good against
# `trash-put` and `trash-empty` (trash-cli) on the same kind of corpus, in one run, and checks
# the figures against the targets: the move at least 5x faster than trash-put, the deletion no
# slower than trash-empty. It also counts the system calls per item of Sorvek's move and
# deletion, in one more run under strace (not timed): checks made again for every item show
# there.
#
#   bench/run-trash-bench.sh [-n FILES] [-r ROUNDS] [-d WORKDIR] [-s]
#
#   -n FILES    small files per corpus (default 5000)
#   -r ROUNDS   interleaved rounds (default 5): each round times every tool once on a fresh
#               corpus, so load from elsewhere on the machine hits all alike; medians are shown
#   -d WORKDIR  where the private home goes (default: a new folder under $TMPDIR or /tmp); the
#               corpus and the Trash lie on its file system
#   -s          sync each corpus to disk before it is timed, as old files are: their blocks are
#               then allocated, and freeing them costs what the file system makes it cost (on a
#               disk mounted with discard, far more than the tools' own work)
#
# Every tool works in one private home (HOME, XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME),
# so the home Trash is $WORKDIR/home/.local/share/Trash, on the corpus's file system.
#   trash-put      trash-put FILE... (all files in one call)
#   trash-empty    trash-empty, with only those files in the Trash
#   sorvek         build/bench/trash_total: the model's cleanup run of one suggestion holding
#                  every file, its progress, receipt and tree update (move), then "Delete These
#                  Items for Good" from the receipt (delete); timed inside the process, from the
#                  confirmation to the end shown on screen, the scan before it left out; its
#                  system calls counted (every thread) over the same parts
set -euo pipefail
cd "$(dirname "$0")/.."

FILES=5000 ROUNDS=5 WORK="" SYNC=0
while getopts "n:r:d:sh" opt; do
    case $opt in
        n) FILES=$OPTARG ;;
        r) ROUNDS=$OPTARG ;;
        d) WORK=$OPTARG ;;
        s) SYNC=1 ;;
        *) awk 'NR > 1 && !/^#/ {exit} NR > 1 {sub(/^# ?/, ""); print}' "$0"; exit 2 ;;
    esac
done

# The tools it compares with are installed on first use.
scripts/setup bench

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target trash_total >/dev/null
DRIVER=$PWD/build/bench/trash_total

if [ -z "$WORK" ]; then
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/sorvek-trash-bench.XXXXXX")
    trap 'rm -rf "$WORK"' EXIT
fi
mkdir -p "$WORK/home"
export HOME=$WORK/home XDG_DATA_HOME=$WORK/home/.local/share XDG_CONFIG_HOME=$WORK/home/.config
export XDG_CACHE_HOME=$WORK/home/.cache
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"

python3 - "$ROUNDS" "$FILES" "$HOME" "$DRIVER" "$SYNC" <<'PYEOF'
import os, re, shutil, statistics, subprocess, sys, time
rounds, files, home, driver = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
sync = sys.argv[5] == "1"
trash = os.path.join(home, ".local/share/Trash")
corpus = os.path.join(home, "corpus")

def make_corpus():
    # Small files of a few hundred bytes, names and contents as a cache folder holds them.
    shutil.rmtree(corpus, ignore_errors=True)
    os.makedirs(corpus)
    for i in range(files):
        with open(os.path.join(corpus, "entry-%05d.cache" % i), "wb") as f:
            f.write(b"%d " % i * (20 + i % 40))
    if sync:
        os.sync()

def clear_trash():
    shutil.rmtree(trash, ignore_errors=True)

def in_trash():
    return len(os.listdir(os.path.join(trash, "files"))) if os.path.isdir(trash) else 0

def timed(cmd):
    start = time.perf_counter()
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start

times = {"trash-put": [], "trash-empty": [], "sorvek move": [], "sorvek delete": []}
updates = {"move": [], "delete": []}
for r in range(rounds + 1):  # the first round warms up
    clear_trash(); make_corpus()
    names = sorted(os.path.join(corpus, n) for n in os.listdir(corpus))
    put = timed(["trash-put", *names])
    assert in_trash() == files and not os.listdir(corpus), "trash-put left files behind"
    empty = timed(["trash-empty"])
    assert in_trash() == 0, "trash-empty left files behind"

    clear_trash(); make_corpus()
    out = subprocess.run([driver, corpus], check=True, capture_output=True, text=True).stdout
    figures = dict(re.findall(r"(\w+)=([0-9.]+)", out))
    assert int(figures["moved"]) == files and int(figures["deleted"]) == files, out
    assert in_trash() == 0 and not os.listdir(corpus), "the model left files behind"
    if r == 0:
        continue
    times["trash-put"].append(put)
    times["trash-empty"].append(empty)
    times["sorvek move"].append(float(figures["move_s"]))
    times["sorvek delete"].append(float(figures["delete_s"]))
    updates["move"].append(int(figures["move_progress_updates"]))
    updates["delete"].append(int(figures["delete_progress_updates"]))

# System calls of the model's move and deletion: one more run, traced, cut at the driver's marks.
clear_trash(); make_corpus()
trace = os.path.join(home, "strace.txt")
subprocess.run(["strace", "-f", "-qq", "-o", trace, driver, corpus], check=True,
               stdout=subprocess.DEVNULL)
calls = {"move": {}, "delete": {}}
part = None
with open(trace, errors="replace") as lines:
    for line in lines:
        marked = re.search(r'"/sorvek-bench/(move|delete)-(begin|end)"', line)
        if marked:
            part = marked.group(1) if marked.group(2) == "begin" else None
            continue
        call = re.match(r"\d+\s+(\w+)\(", line)  # a resumed call was counted where it began
        if part and call:
            calls[part][call.group(1)] = calls[part].get(call.group(1), 0) + 1
os.remove(trace)
clear_trash()

med = {k: statistics.median(v) for k, v in times.items()}
load = open("/proc/loadavg").read().split()[0]
print("\n# Move to the Trash and deletion for good: %d files%s, median of %d rounds "
      "(load average now %s)\n" % (files, ", synced first" if sync else "", rounds, load))
print("| tool | median s | min s | max s |")
print("|---|---:|---:|---:|")
for k, v in times.items():
    print("| %s | %.3f | %.3f | %.3f |" % (k, med[k], min(v), max(v)))
print("\nprogress updates that reached the screen: move %d, delete %d (at most)\n" % (
    max(updates["move"]), max(updates["delete"])))
for what, counted in calls.items():
    top = sorted(counted.items(), key=lambda kv: -kv[1])[:8]
    print("system calls per item, %s: %.1f (%s)" % (
        what, sum(counted.values()) / files,
        ", ".join("%s %.1f" % (name, n / files) for name, n in top)))
print()
def per_round(a, b): return statistics.median(x / y for x, y in zip(times[a], times[b]))
move_ratio = per_round("sorvek move", "trash-put")
delete_ratio = per_round("sorvek delete", "trash-empty")
checks = [
    ("move vs trash-put (at most 0.2x the time)", move_ratio <= 0.2,
     "%.2fx the time (medians %.3f s / %.3f s)" % (move_ratio, med["sorvek move"], med["trash-put"])),
    ("deletion vs trash-empty (at most 1x the time)", delete_ratio <= 1.0,
     "%.2fx the time (medians %.3f s / %.3f s)" % (delete_ratio, med["sorvek delete"],
                                                   med["trash-empty"])),
]
for name, ok, figure in checks:
    print("%-4s %-48s %s" % ("ok" if ok else "MISS", name, figure))
PYEOF
