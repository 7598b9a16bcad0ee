#!/usr/bin/env bash
# run-snapshot-bench.sh - times the scanner on backup snapshots (every file hard-linked into each
# snapshot) against `du -s` and `gdu`, warm cache, in one run of interleaved rounds.
#
#   bench/run-snapshot-bench.sh [-c CORPUS] [-n FILES] [-s SNAPSHOTS] [-r ROUNDS]
#
#   -c CORPUS     corpus folder (default /tmp/corpus-snapshots); made here when missing
#   -n FILES      files in one snapshot (default 20000)
#   -s SNAPSHOTS  snapshots, the first one written and the others made by `cp -al` (default 5)
#   -r ROUNDS     timed rounds (default 10): each round runs every tool once, so load from
#                 elsewhere on the machine hits all tools alike; medians are shown
#
# Tools timed: du -s, gdu -n -p -c, the scanner with 8 workers and with one. The scanner's total
# must be du's allocated total less the folders' own blocks (each file counted once).
set -euo pipefail
cd "$(dirname "$0")/.."

CORPUS=/tmp/corpus-snapshots FILES=20000 SNAPSHOTS=5 ROUNDS=10
while getopts "c:n:s:r:h" opt; do
    case $opt in
        c) CORPUS=$OPTARG ;;
        n) FILES=$OPTARG ;;
        s) SNAPSHOTS=$OPTARG ;;
        r) ROUNDS=$OPTARG ;;
        *) awk 'NR > 1 && !/^#/ {exit} NR > 1 {sub(/^# ?/, ""); print}' "$0"; exit 2 ;;
    esac
done

. bench/driver.sh
DRIVER=$(driver scan_total)

if [ ! -d "$CORPUS/snapshot-1" ]; then
    echo "== making $SNAPSHOTS snapshots of $FILES files in $CORPUS" >&2
    mkdir -p "$CORPUS"
    # One project-like folder: 40 top folders, 10 subfolders each, the files spread over them,
    # 1 to 16 KiB each, written in full. The same every time.
    python3 - "$CORPUS/snapshot-1" "$FILES" <<'PYEOF'
import os, random, sys
root, files = sys.argv[1], int(sys.argv[2])
rng = random.Random(20240601)
folders = [os.path.join(root, "pkg%02d" % a, "mod%d" % b) for a in range(40) for b in range(10)]
for folder in folders:
    os.makedirs(folder, exist_ok=True)
for i in range(files):
    path = os.path.join(folders[i % len(folders)], "file%05d.dat" % i)
    with open(path, "wb") as f:
        f.write(b"x" * rng.randint(1024, 16384))
PYEOF
    for i in $(seq 2 "$SNAPSHOTS"); do
        cp -al "$CORPUS/snapshot-1" "$CORPUS/snapshot-$i"
    done
fi

FOLDER_BYTES=$(find "$CORPUS" -type d -printf '%b\n' | awk '{s += $1} END {print s * 512}')
DU_TOTAL=$(du -s -B1 "$CORPUS" | cut -f1)
NAMES=$(find "$CORPUS" -type f | wc -l)

python3 - "$ROUNDS" "$CORPUS" "$DRIVER" "$DU_TOTAL" "$FOLDER_BYTES" "$NAMES" <<'PYEOF'
import statistics, subprocess, sys, time
rounds, corpus, driver = int(sys.argv[1]), sys.argv[2], sys.argv[3]
du_total, folder_bytes, names = int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
tools = {"du": ["du", "-s", corpus], "gdu": ["gdu", "-n", "-p", "-c", corpus],
         "sorvek-8": [driver, "--quiet", "-j", "8", corpus],
         "sorvek-1": [driver, "--quiet", "-j", "1", corpus]}
times = {k: [] for k in tools}
totals = {}
for r in range(rounds + 1):
    for name, cmd in tools.items():
        start = time.perf_counter()
        out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        if r > 0:  # the first round warms up
            times[name].append(time.perf_counter() - start)
        if name.startswith("sorvek"):
            totals.setdefault(name, set()).add(int(out.stdout.split()[-1]))
def per_round(a, b): return statistics.median(x / y for x, y in zip(times[a], times[b]))
load = open("/proc/loadavg").read().split()[0]
print("\n# Snapshots (%d names in %s), warm cache, %d interleaved rounds (load average now %s)\n"
      % (names, corpus, rounds, load))
print("| tool | median s | min s |")
print("|---|---:|---:|")
for name in tools:
    print("| %s | %.3f | %.3f |" % (name, statistics.median(times[name]), min(times[name])))
expected = du_total - folder_bytes
print()
checks = [
    ("8 workers vs du -s (at least 3x faster)", per_round("du", "sorvek-8") >= 3,
     "%.2fx (median of per-round ratios)" % per_round("du", "sorvek-8")),
    ("8 workers vs gdu (at least 2x faster)", per_round("gdu", "sorvek-8") >= 2,
     "%.2fx" % per_round("gdu", "sorvek-8")),
    ("8 workers vs one worker", True, "%.2fx faster" % per_round("sorvek-1", "sorvek-8")),
    ("one worker vs du -s", True, "%.2fx the time" % per_round("sorvek-1", "du")),
    ("total = du -s -B1 minus folders' blocks, the same on every run",
     all(t == {expected} for t in totals.values()),
     "%s = %d - %d" % (sorted(set().union(*totals.values())), du_total, folder_bytes)),
]
for name, ok, figure in checks:
    print("%-4s %-64s %s" % ("ok" if ok else "MISS", name, figure))
PYEOF
