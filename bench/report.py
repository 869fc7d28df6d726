#!/usr/bin/env python3
# Turns the measurements of one benchmark run into one markdown table with the machine, the date
# and the state of each speed and memory target. Entry point: main(); reads the JSON that
# run_rows.py and regex_bench wrote, prints the table and writes it to bench/RESULTS.md.
import argparse
import datetime
import json
import math
import os
import platform
import re
import subprocess
import sys

FINDERS = ["engine", "pcre2", "pcre2-jit", "std-regex"]


def first_line(argv):
    try:
        out = subprocess.run(argv, capture_output=True, text=True, check=False).stdout
        return out.splitlines()[0].strip() if out else "unknown"
    except OSError:
        return "unknown"


def source_version():
    """The commit that was measured, and whether the work tree had changes on top of it."""
    commit = first_line(["git", "rev-parse", "--short", "HEAD"])
    # The table's own file is left out: it is rewritten by every run.
    changes = subprocess.run(["git", "status", "--porcelain", "--untracked-files=no", "--", ".",
                              ":!bench/RESULTS.md"],
                             capture_output=True, text=True, check=False).stdout.strip()
    return f"commit {commit}" + (" with uncommitted changes" if changes else "")


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def geomean(values):
    values = [v for v in values if v and v > 0]
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else None


def seconds(tool):
    if "median" not in tool:
        return "error"
    text = f"{tool['median']:.3f} s"
    return text + " (1 run)" if len(tool.get("runs", [])) == 1 else text


def ratio(ours, peer):
    return ours / peer if ours is not None and peer else None


def ratio_text(value):
    return f"{value:.2f}x" if value is not None else "-"


def median_of(tool):
    return tool.get("median")


def only_cr_line_ends(path):
    with open(path, "rb") as f:
        data = f.read()
    return b"\r" in data and b"\n" not in data


def hits_text(row, corpus):
    ours, peer = row["quillbox"].get("hits"), row["rg"].get("hits")
    if ours is None:
        return f"- / {peer}"
    if row.get("per_file_equal"):
        return f"{ours} / {peer}, same per file"
    differing = row.get("files_differing", [])
    # rg splits lines at LF only, so in a file whose breaks are all CR its "^" sees one line.
    if differing and all(only_cr_line_ends(os.path.join(corpus, n)) for n in differing):
        return (f"{ours} / {peer}, same except in the {len(differing)} CR-only files "
                f"(rg sees no line breaks there)")
    shown = ", ".join(differing[:6]) + (" ..." if len(differing) > 6 else "")
    return f"{ours} / {peer}, DIFFER in {len(differing)} files: {shown}"


def process_rows(process, corpus):
    lines, regex_ratios = [], []
    for row in process["rows"]:
        qb, rg, grep = row["quillbox"], row["rg"], row["grep"]
        to_rg = ratio(median_of(qb), median_of(rg))
        to_grep = ratio(median_of(qb), median_of(grep))
        if row["group"] == "regex":
            regex_ratios.append(to_rg)
        label = row["label"].replace("|", "\\|")
        lines.append(f"| {label} | {seconds(qb)} | {seconds(rg)} | {ratio_text(to_rg)} | "
                     f"{seconds(grep)} | {ratio_text(to_grep)} | | | {hits_text(row, corpus)} |")
    return lines, regex_ratios


def benchmark_medians(entries):
    """Benchmark name to its median over repetitions (or its only run, without repetitions)."""
    medians = {}
    for entry in entries:
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") == "median":
                medians[entry["run_name"]] = entry
        else:
            medians.setdefault(entry.get("run_name", entry["name"]), entry)
    return medians


def throughput(benchmarks, finder, pattern):
    entry = benchmarks.get(f"find-all/{finder}/{pattern}")
    return entry["bytes_per_second"] / 1e6 if entry else None


def mbps_text(value):
    return f"{value:.0f} MB/s" if value is not None else "error"


def count_text(counts, pattern):
    full = {c["engine"]: c for c in counts["cases"] if c["pattern"] == pattern and
            c["subject"] == "full"}
    slice_ = {c["engine"]: c for c in counts["cases"] if c["pattern"] == pattern and
              c["subject"] == "slice"}
    if any(c["error"] for c in list(full.values()) + list(slice_.values())):
        return "error: " + "; ".join(f"{k}: {c['error']}" for k, c in
                                     list(full.items()) + list(slice_.items()) if c["error"])
    engine, others = full["engine"]["count"], [full["pcre2"]["count"], full["pcre2-jit"]["count"]]
    same = all(o == engine for o in others)
    same_slice = slice_["engine"]["count"] == slice_["std-regex"]["count"]
    text = f"{engine}" + (", = PCRE2" if same else f", PCRE2 {others[0]} DIFFER")
    if "engine-no-prefilters" in full:
        plain = full["engine-no-prefilters"]["count"]
        text += ", = no prefilters" if plain == engine else f", no prefilters {plain} DIFFER"
    text += f"; slice {slice_['engine']['count']}" + (
        ", = std::regex" if same_slice else f", std::regex {slice_['std-regex']['count']} DIFFER")
    return text


