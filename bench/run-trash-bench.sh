#!/usr/bin/env bash
# run-trash-bench.sh - times Sorvek's move to the Trash and its deletion for good against
# `trash-put` and `trash-empty` (trash-cli) on the same kind of corpus, in one run, and checks
# the figures against the targets: the move at least 5x faster than trash-put, the deletion no
# slower than trash-empty. Two cases: small files of distinct names in one folder, and folders
# that all share one name (`__pycache__`, one in each of as many project folders), as a cleanup
# card offers them. For the shared name it also times Sorvek alone at 1,000 and 10,000 items,
# and 1,000 more into a Trash already holding 10,000 records of that name, to check that the
# time per item does not grow with how many share the name. It also counts the system calls per
# item of Sorvek's move and deletion, in one more run of each case under strace (not timed):
# checks made again for every item, and names tried again, show there.
#
#   bench/run-trash-bench.sh [-n ITEMS] [-r ROUNDS] [-d WORKDIR] [-s]
#
#   -n ITEMS    items per corpus compared with trash-cli (default 5000)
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
#   trash-put      trash-put ITEM... (all items in one call)
#   trash-empty    trash-empty, with only those items in the Trash
#   sorvek         build/bench/trash_total: the model's cleanup run of one suggestion holding
#                  every item, its progress, receipt and tree update (move), then "Delete These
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

. bench/driver.sh
DRIVER=$(driver trash_total)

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
SHARED = "__pycache__"
SMALL, LARGE, CROWD = 1000, 10000, 10000  # the shared name's growth: items, and records before

def make_files():
    # Small files of a few hundred bytes, names and contents as a cache folder holds them.
    shutil.rmtree(corpus, ignore_errors=True)
    os.makedirs(corpus)
    for i in range(files):
        with open(os.path.join(corpus, "entry-%05d.cache" % i), "wb") as f:
            f.write(b"%d " % i * (20 + i % 40))
    if sync:
        os.sync()

def make_projects(count):
    # A bytecode cache of one small file in each project folder, beside its source.
    shutil.rmtree(corpus, ignore_errors=True)
    os.makedirs(corpus)
    for i in range(count):
        project = os.path.join(corpus, "project-%05d" % i)
        os.makedirs(os.path.join(project, SHARED))
        with open(os.path.join(project, "main.py"), "wb") as f:
            f.write(b"print(%d)\n" % i)
        with open(os.path.join(project, SHARED, "main.cpython-311.pyc"), "wb") as f:
            f.write(b"%d " % i * (20 + i % 40))
    if sync:
        os.sync()
    return sorted(os.path.join(corpus, p, SHARED) for p in os.listdir(corpus))

def crowd_trash(count):
    # What earlier moves of the shared name left: NAME, NAME 2 ... NAME count, records and all.
    for folder in ("files", "info"):
        os.makedirs(os.path.join(trash, folder), exist_ok=True)
    for i in range(1, count + 1):
        name = SHARED if i == 1 else "%s %d" % (SHARED, i)
        os.makedirs(os.path.join(trash, "files", name, "x"))
        with open(os.path.join(trash, "info", name + ".trashinfo"), "w") as f:
            f.write("[Trash Info]\nPath=/earlier/%d/%s\nDeletionDate=2024-01-01T00:00:00\n"
                    % (i, SHARED))

def clear_trash():
    shutil.rmtree(trash, ignore_errors=True)

def in_trash():
    return len(os.listdir(os.path.join(trash, "files"))) if os.path.isdir(trash) else 0

def timed(cmd):
    start = time.perf_counter()
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start

def sorvek(args, items, left=0):
    out = subprocess.run([driver, *args, corpus], check=True, capture_output=True,
                         text=True).stdout
    figures = dict(re.findall(r"(\w+)=([0-9.]+)", out))
    assert int(figures["moved"]) == items and int(figures["deleted"]) == items, out
    assert in_trash() == left, "the model left items behind"
    return figures

CASES = ("files", "shared")
TITLES = {"files": "%d small files, distinct names" % files,
          "shared": "%d folders all named %s" % (files, SHARED)}
times = {c: {"trash-put": [], "trash-empty": [], "sorvek move": [], "sorvek delete": []}
         for c in CASES}
updates = {"move": [], "delete": []}
# Per item (microseconds) of Sorvek's move and deletion of the shared name.
GROWTH = [("%d" % SMALL, SMALL, 0), ("%d" % LARGE, LARGE, 0),
          ("%d into a Trash holding %d" % (SMALL, CROWD), SMALL, CROWD)]
