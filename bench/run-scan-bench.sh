#!/usr/bin/env bash
# run-scan-bench.sh - times Sorvek's scanner against `du -s` and `gdu` on the same corpus, warm
# cache, in one run, and checks the figures against the scanner's targets.
#
#   bench/run-scan-bench.sh [-c CORPUS] [-n FILES] [-r RUNS] [-w WARMUP] [-o OUTDIR]
#
#   -c CORPUS   corpus folder (default /tmp/corpus-1m); made with make-corpus.sh when missing
#   -n FILES    files in a corpus made here (default 1000000)
#   -r RUNS     timed runs per tool (default 10)
#   -w WARMUP   warm-up runs per tool (default 3)
#   -o OUTDIR   where the results go (default build/bench-results)
#   -i ROUNDS   interleaved rounds (default 5): each round runs every tool once, so load from
#               elsewhere on the machine hits all tools alike; the median per-round ratio is shown
#
# The corpus generator and the side-by-side timing are the project's own, in bench/corpus/
# (make-corpus.sh, run-baseline.sh; see bench/corpus/README.md).
#
# Tools timed: du -s, gdu -n -p -c, the scanner with the machine's cores (bulk reading), with
# one worker, and with the fallback listing. Then a few cancelled scans for the cancel latency.
set -euo pipefail
cd "$(dirname "$0")/.."

CORPUS=/tmp/corpus-1m FILES=1000000 RUNS=10 WARMUP=3 OUT=build/bench-results ROUNDS=5
while getopts "c:n:r:w:o:i:h" opt; do
    case $opt in
        c) CORPUS=$OPTARG ;;
        n) FILES=$OPTARG ;;
        r) RUNS=$OPTARG ;;
        w) WARMUP=$OPTARG ;;
        o) OUT=$OPTARG ;;
        i) ROUNDS=$OPTARG ;;
        *) awk 'NR > 1 && !/^#/ {exit} NR > 1 {sub(/^# ?/, ""); print}' "$0"; exit 2 ;;
    esac
done

TOOLS=bench/corpus
. bench/driver.sh
DRIVER=$(driver scan_total)

if [ ! -d "$CORPUS" ] || [ -z "$(ls -A "$CORPUS" 2>/dev/null)" ]; then
    echo "== making the corpus in $CORPUS ($FILES files)" >&2
    "$TOOLS/make-corpus.sh" "$CORPUS" "$FILES" >&2
fi

mkdir -p "$OUT"
"$TOOLS/run-baseline.sh" -r "$RUNS" -w "$WARMUP" -o "$OUT" -s du,gdu,sorvek,sorvek-1,sorvek-fallback \
    -t "sorvek=$DRIVER --quiet {dir}" \
    -t "sorvek-1=$DRIVER --quiet -j 1 {dir}" \
    -t "sorvek-fallback=$DRIVER --quiet --fallback {dir}" \
    "$CORPUS" >/dev/null

# Cancellation: cancel scans at several points of the walk; the slowest return counts.
CANCEL=""
for ms in 20 60 120 200 300; do
    line=$("$DRIVER" --cancel-after "$ms" "$CORPUS" || true)
    CANCEL+="$line"$'\n'
done

# What the scanner must report: du's allocated total less the folders' own blocks, less the
# symbolic links' own blocks (links are left out of the tree, not followed).
FOLDER_BYTES=$(find "$CORPUS" -type d -printf '%b\n' 2>/dev/null | awk '{s += $1} END {print s * 512}')
LINK_BYTES=$(find "$CORPUS" -type l -printf '%b\n' 2>/dev/null | awk '{s += $1} END {print s * 512}')

# Interleaved rounds: du, gdu, the scanner with all cores and with one worker, in turn.
INTERLEAVED=$(python3 - "$ROUNDS" "$CORPUS" "$DRIVER" <<'PYEOF'
import statistics, subprocess, sys, time
rounds, corpus, driver = int(sys.argv[1]), sys.argv[2], sys.argv[3]
tools = {"du": ["du", "-s", corpus], "gdu": ["gdu", "-n", "-p", "-c", corpus],
         "sorvek": [driver, "--quiet", corpus], "sorvek-1": [driver, "--quiet", "-j", "1", corpus]}
times = {k: [] for k in tools}
for r in range(rounds + 1):
    for name, cmd in tools.items():
        start = time.perf_counter()
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if r > 0:  # the first round warms up
            times[name].append(time.perf_counter() - start)
def per_round(a, b): return statistics.median(x / y for x, y in zip(times[a], times[b]))
print("%.2f %.2f %.2f" % (per_round("du", "sorvek"), per_round("gdu", "sorvek"),
                          per_round("sorvek-1", "du")))
PYEOF
)