def inprocess_rows(benchmarks, counts, patterns):
    lines, per_finder = [], {f: [] for f in FINDERS}
    for name, pattern in patterns:
        values = {f: throughput(benchmarks, f, name) for f in FINDERS}
        for f in FINDERS:
            per_finder[f].append(values[f])
        # Throughput ratios: engine / peer, so above 1 means the engine is faster.
        ratios = [ratio(values["engine"], values[f]) for f in FINDERS[1:]]
        label = f"{name} {pattern}".replace("|", "\\|")
        plain = throughput(benchmarks, "engine-no-prefilters", name)
        if plain is not None:
            label += f" (prefilters off: {mbps_text(plain)})"
        lines.append(f"| {label} | {mbps_text(values['engine'])} | {mbps_text(values['pcre2'])} | "
                     f"{ratio_text(ratios[0])} | {mbps_text(values['pcre2-jit'])} | "
                     f"{ratio_text(ratios[1])} | {mbps_text(values['std-regex'])} | "
                     f"{ratio_text(ratios[2])} | {count_text(counts, name)} |")
    means = {f: geomean(v) for f, v in per_finder.items()}
    if all(len([v for v in per_finder[f] if v]) == len(patterns) for f in FINDERS):
        lines.append(f"| **geometric mean** | {mbps_text(means['engine'])} | "
                     f"{mbps_text(means['pcre2'])} | "
                     f"{ratio_text(ratio(means['engine'], means['pcre2']))} | "
                     f"{mbps_text(means['pcre2-jit'])} | "
                     f"{ratio_text(ratio(means['engine'], means['pcre2-jit']))} | "
                     f"{mbps_text(means['std-regex'])} | "
                     f"{ratio_text(ratio(means['engine'], means['std-regex']))} | |")
    return lines, means


def memory_rows(process):
    lines, ratios = [], {}
    for m in process["memory"]:
        size = m["file_bytes"]
        if "max_rss_kib" not in m:
            lines.append(f"| peak memory: {m['label']} | error | | | | | | | {m['error']} |")
            continue
        rss = m["max_rss_kib"] * 1024
        ratios[m["label"]] = rss / size
        lines.append(f"| peak memory: {m['label']} | {rss / 1e6:.1f} MB | file {size / 1e6:.1f} MB"
                     f" | {rss / size:.2f}x | | | | | |")
    return lines, ratios


def verdict(ok):
    return "met" if ok else "NOT met"


def targets(process, regex_ratios, means, memory_ratios):
    out = []

    def plain(group, peer):
        rows = [r for r in process["rows"] if r["group"] == group]
        to_rg = [ratio(median_of(r["quillbox"]), median_of(r["rg"])) for r in rows]
        to_grep = [ratio(median_of(r["quillbox"]), median_of(r["grep"])) for r in rows]
        worst = max((v for v in to_rg if v is not None), default=None)
        worst_grep = max((v for v in to_grep if v is not None), default=None)
        if worst is None:
            out.append(f"- {group}: no quillbox time (error)")
            return
        out.append(f"- {group}: quillbox at most 1.0x `{peer}`: worst row {worst:.2f}x, "
                   f"{verdict(worst <= 1.0)}; against `grep -rn`: worst {worst_grep:.2f}x")

    plain("plain", "rg -j1 -nF")
    plain("plain-i", "rg -j1 -niF")
    if means.get("engine") and means.get("pcre2") and means.get("std-regex"):
        to_pcre = means["engine"] / means["pcre2"]
        to_std = means["engine"] / means["std-regex"]
        out.append(f"- engine geometric-mean throughput at least 1.0x the PCRE2 interpreter: "
                   f"{to_pcre:.2f}x, {verdict(to_pcre >= 1.0)}; at least 20x std::regex: "
                   f"{to_std:.1f}x, {verdict(to_std >= 20.0)}")
    valid = [v for v in regex_ratios if v is not None]
    if valid and len(valid) == len(regex_ratios):
        g, worst = geomean(valid), max(valid)
        out.append(f"- `quillbox find --regex` at most 2.0x `rg -j1 -n` on the set: geometric mean "
                   f"{g:.2f}x, worst pattern {worst:.2f}x, {verdict(worst <= 2.0)}")
    for label, value in memory_ratios.items():
        if label.startswith("quillbox"):
            out.append(f"- peak memory of {label} on the 50 MB file at most 3x its size: "
                       f"{value:.2f}x, {verdict(value <= 3.0)}")
    return out


