#!/usr/bin/env python3
# Whole-process rows of the benchmark: times `quillbox find`, `rg -j1` and `grep -r` on the corpus
# (median of N runs, output drained from a pipe), counts their hits, and measures the peak memory
# of `quillbox find` on the 50 MB file. Entry point: main(); writes JSON for report.py.
import argparse
import json
import os
import selectors
import statistics
import subprocess
import sys
import tempfile
import time

RARE_PHRASE = "SIGQUIT_WATCHDOG"
RARE_FOLDED_PHRASE = "watchdog_timeout"
COMMON_PHRASE = "length"
MEMORY_REGEX = "[A-Z][a-z]+Error\\d*"
GNU_TIME = "/usr/bin/time"


class CommandFailed(Exception):
    pass


def read_patterns(path):
    patterns = []
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            name, pattern = line.split("\t", 1)
            patterns.append((name, pattern))
    return patterns


def run_once(argv, time_limit, keep_output):
    """Runs argv with stdout on a pipe that is drained here; returns wall seconds, max RSS in
    KiB, the output (when kept) and the number of output lines."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    chunks, lines, errors = [], 0, []
    selector = selectors.DefaultSelector()
    selector.register(proc.stdout, selectors.EVENT_READ)
    selector.register(proc.stderr, selectors.EVENT_READ)
    open_streams = 2
    while open_streams:
        remaining = start + time_limit - time.perf_counter()
        if remaining <= 0:
            proc.kill()
            proc.wait()
            raise TimeoutError(f"over {time_limit:.0f} s: {' '.join(argv)}")
        for key, _ in selector.select(timeout=remaining):
            data = os.read(key.fileobj.fileno(), 1 << 20)
            if not data:
                selector.unregister(key.fileobj)
                open_streams -= 1
            elif key.fileobj is proc.stdout:
                lines += data.count(b"\n")
                if keep_output:
                    chunks.append(data)
            else:
                errors.append(data)
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    proc.stdout.close()
    proc.stderr.close()
    # grep and rg exit with 1 when nothing matched; that is a result, not a failure.
    if proc.returncode not in (0, 1):
        message = b"".join(errors).decode(errors="replace").strip()
        raise CommandFailed(f"exit {proc.returncode}: {' '.join(argv)}\n{message}")
    return elapsed, usage.ru_maxrss, b"".join(chunks), lines


def time_command(argv, args):
    """A warm-up run whose output is kept, then `args.runs` timed runs. A command whose warm-up
    run takes longer than args.slow_run seconds is reported with that one time, so that the
    whole benchmark stays bounded; one that fails or exceeds args.time_limit gets an error."""
    try:
        first, _, output, lines = run_once(argv, args.time_limit, keep_output=True)
        if first > args.slow_run:
            return {"argv": argv, "median": first, "runs": [first], "output": output,
                    "lines": lines, "note": "warm-up run only (slow)"}
        times = [run_once(argv, args.time_limit, keep_output=False)[0] for _ in range(args.runs)]
    except (TimeoutError, CommandFailed) as e:
        return {"argv": argv, "error": str(e), "output": b"", "lines": 0}
    return {"argv": argv, "median": statistics.median(times), "runs": times, "output": output,
            "lines": lines}


def quillbox_file_counts(output):
    """Hits per file name from `FILE:LINE:COLUMN:TEXT` lines (corpus names hold no colon)."""
    counts = {}
    for line in output.splitlines():
        name = line.split(b":", 1)[0].decode()
        base = name.replace("\\", "/").rsplit("/", 1)[-1]
        counts[base] = counts.get(base, 0) + 1
    return counts


def rg_file_counts(rg_flags, pattern, corpus):
    """Matches per file name from `rg --count-matches`, untimed."""
    argv = ["rg", "-j1", "--no-ignore", "--count-matches", *rg_flags, "--", pattern, corpus]
    _, _, output, _ = run_once(argv, 600, keep_output=True)
    counts = {}
    for line in output.splitlines():
        name, count = line.rsplit(b":", 1)
        counts[name.decode().rsplit("/", 1)[-1]] = int(count)
    return counts


def measure_row(row, args):
    corpus = args.corpus
    qb = [args.quillbox, "find", "--folder", corpus, *row["quillbox_flags"], "--", row["pattern"]]
    rg = ["rg", "-j1", "-n", "--no-ignore", *row["rg_flags"], "--", row["pattern"], corpus]
    grep = ["grep", "-rn", *row["grep_flags"], "--", row["pattern"], corpus]
    result = {key: row[key] for key in ("group", "name", "pattern", "label")}
    for tool, argv in (("quillbox", qb), ("rg", rg), ("grep", grep)):
        measured = time_command(argv, args)
        output = measured.pop("output")
        if tool == "quillbox" and "error" not in measured:
            measured["file_counts"] = quillbox_file_counts(output)
        result[tool] = measured
        shown = f"{measured['median']:.3f} s" if "median" in measured else measured["error"]
        print(f"  {row['label']:<44} {tool:<8} {shown}", flush=True)
        if "error" in measured:
            print(f"run_rows: {tool} failed on {row['label']}: {measured['error']}",
                  file=sys.stderr)
    rg_counts = rg_file_counts(row["rg_flags"], row["pattern"], corpus)
    result["rg"]["hits"] = sum(rg_counts.values())
    qb_counts = result["quillbox"].pop("file_counts", None)
    if qb_counts is not None:
        result["quillbox"]["hits"] = sum(qb_counts.values())
        result["per_file_equal"] = qb_counts == rg_counts
        result["files_differing"] = sorted(
            name for name in set(qb_counts) | set(rg_counts)
            if qb_counts.get(name, 0) != rg_counts.get(name, 0))
    return result


def plain_rows():
    rows = []
    for name, phrase, folded in (("rare", RARE_PHRASE, False), ("common", COMMON_PHRASE, False),
                                 ("rare", RARE_FOLDED_PHRASE, True),
                                 ("common", COMMON_PHRASE, True)):
        rows.append({
            "group": "plain-i" if folded else "plain",
            "name": name,
            "pattern": phrase,
            "label": f"plain{' -i' if folded else ''} {name} \"{phrase}\"",
            "quillbox_flags": [] if folded else ["--case-sensitive"],
            "rg_flags": ["-iF"] if folded else ["-F"],
            "grep_flags": ["-iF"] if folded else ["-F"],
        })
    return rows


def regex_rows(patterns):
    return [{
        "group": "regex",
        "name": name,
        "pattern": pattern,
        "label": f"regex {name} {pattern}",
        "quillbox_flags": ["--regex", "--case-sensitive"],
        "rg_flags": [],
        "grep_flags": ["-P"],
    } for name, pattern in patterns]


def max_rss_kib(argv, time_limit):
    """Max RSS of argv, measured by GNU time: a child forked from this interpreter would count
    the interpreter's pages, which ru_maxrss keeps across exec."""
    with tempfile.NamedTemporaryFile("r", suffix=".rss") as report:
        run_once([GNU_TIME, "-f", "%M", "-o", report.name, *argv], time_limit, keep_output=False)
        return int(report.read().split()[-1])


