#!/usr/bin/env python3
# Turns the measurements of one benchmark run into one markdown table with the machine, the date
# and the state of each speed and memory target, and the typed regex set's tables
# (typed_section.py). Entry point: main(); reads the JSON that run_rows.py and regex_bench wrote,
# prints the table and writes it to bench/RESULTS.md.
import argparse
import datetime
import json
import math
import os
import platform
import re
import subprocess
import sys

import typed_section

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


def tool_of(row, name):
    return next((t for t in row["tools"] if t["tool"] == name), {})


def hits_text(row, corpus):
    ours, peer = tool_of(row, "quillbox").get("hits"), row.get("peer_hits")
    if peer is None:
        return f"{ours if ours is not None else '-'}"
    if ours is None:
        return f"- / {peer}"
    if row.get("per_file_equal"):
        return f"{ours} / {peer}, same per file"
    differing = row.get("files_differing", [])
    if row["group"] == "binary-regex":
        return (f"{ours} / {peer}: the engine's subject ends at a file's first NUL (an ELF file "
                f"has one in its first 8 bytes), so a regex finds nothing after it")
    # rg splits lines at LF only, so in a file whose breaks are all CR its "^" sees one line.
    if differing and all(os.path.isfile(os.path.join(corpus, n)) and
                         only_cr_line_ends(os.path.join(corpus, n)) for n in differing):
        return (f"{ours} / {peer}, same except in the {len(differing)} CR-only files "
                f"(rg sees no line breaks there)")
    shown = ", ".join(differing[:6]) + (" ..." if len(differing) > 6 else "")
    return f"{ours} / {peer}, DIFFER in {len(differing)} files: {shown}"


def row_ratios(row, peers):
    ours = median_of(tool_of(row, "quillbox"))
    return [ratio(ours, median_of(tool_of(row, p))) for p in peers]


def table_rows(rows, peers, corpus, extra=None):
    """One line per row: quillbox, then each peer with quillbox's ratio to it."""
    lines = []
    for row in rows:
        cells = [seconds(tool_of(row, "quillbox"))]
        for peer, value in zip(peers, row_ratios(row, peers)):
            cells += [seconds(tool_of(row, peer)), ratio_text(value)]
        cells += ["", ""] * (3 - len(peers))
        label = row["label"].replace("|", "\\|")
        hits = extra(row) if extra else hits_text(row, corpus)
        lines.append(f"| {label} | " + " | ".join(cells) + f" | {hits} |")
    return lines


def titled(title_line, body):
    """A section of the table: its title line and its rows, or nothing when it has no rows (a run
    of some sections only)."""
    return [title_line] + body if body else []


def group_rows(process, *groups):
    return [r for r in process["rows"] if r["group"] in groups]


def per_hit_costs(process):
    """(t(N) - t(0)) / N for each hits-per-file row, in microseconds."""
    rows = group_rows(process, "hits-curve")
    base = next((median_of(tool_of(r, "quillbox")) for r in rows if r["name"] == "0"), None)
    costs = {}
    for r in rows:
        count, t = int(r["name"]), median_of(tool_of(r, "quillbox"))
        if count and base is not None and t is not None:
            costs[count] = (t - base) / count * 1e6
    return costs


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
    lines, per_finder, to_pcre2 = [], {f: [] for f in FINDERS}, []
    for name, pattern in patterns:
        values = {f: throughput(benchmarks, f, name) for f in FINDERS}
        for f in FINDERS:
            per_finder[f].append(values[f])
        # Throughput ratios: engine / peer, so above 1 means the engine is faster.
        ratios = [ratio(values["engine"], values[f]) for f in FINDERS[1:]]
        to_pcre2.append(ratios[0] if ratios[0] is not None else 0.0)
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
    return lines, means, {"min_to_pcre2": min(to_pcre2, default=0.0)}


def memory_rows(process):
    lines = []
    for m in process["memory"]:
        size = m["file_bytes"]
        if "max_rss_kib" not in m:
            lines.append(f"| peak memory: {m['label']} | error | | | | | | | {m['error']} |")
            continue
        rss = m["max_rss_kib"] * 1024
        lines.append(f"| peak memory: {m['label']} | {rss / 1e6:.1f} MB | file {size / 1e6:.1f} MB"
                     f" | {rss / size:.2f}x | | | | | |")
    return lines


def verdict(ok):
    return "met" if ok else "NOT met"


def real_row_verdict(row):
    value = row_ratios(row, ["rg"])[0]
    return "error" if value is None else verdict(value <= 2.0)