def read_patterns(path):
    with open(path) as f:
        return [tuple(line.rstrip("\n").split("\t", 1)) for line in f
                if line.strip() and not line.startswith("#")]


def corpus_summary(corpus):
    names = os.listdir(corpus)
    size = sum(os.path.getsize(os.path.join(corpus, n)) for n in names)
    return len(names), size


def build_report(args):
    with open(args.process) as f:
        process = json.load(f)
    benchmarks, counts = {}, {"cases": []}
    if args.inprocess and os.path.isfile(args.inprocess):
        with open(args.inprocess) as f:
            benchmarks = benchmark_medians(json.load(f)["benchmarks"])
        with open(args.counts) as f:
            counts = json.load(f)
    patterns = read_patterns(args.patterns)
    files, size = corpus_summary(args.corpus)
    runs = process["runs"]
    load = process.get("load_average")
    load_text = (f" The machine's 1-minute load average was {load[0]:.1f} before the whole-process "
                 f"rows and {load[1]:.1f} after them (other work shares the machine)."
                 if load else "")

    lines = [
        "# Benchmark results",
        "",
        f"Run {datetime.datetime.now().strftime('%Y-%m-%d %H:%M')} on {os.cpu_count()} cores "
        f"({cpu_model()}), {platform.system()} {platform.release()}; "
        f"{first_line(['rg', '--version'])}, {first_line(['grep', '--version'])}, "
        f"PCRE2 {first_line(['pcre2-config', '--version'])}, {first_line(['g++', '--version'])}.",
        f"Corpus: {files} files, {size / 1e6:.1f} MB (one of 50 MB), made by make_corpus.py. "
        f"Produced by `bench/run.sh` on {source_version()}.{load_text}",
        "",
        "Whole-process rows: wall time, median of "
        f"{runs} runs after a warm-up run, output read from a pipe; ratio = quillbox / peer, "
        "below 1 is faster. Hits: quillbox's hit lines / `rg --count-matches`. "
        "`quillbox find` runs with `--case-sensitive` except on the -i rows; the regex rows use "
        "`rg -j1 -n --no-ignore` and `grep -rnP`. "
        "In-process rows: find-all (Exec, then ExecNext until false) over the first "
        f"{counts.get('buffer_bytes', 0) / 2**20:.1f} MiB of the 50 MB file; ratio = engine / "
        "peer throughput, above 1 is faster; std::regex runs on the first "
        f"{counts.get('slice_bytes', 0) / 2**20:.1f} MiB only (it is too slow for the whole "
        "buffer) and its match count is compared with the engine's on that slice.",
        "",
        "| Measurement | Ours | Peer 1 | Ours vs 1 | Peer 2 | Ours vs 2 | Peer 3 | Ours vs 3 | "
        "Hits / matches |",
        "|---|---|---|---|---|---|---|---|---|",
        "| **Whole process (wall time)** | **quillbox find** | **rg -j1 -n** | | **grep -rn** | | "
        "| | **quillbox / rg** |",
    ]
    rows, regex_ratios = process_rows(process, args.corpus)
    lines += rows
    valid = [v for v in regex_ratios if v is not None]
    if valid:
        lines.append(f"| **regex set, geometric mean of ratios** | | | "
                     f"{ratio_text(geomean(valid))} | | | | | |")
    means = {}
    if benchmarks:
        lines.append("| **In process (find-all throughput)** | **TRegexEngine** | "
                     "**PCRE2 interpreter** | | **PCRE2 JIT** | | **std::regex (slice)** | | "
                     "**engine matches** |")
        rows, means = inprocess_rows(benchmarks, counts, patterns)
        lines += rows
    else:
        lines.append("| **In process** | not run (regex_bench missing) | | | | | | | |")
    lines.append("| **Peak memory (max RSS)** | | | **vs file size** | | | | | |")
    rows, memory_ratios = memory_rows(process)
    lines += rows
    lines += ["", "Targets:", ""]
    lines += targets(process, regex_ratios, means, memory_ratios)
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description="benchmark results table")
    parser.add_argument("--process", required=True)
    parser.add_argument("--inprocess")
    parser.add_argument("--counts")
    parser.add_argument("--patterns", required=True)
    parser.add_argument("--corpus", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    report = build_report(args)
    with open(args.out, "w") as f:
        f.write(report)
    sys.stdout.write(report)
    failed = len(re.findall(r"\| error(?::| \|)", report))
    if failed:
        print(f"report: {failed} measurements failed; they are marked 'error' in the table",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