def peak_memory(args):
    """Max RSS on the big file alone (highest of 3 runs), for a plain and a regex search."""
    big = os.path.join(args.corpus, args.big_file)
    size = os.path.getsize(big)
    cases = [
        ("quillbox find, plain", [args.quillbox, "find", "--folder", args.corpus, "--file-type",
                                  args.big_file, "--case-sensitive", "--", COMMON_PHRASE]),
        ("quillbox find --regex", [args.quillbox, "find", "--folder", args.corpus, "--file-type",
                                   args.big_file, "--regex", "--case-sensitive", "--",
                                   MEMORY_REGEX]),
        ("rg -j1 -nF (for comparison)", ["rg", "-j1", "-n", "--no-ignore", "-F", "--",
                                         COMMON_PHRASE, big]),
    ]
    results = []
    for label, argv in cases:
        try:
            rss = max(max_rss_kib(argv, args.time_limit) for _ in range(3))
            results.append({"label": label, "argv": argv, "max_rss_kib": rss, "file_bytes": size})
        except (TimeoutError, CommandFailed) as e:
            results.append({"label": label, "argv": argv, "error": str(e), "file_bytes": size})
        print(f"  peak memory {label}: {results[-1].get('max_rss_kib', 'error')} KiB", flush=True)
    return results


def main():
    parser = argparse.ArgumentParser(description="whole-process benchmark rows")
    parser.add_argument("--quillbox", required=True)
    parser.add_argument("--corpus", required=True)
    parser.add_argument("--big-file", required=True)
    parser.add_argument("--patterns", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--time-limit", type=float, default=60.0,
                        help="seconds one run may take; a slower command is not repeated")
    parser.add_argument("--slow-run", type=float, default=10.0,
                        help="seconds after which a command's warm-up run is its only run")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    if args.runs < 5:
        print("run_rows: note: fewer than 5 runs per row", file=sys.stderr)
    rows = plain_rows() + regex_rows(read_patterns(args.patterns))
    load_before = os.getloadavg()[0]
    try:
        measured = [measure_row(row, args) for row in rows]
        memory = peak_memory(args)
    except CommandFailed as e:
        print(f"run_rows: {e}", file=sys.stderr)
        return 1
    with open(args.out, "w") as f:
        json.dump({"runs": args.runs, "rows": measured, "memory": memory,
                   "load_average": [load_before, os.getloadavg()[0]]}, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