per_item = {g: {"move": [], "delete": []} for g, _, _ in GROWTH}
for r in range(rounds + 1):  # the first round warms up
    for case in CASES:
        clear_trash()
        if case == "shared":
            names = make_projects(files)
        else:
            make_files()
            names = sorted(os.path.join(corpus, n) for n in os.listdir(corpus))
        put = timed(["trash-put", *names])
        assert in_trash() == files and not any(map(os.path.lexists, names)), \
            "trash-put left items behind"
        empty = timed(["trash-empty"])
        assert in_trash() == 0, "trash-empty left items behind"

        clear_trash()
        if case == "shared":
            make_projects(files)
            figures = sorvek(["--named", SHARED], files)
        else:
            make_files()
            figures = sorvek([], files)
            assert not os.listdir(corpus), "the model left files behind"
        if r == 0:
            continue
        times[case]["trash-put"].append(put)
        times[case]["trash-empty"].append(empty)
        times[case]["sorvek move"].append(float(figures["move_s"]))
        times[case]["sorvek delete"].append(float(figures["delete_s"]))
        updates["move"].append(int(figures["move_progress_updates"]))
        updates["delete"].append(int(figures["delete_progress_updates"]))
    for g, count, crowd in GROWTH:
        clear_trash()
        make_projects(count)
        if crowd:
            crowd_trash(crowd)
        figures = sorvek(["--named", SHARED], count, crowd)
        if r == 0:
            continue
        per_item[g]["move"].append(float(figures["move_s"]) / count * 1e6)
        per_item[g]["delete"].append(float(figures["delete_s"]) / count * 1e6)

# System calls of the model's move and deletion: one more run of each case, traced, cut at the
# driver's marks. A name tried and found taken shows as an exclusive creation that failed.
def traced(args, items, crowd):
    clear_trash()
    if args:
        make_projects(items)
    else:
        make_files()
    if crowd:
        crowd_trash(crowd)
    trace = os.path.join(home, "strace.txt")
    subprocess.run(["strace", "-f", "-qq", "-o", trace, driver, *args, corpus], check=True,
                   stdout=subprocess.DEVNULL)
    calls = {"move": {}, "delete": {}}
    taken = {"move": 0, "delete": 0}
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
                if call.group(1) == "openat" and "O_EXCL" in line and "= -1 EEXIST" in line:
                    taken[part] += 1
    os.remove(trace)
    clear_trash()
    return calls, taken

TRACED = [(TITLES["files"], [], files, 0), (TITLES["shared"], ["--named", SHARED], files, 0),
          ("%d folders named %s into a Trash holding %d" % (SMALL, SHARED, CROWD),
           ["--named", SHARED], SMALL, CROWD)]
traces = [(title, items) + traced(args, items, crowd) for title, args, items, crowd in TRACED]

med = {c: {k: statistics.median(v) for k, v in times[c].items()} for c in CASES}
load = open("/proc/loadavg").read().split()[0]
print("\n# Move to the Trash and deletion for good%s, median of %d rounds (load average now %s)\n"
      % (", synced first" if sync else "", rounds, load))
print("| case | tool | median s | min s | max s |")
print("|---|---|---:|---:|---:|")
for c in CASES:
    for k, v in times[c].items():
        print("| %s | %s | %.3f | %.3f | %.3f |" % (TITLES[c], k, med[c][k], min(v), max(v)))
print("\n| folders all named %s | move µs per item (median, min–max) | delete µs per item |"
      % SHARED)
print("|---|---:|---:|")
for g, _, _ in GROWTH:
    cells = ["%.0f (%.0f–%.0f)" % (statistics.median(v), min(v), max(v))
             for v in (per_item[g]["move"], per_item[g]["delete"])]
    print("| %s | %s | %s |" % (g, cells[0], cells[1]))
print("\nprogress updates that reached the screen: move %d, delete %d (at most)\n" % (
    max(updates["move"]), max(updates["delete"])))
for title, items, calls, taken in traces:
    for what, counted in calls.items():
        top = sorted(counted.items(), key=lambda kv: -kv[1])[:8]
        print("system calls per item, %s, %s: %.1f (%s); failed exclusive opens %.2f" % (
            title, what, sum(counted.values()) / items,
            ", ".join("%s %.1f" % (name, n / items) for name, n in top), taken[what] / items))
print()
def per_round(c, a, b): return statistics.median(x / y for x, y in zip(times[c][a], times[c][b]))
def growth(g, what):
    return (statistics.median(per_item[g][what]) /
            statistics.median(per_item[GROWTH[0][0]][what]))
checks = []
for c in CASES:
    move_ratio = per_round(c, "sorvek move", "trash-put")
    delete_ratio = per_round(c, "sorvek delete", "trash-empty")
    checks += [
        ("%s: move vs trash-put (at most 0.2x the time)" % c, move_ratio <= 0.2,
         "%.2fx the time (medians %.3f s / %.3f s)" % (move_ratio, med[c]["sorvek move"],
                                                       med[c]["trash-put"])),
        ("%s: deletion vs trash-empty (at most 1x the time)" % c, delete_ratio <= 1.0,
         "%.2fx the time (medians %.3f s / %.3f s)" % (delete_ratio, med[c]["sorvek delete"],
                                                       med[c]["trash-empty"])),
    ]
for g, label in ((GROWTH[1][0], "at %d" % LARGE), (GROWTH[2][0], "into the crowded Trash")):
    for what in ("move", "delete"):
        ratio = growth(g, what)
        checks.append(("shared: %s per item %s vs at %d (at most 1.5x)" % (what, label, SMALL),
                       ratio <= 1.5, "%.2fx" % ratio))
for label, (title, items, calls, taken) in zip(("shared", "shared, crowded"), traces[1:]):
    checks.append(("%s: failed exclusive opens per item moved (at most 5)" % label,
                   taken["move"] / items <= 5, "%.2f" % (taken["move"] / items)))
for name, ok, figure in checks:
    print("%-4s %-62s %s" % ("ok" if ok else "MISS", name, figure))
PYEOF