def real_folder_target(process, group, mode):
    rows = group_rows(process, group)
    values = [v for r in rows for v in row_ratios(r, ["rg"])]
    if not rows:
        return []
    if None in values:
        return [f"- real folder, {mode}: a measurement failed"]
    g, worst = geomean(values), max(values)
    return [f"- real-folder regex set, {mode}, against `rg -j1`: geometric mean at most 1.2x and "
            f"no row above 2.0x: geometric mean {g:.2f}x, worst row {worst:.2f}x, "
            f"{verdict(g <= 1.2 and worst <= 2.0)}"]


def worst_ratio(rows, peer):
    values = [v for r in rows for v in row_ratios(r, [peer]) if v is not None]
    return (max(values) if values else None), len(values) == len(rows)


def regex_set_target(process, group, peer_text):
    """The target of the corpus's regex set, or nothing when the corpus rows did not run."""
    rows = group_rows(process, group)
    values = [v for r in rows for v in row_ratios(r, ["rg"])]
    if not rows:
        return []
    if None in values:
        return [f"- {group}: a measurement failed"]
    g, worst = geomean(values), max(values)
    return [f"- regex set, {peer_text}: geometric mean at most 1.5x and no row above 2.5x: "
            f"geometric mean {g:.2f}x, worst row {worst:.2f}x, "
            f"{verdict(g <= 1.5 and worst <= 2.5)}"]


def engine_target(mode, means, in_process):
    to_jit = means["engine"] / means["pcre2-jit"]
    return (f"- engine geometric-mean throughput{mode} at least 2x PCRE2 JIT: {to_jit:.2f}x, "
            f"{verdict(to_jit >= 2.0)}; no row below the PCRE2 interpreter: "
            f"{verdict(in_process['min_to_pcre2'] >= 1.0)} (lowest "
            f"{in_process['min_to_pcre2']:.2f}x)")


def targets(process, memory, in_process_modes):
    out = []
    plain = group_rows(process, "plain", "plain-i")
    worst, complete = worst_ratio(plain, "rg")
    if worst is not None and complete:
        out.append(f"- plain, at most 1.0x `rg -j1 -nF` (`-niF` with folding) on every plain row "
                   f"of the corpus: worst row {worst:.2f}x, {verdict(worst <= 1.0)}")
    binary = group_rows(process, "binary")
    if binary:
        worst, complete = worst_ratio(binary, "rg -L")
        plain_rg, _ = worst_ratio(binary, "rg")
        if worst is not None and complete:
            out.append(f"- plain on the folder of binaries, at most 1.0x `rg -j1 -a -nF "
                       f"--max-depth 1` on the same files (-L): worst row {worst:.2f}x, "
                       f"{verdict(worst <= 1.0)} (against rg on the regular files only, which "
                       f"are fewer bytes: worst {plain_rg:.2f}x)")
    out += regex_set_target(process, "regex", "`--case-sensitive` against `rg -j1 -n`")
    out += regex_set_target(process, "regex-i", "default mode (i) against `rg -j1 -n -i`")
    out += real_folder_target(process, "real", "`--case-sensitive`")
    out += real_folder_target(process, "real-i", "default mode (i)")
    out += typed_section.typed_targets(process)
    for row in group_rows(process, "binary-regex"):
        value = row_ratios(row, ["rg -L"])[0]
        if value is not None:
            out.append(f"- regex on the folder of binaries at most 2.0x `rg -j1 -a -n -L "
                       f"--max-depth 1`: {value:.2f}x, {verdict(value <= 2.0)}")
    for mode, (mode_means, mode_in_process) in in_process_modes.items():
        if mode_in_process and mode_means.get("engine") and mode_means.get("pcre2-jit"):
            out.append(engine_target(mode, mode_means, mode_in_process))
    for m in memory:
        if "max_rss_kib" not in m or not m["label"].startswith("quillbox"):
            continue
        rss = m["max_rss_kib"] * 1024
        if "target_kib" in m:
            out.append(f"- peak memory of {m['label']} at most {m['target_kib'] // 1024} MB: "
                       f"{rss / 1e6:.1f} MB, {verdict(m['max_rss_kib'] <= m['target_kib'])}")
        elif "regex" in m["label"]:
            out.append(f"- peak memory of {m['label']} at most 1.5x the file: "
                       f"{rss / m['file_bytes']:.2f}x, {verdict(rss <= 1.5 * m['file_bytes'])}")
        else:
            out.append(f"- peak memory of {m['label']} stays small (4.2 MB before, at most 6 MB):"
                       f" {rss / 1e6:.1f} MB, {verdict(rss <= 6e6)}")
    for row in group_rows(process, "long-lines"):
        value = row_ratios(row, ["quillbox short lines"])[0]
        if value is not None:
            out.append(f"- {row['label']}: at most 1.5x the same bytes in short lines: "
                       f"{value:.2f}x, {verdict(value <= 1.5)}")
    costs = per_hit_costs(process)
    if len(costs) >= 2:
        # With few hits the difference from the 0-hit file is within the noise of the scan, so
        # the many-hit rows decide: the cost per hit must not grow with the hits.
        many, most = sorted(costs)[-2:]
        growth = costs[most] / max(costs[many], 1e-9)
        shown = ", ".join(f"{c:.2f} µs at {n}" for n, c in sorted(costs.items()))
        out.append(f"- each hit costs O(1) amortised on top of the scan (cost per hit above the "
                   f"0-hit file: {shown}): at {most} hits {growth:.2f}x the cost per hit at "
                   f"{many}, {verdict(growth <= 2.0)} (at most 2x)")
    return out