python3 - "$OUT/results.tsv" "$FOLDER_BYTES" "$LINK_BYTES" "$CANCEL" "$INTERLEAVED" "$ROUNDS" <<'PYEOF'
import csv, re, sys
rows = {r["tool"]: r for r in csv.DictReader(open(sys.argv[1]), delimiter="\t")}
folder_bytes, link_bytes, cancel = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
inter_du, inter_gdu, inter_one = (float(x) for x in sys.argv[5].split())
rounds = sys.argv[6]
def mean(tool): return float(rows[tool]["mean_s"])
def fastest(tool): return float(rows[tool]["min_s"])
def rss(tool): return int(rows[tool]["peak_rss_kib"]) / 1024
def total(tool): return int(rows[tool]["total_bytes"])
checks = []
def check(name, ok, figure):
    checks.append((name, ok, figure))

load = open("/proc/loadavg").read().split()[0]
print("\n# Scanner against du and gdu, warm cache, %s runs each (%s; load average now %s)\n" % (
    rows["du"]["runs"], rows["du"]["corpus"], load))
print("| tool | mean s | min s | peak RSS MiB | total bytes |")
print("|---|---:|---:|---:|---:|")
for tool in ("du", "gdu", "sorvek", "sorvek-1", "sorvek-fallback"):
    r = rows[tool]
    print("| %s | %.3f | %.3f | %.1f | %s |" % (tool, float(r["mean_s"]), float(r["min_s"]),
                                              rss(tool), r["total_bytes"]))
print()
# Means decide; the ratio of the fastest runs is shown too, as it suffers less from other load.
def ratio(a, b): return "%.2fx (fastest runs %.2fx)" % (mean(a) / mean(b), fastest(a) / fastest(b))
check("all cores vs du -s (at least 5x faster)", mean("du") / mean("sorvek") >= 5,
      ratio("du", "sorvek"))
check("all cores vs gdu (at least 2x faster)", mean("gdu") / mean("sorvek") >= 2,
      ratio("gdu", "sorvek"))
check("one worker vs du -s (at most 1.2x the time)", mean("sorvek-1") / mean("du") <= 1.2,
      ratio("sorvek-1", "du") + " the time")
check("fallback listing vs du -s", True, ratio("du", "sorvek-fallback"))
peak = max(rss("sorvek"), rss("sorvek-1"), rss("sorvek-fallback"))
check("peak memory (at most 150 MB)", peak * 1048576 <= 150e6, "%.1f MiB (gdu %.1f MiB)" % (peak, rss("gdu")))
expected = total("du") - folder_bytes
check("total = du -s -B1 minus folders' blocks (and links' own blocks)",
      all(total(t) == expected - link_bytes for t in ("sorvek", "sorvek-1", "sorvek-fallback")),
      "%d = %d - %d - %d" % (total("sorvek"), total("du"), folder_bytes, link_bytes))
latencies = [float(m) for m in re.findall(r"returned ([0-9.]+) ms after", cancel)]
finished = cancel.count("scan finished first")
check("cancel returns within 100 ms", bool(latencies) and max(latencies) <= 100,
      "worst %.1f ms over %d cancels%s" % (max(latencies) if latencies else -1, len(latencies),
                                           ", %d finished first" % finished if finished else ""))
print("Interleaved, median of %s rounds: %.2fx faster than du -s, %.2fx faster than gdu; "
      "one worker takes %.2fx du's time\n" % (rounds, inter_du, inter_gdu, inter_one))
for name, ok, figure in checks:
    print("%-4s %-64s %s" % ("ok" if ok else "MISS", name, figure))
PYEOF
echo >&2
echo "full table: $OUT/results.md" >&2