def read_patterns(path):
    with open(path) as f:
        return [tuple(line.rstrip("\n").split("\t", 1)) for line in f
                if line.strip() and not line.startswith("#")]


def corpus_text(corpus):
    """What the corpus holds; a run of some sections only may have made none."""
    if not os.path.isdir(corpus):
        return "Corpus: not made by this run; "
    names = os.listdir(corpus)
    size = sum(os.path.getsize(os.path.join(corpus, n)) for n in names)
    return (f"Corpus: {len(names)} files, {size / 1e6:.1f} MB (one of 50 MB), made by "
            f"make_corpus.py; ")


def regex_geomean_line(process, group):
    values = [v for r in group_rows(process, group) for v in row_ratios(r, ["rg"])]
    if values and None not in values:
        return [f"| **geometric mean of the ratios above** | | | {ratio_text(geomean(values))} "
                f"| | | | | |"]
    return []


def hits_curve_text(costs):
    def text(row):
        count = int(row["name"])
        extra = f", {costs[count]:.2f} µs per hit above 0 hits" if count in costs else ""
        return hits_text(row, "") + extra
    return text


def read_inprocess(inprocess_path, counts_path):
    """regex_bench's medians and match counts of one case mode; empty when it did not run."""
    if not inprocess_path or not os.path.isfile(inprocess_path):
        return {}, {"cases": []}
    with open(inprocess_path) as f:
        benchmarks = benchmark_medians(json.load(f)["benchmarks"])
    with open(counts_path) as f:
        return benchmarks, json.load(f)


def build_report(args):
    with open(args.process) as f:
        process = json.load(f)
    benchmarks, counts = read_inprocess(args.inprocess, args.counts)
    benchmarks_i, counts_i = read_inprocess(args.inprocess_i, args.counts_i)
    patterns = read_patterns(args.patterns)
    runs = process["runs"]
    load = process.get("load_average")
    load_text = (f" The machine's 1-minute load average was {load[0]:.1f} before the whole-process "
                 f"rows and {load[1]:.1f} after them (other work shares the machine)."
                 if load else "")
    folder = process.get("binary_folder")

    lines = [
        "# Benchmark results",
        "",
        f"Run {datetime.datetime.now().strftime('%Y-%m-%d %H:%M')} on {os.cpu_count()} cores "
        f"({cpu_model()}), {platform.system()} {platform.release()}; "
        f"{first_line(['rg', '--version'])}, {first_line(['grep', '--version'])}, "
        f"PCRE2 {first_line(['pcre2-config', '--version'])}, {first_line(['g++', '--version'])}.",
        f"{corpus_text(args.corpus)}shaped files made by make_extra_corpus.py. "
        f"Produced by `bench/run.sh` on {source_version()}.{load_text}",
        "",
        "Whole-process rows: wall time, median of "
        f"{runs} runs after a warm-up run, the commands of a row taking turns, output read from "
        "a pipe; ratio = quillbox / peer, "
        "below 1 is faster. Hits: quillbox's hit lines / `rg --count-matches`. "
        "`quillbox find` runs with `--case-sensitive` except on the -i rows (the form's default, "
        "where a regex gets the i modifier); the corpus rows use `rg -j1 -n --no-ignore` and "
        "`grep -rn` (`-P` for regexes). rg searches a single file through a memory map, a folder "
        "with reads, as quillbox always does. "
        "In-process rows: find-all (Exec, then ExecNext until false) over the first "
        f"{counts.get('buffer_bytes', 0) / 2**20:.1f} MiB of the 50 MB file; ratio = engine / "
        "peer throughput, above 1 is faster; std::regex runs on the first "
        f"{counts.get('slice_bytes', 0) / 2**20:.1f} MiB only (it is too slow for the whole "
        "buffer) and its match count is compared with the engine's on that slice.",
        "",
        "| Measurement | Ours | Peer 1 | Ours vs 1 | Peer 2 | Ours vs 2 | Peer 3 | Ours vs 3 | "
        "Hits / matches |",
        "|---|---|---|---|---|---|---|---|---|",
    ]
    lines += titled("| **Corpus (wall time)** | **quillbox find** | **rg -j1 -n** | | **grep -rn** "
                    "| | | | **quillbox / rg** |",
                    table_rows(group_rows(process, "plain", "plain-i"), ["rg", "grep"],
                               args.corpus) +
                    table_rows(group_rows(process, "regex"), ["rg", "grep"], args.corpus) +
                    regex_geomean_line(process, "regex") +
                    table_rows(group_rows(process, "regex-i"), ["rg", "grep"], args.corpus) +
                    regex_geomean_line(process, "regex-i"))
    if folder:
        lines.append(f"| **Folder of binaries: `{folder}`, one level** | **quillbox find** | "
                     "**rg -j1 -a -n --max-depth 1 -L** (the same files) | | **the same without "
                     "-L** (regular files only) | | | | **quillbox / rg -L** |")
        lines += table_rows(group_rows(process, "binary", "binary-regex"), ["rg -L", "rg"],
                            folder)
    real = process.get("real_folder")
    if real:
        for group, mode in (("real", "`--case-sensitive`"), ("real-i", "default mode (i)")):
            lines.append(f"| **Real folder `{real}`, one level, {mode}** | **quillbox find** | "
                         "**rg -j1 -L -a -n --crlf** ((?-u), or -P for back-references) | | | | "
                         "| | **target: at most 2.0x** |")
            lines += table_rows(group_rows(process, group), ["rg"], "", real_row_verdict)
    lines += titled("| **One line against short lines** | **quillbox, one line** | **quillbox, "
                    "the same bytes in short lines** | | **rg -j1 -n, one line** | | | | "
                    "**hits** |",
                    table_rows(group_rows(process, "long-lines"), ["quillbox short lines", "rg"],
                               ""))
    lines += titled("| **Hits per file (48 MB of short lines)** | **quillbox find** | **rg -j1 "
                    "-nF** | | | | | | **quillbox / rg, cost per hit** |",
                    table_rows(group_rows(process, "hits-curve"), ["rg"], "",
                               hits_curve_text(per_hit_costs(process))))
    lines += titled("| **Compile time (a pattern of --phrase-file, on a 4-char file)** | "
                    "**quillbox find** | **the same with a pattern of one char** | | | | | | "
                    "**hits** |",
                    table_rows(group_rows(process, "compile"), ["quillbox one char"], ""))
    in_process_modes = {}
    for mode, title, mode_benchmarks, mode_counts in [
            ("", "In process (find-all throughput)", benchmarks, counts),
            (" with i", "In process, i modifier (find-all throughput; PCRE2 with PCRE2_CASELESS, "
             "std::regex with icase)", benchmarks_i, counts_i)]:
        if mode_benchmarks:
            lines.append(f"| **{title}** | **TRegexEngine** | **PCRE2 interpreter** | | "
                         "**PCRE2 JIT** | | **std::regex (slice)** | | **engine matches** |")
            rows, means, in_process = inprocess_rows(mode_benchmarks, mode_counts, patterns)
            lines += rows
            in_process_modes[mode] = (means, in_process)
        else:
            lines.append(f"| **{title}** | not run (regex_bench missing) | | | | | | | |")
    lines += titled("| **Peak memory (max RSS)** | | | **vs file size** | | | | | |",
                    memory_rows(process))
    lines += [""] + typed_section.typed_tables(process)
    lines += ["Targets:", ""]
    lines += targets(process, process["memory"], in_process_modes)
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description="benchmark results table")
    parser.add_argument("--process", required=True)
    parser.add_argument("--inprocess")
    parser.add_argument("--counts")
    parser.add_argument("--inprocess-i")
    parser.add_argument("--counts-i")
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
