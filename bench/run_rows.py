#!/usr/bin/env python3
# Whole-process rows of the benchmark: times `quillbox find` against `rg -j1` and `grep -r` on the
# corpus (plain, and the regex set in both case modes), on real folders of binaries and of sources
# (the real-folder and typed regex sets), on one-line files against short lines, and on files of 0
# to 10^6 hits (median of N runs, output drained from a pipe); counts their hits and measures peak
# memory. Entry point: main(); writes JSON for report.py.
import argparse
import json
import os
import random
import selectors
import statistics
import string
import subprocess
import sys
import tempfile
import time

import make_extra_corpus

RARE_PHRASE = "SIGQUIT_WATCHDOG"
RARE_FOLDED_PHRASE = "watchdog_timeout"
COMMON_PHRASE = "length"
MEMORY_REGEX = "[A-Z][a-z]+Error\\d*"
# One that can match across lines (\s takes a break), so it searches the joined text.
MEMORY_REGEX_ACROSS_LINES = "length\\s+\\w"
BINARY_PHRASE = "GLIBC_2.34"
BINARY_REGEX = "GLIBC_2\\.3[0-9]"
GNU_TIME = "/usr/bin/time"


class CommandFailed(Exception):
    pass


def read_table(path, fields):
    """The rows of a TAB-separated file of `fields` columns, without blank and # lines; the last
    column keeps any further TABs (a pattern may hold one)."""
    rows = []
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            rows.append(tuple(line.split("\t", fields - 1)))
    return rows


def read_patterns(path):
    return read_table(path, 2)


def pinned_to(core):
    """What a child runs before its command: with a core, it keeps to that core alone, so that
    the interpreter that drains its output runs beside it and not in its place."""
    if core is None:
        return None
    return lambda: os.sched_setaffinity(0, {core})


def run_once(argv, time_limit, keep_output, core=None):
    """Runs argv (on `core` alone, when given) with stdout on a pipe that is drained here;
    returns wall seconds, max RSS in KiB, the output (when kept) and the number of output
    lines."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            preexec_fn=pinned_to(core))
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


def time_commands(argvs, args):
    """A warm-up run of each command, whose output is kept, then `args.runs` rounds in which
    each command runs once in turn, so that a change of the machine's load falls on all of them
    alike. A command whose warm-up run takes longer than args.slow_run seconds is reported with
    that one time, so that the whole benchmark stays bounded; one that fails or exceeds
    args.time_limit gets an error."""
    results = []
    for argv in argvs:
        try:
            first, _, output, lines = run_once(argv, args.time_limit, keep_output=True,
                                               core=args.core)
            result = {"argv": argv, "runs": [first], "output": output, "lines": lines}
            if first > args.slow_run:
                result["note"] = "warm-up run only (slow)"
            else:
                result["runs"] = []
        except (TimeoutError, CommandFailed) as e:
            result = {"argv": argv, "error": str(e), "output": b"", "lines": 0}
        results.append(result)
    for _ in range(args.runs):
        for result in results:
            if "error" in result or "note" in result:
                continue
            try:
                result["runs"].append(run_once(result["argv"], args.time_limit,
                                               keep_output=False, core=args.core)[0])
            except (TimeoutError, CommandFailed) as e:
                result["error"] = str(e)
    for result in results:
        if "error" not in result:
            result["median"] = statistics.median(result["runs"])
    return results


def output_file_counts(output):
    """Hits per file name from `FILE:LINE:COLUMN:TEXT` lines, as quillbox and `rg --vimgrep`
    print them (the searched folders hold no name with a colon). Lines end at LF only: rg's TEXT
    keeps a CR that no LF follows."""
    counts = {}
    for line in output.split(b"\n")[:-1]:
        name = line.split(b":", 1)[0].decode(errors="replace")
        base = name.replace("\\", "/").rsplit("/", 1)[-1]
        counts[base] = counts.get(base, 0) + 1
    return counts


def rg_file_counts(argv):
    """Matches per file name from `rg --count-matches` (argv), untimed. With one file, rg prints
    the count alone."""
    _, _, output, _ = run_once(argv, 600, keep_output=True)
    counts = {}
    for line in output.splitlines():
        if b":" in line:
            name, count = line.rsplit(b":", 1)
            counts[name.decode().rsplit("/", 1)[-1]] = int(count)
        else:
            counts[os.path.basename(argv[-1])] = int(line)
    return counts


ROW_FACTS = ("group", "name", "pattern", "label", "folder", "kind", "lines", "target")


def compare_file_counts(result, qb_counts, peer_counts):
    result["peer_hits"] = sum(peer_counts.values())
    if qb_counts is not None:
        result["per_file_equal"] = qb_counts == peer_counts
        result["files_differing"] = sorted(
            name for name in set(qb_counts) | set(peer_counts)
            if qb_counts.get(name, 0) != peer_counts.get(name, 0))


def measure_row(row, args):
    """Times each command of the row; compares quillbox's hits per file with those of the tool
    that the row names in `hits_from` (whose output has a line per hit) or with `rg
    --count-matches` where the row names a count command."""
    result = {key: row[key] for key in ROW_FACTS if key in row}
    result["tools"] = []
    qb_counts, peer_counts = None, None
    timed = time_commands([argv for _, argv in row["commands"]], args)
    for (tool, _), measured in zip(row["commands"], timed):
        output = measured.pop("output")
        if tool == "quillbox" and "error" not in measured:
            qb_counts = output_file_counts(output)
            measured["hits"] = sum(qb_counts.values())
        if tool == row.get("hits_from") and "error" not in measured:
            peer_counts = output_file_counts(output)
        measured["tool"] = tool
        result["tools"].append(measured)
        shown = f"{measured['median']:.3f} s" if "median" in measured else measured["error"]
        print(f"  {row['label']:<52} {tool:<14} {shown}", flush=True)
        if "error" in measured:
            print(f"run_rows: {tool} failed on {row['label']}: {measured['error']}",
                  file=sys.stderr)
    if row.get("count") is not None:
        peer_counts = rg_file_counts(row["count"])
    if peer_counts is not None:
        compare_file_counts(result, qb_counts, peer_counts)
    return result


def folder_row(args, group, name, pattern, label, qb_flags, rg_flags, grep_flags):
    corpus = args.corpus
    return {
        "group": group, "name": name, "pattern": pattern, "label": label,
        "commands": [
            ("quillbox", [args.quillbox, "find", "--folder", corpus, *qb_flags, "--", pattern]),
            ("rg", ["rg", "-j1", "-n", "--no-ignore", *rg_flags, "--", pattern, corpus]),
            ("grep", ["grep", "-rn", *grep_flags, "--", pattern, corpus]),
        ],
        "count": ["rg", "-j1", "--no-ignore", "--count-matches", *rg_flags, "--", pattern, corpus],
    }


def plain_rows(args):
    rows = []
    for name, phrase, folded in (("rare", RARE_PHRASE, False), ("common", COMMON_PHRASE, False),
                                 ("rare", RARE_FOLDED_PHRASE, True),
                                 ("common", COMMON_PHRASE, True)):
        rows.append(folder_row(
            args, "plain-i" if folded else "plain", name, phrase,
            f"plain{' -i' if folded else ''} {name} \"{phrase}\"",
            [] if folded else ["--case-sensitive"], ["-iF"] if folded else ["-F"],
            ["-iF"] if folded else ["-F"]))
    return rows


def regex_rows(args, patterns, folded):
    """The set with --case-sensitive, or in the form's default mode (the i modifier)."""
    return [folder_row(
        args, "regex-i" if folded else "regex", name, pattern,
        f"regex{' -i' if folded else ''} {name} {pattern}",
        ["--regex"] if folded else ["--regex", "--case-sensitive"], ["-i"] if folded else [],
        ["-iP"] if folded else ["-P"]) for name, pattern in patterns]


def binary_rows(args):
    """The real folder of binaries, one level deep. quillbox's folder run takes every entry that
    is a file, links to files included, so the first peer follows links (-L) to search the same
    files; the second searches the regular files only, as rg does by default."""
    folder = args.binary_folder
    rows = []
    for name, pattern, qb_flags, rg_flags in (
            ("plain", BINARY_PHRASE, ["--case-sensitive"], ["-F"]),
            ("plain -i", BINARY_PHRASE.lower(), [], ["-iF"]),
            ("regex", BINARY_REGEX, ["--regex", "--case-sensitive"], [])):
        rg = ["rg", "-j1", "-a", "-n", "--no-ignore", "--max-depth", "1", *rg_flags]
        rows.append({
            "group": "binary-regex" if name == "regex" else "binary", "name": name,
            "pattern": pattern, "label": f"{name} {pattern}",
            "commands": [
                ("quillbox", [args.quillbox, "find", "--folder", folder, *qb_flags, "--", pattern]),
                ("rg -L", [*rg, "-L", "--", pattern, folder]),
                ("rg", [*rg, "--", pattern, folder]),
            ],
            "count": ["rg", "-j1", "-a", "-L", "--no-ignore", "--max-depth", "1",
                      "--count-matches", *rg_flags, "--", pattern, folder],
        })
    return rows


def long_line_rows(args):
    """One line against the same bytes in short lines, plain and regex, without hits (a hit
    would report the whole line); rg on the one-line file for reference."""
    rows = []
    for size in ("1mb", "400mb"):
        for mode, pattern, flags in (
                ("plain", make_extra_corpus.ABSENT_PHRASE, []),
                ("regex", make_extra_corpus.ABSENT_REGEX, ["--regex"]),
                ("regex-unbounded", make_extra_corpus.ABSENT_UNBOUNDED_REGEX, ["--regex"])):
            def qb(kind):
                return [args.quillbox, "find", "--folder", args.extra, "--file-type",
                        f"lines-{kind}-{size}.txt", "--case-sensitive", *flags, "--", pattern]
            rg = ["rg", "-j1", "-n", "--no-ignore", *(["-F"] if mode == "plain" else []), "--",
                  pattern, os.path.join(args.extra, f"lines-single-{size}.txt")]
            rows.append({
                "group": "long-lines", "name": f"{mode} {size}", "pattern": pattern,
                "label": f"one line of {size.upper().replace('MB', ' MB')}, "
                         f"{mode.split('-')[0]} {pattern}",
                "commands": [("quillbox", qb("single")), ("quillbox short lines", qb("short")),
                             ("rg", rg)],
                "count": None,
            })
    return rows


def word_alternation(size, seed):
    """Alternatives of 3 to 12 random lower-case letters, `size` bytes of them in all."""
    chooser = random.Random(seed)
    words, length = [], 0
    while length < size:
        word = "".join(chooser.choice(string.ascii_lowercase)
                       for _ in range(chooser.randint(3, 12)))
        words.append(word)
        length += len(word) + 1
    return "|".join(words)


def compile_rows(args):
    """The time to compile a long pattern, on a subject of 4 chars, against the same process with
    a pattern of one char: the difference is the compile."""
    folder = tempfile.mkdtemp(prefix="bench-compile-")
    with open(os.path.join(folder, "subject.txt"), "w") as f:
        f.write("abcd")
    # One-char alternatives each start a walk for the chars that can follow them; the words
    # begin with two literal chars, which need none.
    patterns = [
        ("800,000 alternatives a|a|...|b", "alternatives", "a|" * 800_000 + "b"),
        ("1 MB of one-char alternatives", "chars-1mb", "a|" * 500_000 + "b"),
        ("10 MB of one-char alternatives", "chars-10mb", "a|" * 5_000_000 + "b"),
        ("1 MB of word alternatives", "words-1mb", word_alternation(1_000_000, 1)),
        ("10 MB of word alternatives", "words-10mb", word_alternation(10_000_000, 10)),
    ]
    short = os.path.join(folder, "short.txt")
    with open(short, "w") as f:
        f.write("b")
    rows = []
    for label, name, pattern in patterns:
        path = os.path.join(folder, name + ".txt")
        with open(path, "w") as f:
            f.write(pattern)

        def qb(phrase_file):
            return [args.quillbox, "find", "--folder", folder, "--file-type", "subject.txt",
                    "--case-sensitive", "--regex", "--phrase-file", phrase_file]
        rows.append({
            "group": "compile", "name": name, "pattern": name, "label": label,
            "commands": [("quillbox", qb(path)), ("quillbox one char", qb(short))],
            "count": None,
        })
    return rows


def read_real_folder_patterns(path):
    """The real-folder set as rows of folder_regex_rows: its kind names rg's engine."""
    return [{"name": name, "engine": kind, "pattern": pattern}
            for name, kind, pattern in read_table(path, 3)]


def read_typed_patterns(path, names=None):
    """The typed set as rows of folder_regex_rows, or those of `names` only (all when None); a
    back-reference runs against rg's PCRE2 engine."""
    rows = [{"name": name, "kind": kind, "lines": lines, "target": target, "pattern": pattern,
             "engine": "pcre" if kind == "back-reference" else "re"}
            for name, kind, lines, target, pattern in read_table(path, 5)]
    if names is not None:
        unknown = set(names) - {r["name"] for r in rows}
        if unknown:
            raise SystemExit(f"run_rows: no such typed pattern: {', '.join(sorted(unknown))}")
        rows = [r for r in rows if r["name"] in names]
    return rows


def folder_regex_rows(args, folder, patterns, group, rg_output):
    """Each pattern on a folder that no one here wrote, one level deep, in both case modes,
    against `rg -j1` on the same files (-L follows links, as quillbox's folder run does; --crlf,
    as quillbox takes CR LF as one line break). With `--vimgrep` rg prints a line per hit, as
    quillbox does, so its output gives the hits per file that quillbox's are compared with. A
    pattern in parentheses whose bare form is in the set also times that bare form in its row
    ("quillbox-bare"), so that the two take turns and a change of the machine's load falls on
    both alike."""
    rows = []
    known = {pattern_row["pattern"] for pattern_row in patterns}
    for folded in (False, True):
        for pattern_row in patterns:
            name, pattern = pattern_row["name"], pattern_row["pattern"]
            pcre = pattern_row["engine"] == "pcre"
            rg_engine = ["-P", "--no-pcre2-unicode"] if pcre else []
            rg_pattern = pattern if pcre else "(?-u)" + pattern
            rg = ["rg", "-j1", "--max-depth", "1", "-L", "-a", "--no-ignore", "--hidden",
                  rg_output, "--crlf", *(["-i"] if folded else []), *rg_engine]
            qb_flags = ["--regex"] if folded else ["--regex", "--case-sensitive"]
            row = {key: value for key, value in pattern_row.items() if key != "engine"}
            row.update({
                "group": group + ("-i" if folded else ""), "folder": folder,
                "label": f"{name}{' -i' if folded else ''} {pattern}",
                "commands": [
                    ("quillbox", [args.quillbox, "find", "--folder", folder, *qb_flags, "--",
                                  pattern]),
                    ("rg", [*rg, "--", rg_pattern, folder]),
                ],
                "count": None,
            })
            bare = pattern[1:-1]
            if pattern.startswith("(") and pattern.endswith(")") and bare in known:
                row["commands"].append(
                    ("quillbox-bare", [args.quillbox, "find", "--folder", folder, *qb_flags, "--",
                                       bare]))
            if rg_output == "--vimgrep":
                row["hits_from"] = "rg"
            rows.append(row)
    return rows


def real_folder_rows(args):
    """The real-folder set on one folder, against rg's line numbers (`-n`)."""
    return folder_regex_rows(args, args.real_folder,
                             read_real_folder_patterns(args.real_folder_patterns), "real", "-n")


def typed_rows(args):
    """The typed set on each of its folders that exists (the others are noted and skipped),
    against `rg --vimgrep`."""
    names = args.typed_names.split(",") if args.typed_names else None
    patterns = read_typed_patterns(args.typed_patterns, names)
    rows = []
    for folder in args.typed_folder:
        if os.path.isdir(folder):
            rows += folder_regex_rows(args, folder, patterns, "typed", "--vimgrep")
        else:
            print(f"run_rows: no folder {folder}: its typed rows are left out", file=sys.stderr)
    return rows


def hit_curve_rows(args):
    rows = []
    phrase = make_extra_corpus.HIT_PHRASE
    for count in make_extra_corpus.HIT_COUNTS:
        name = f"hits-{count}.txt"
        path = os.path.join(args.extra, name)
        rows.append({
            "group": "hits-curve", "name": str(count), "pattern": phrase,
            "label": f"{count} hits in a file of 48 MB",
            "commands": [
                ("quillbox", [args.quillbox, "find", "--folder", args.extra, "--file-type", name,
                              "--case-sensitive", "--", phrase]),
                ("rg", ["rg", "-j1", "-n", "--no-ignore", "-F", "--", phrase, path]),
            ],
            "count": ["rg", "-j1", "--no-ignore", "--count-matches", "-F", "--", phrase, path],
        })
    return rows


def max_rss_kib(argv, time_limit, core):
    """Max RSS of argv, measured by GNU time: a child forked from this interpreter would count
    the interpreter's pages, which ru_maxrss keeps across exec."""
    with tempfile.NamedTemporaryFile("r", suffix=".rss") as report:
        run_once([GNU_TIME, "-f", "%M", "-o", report.name, *argv], time_limit, keep_output=False,
                 core=core)
        return int(report.read().split()[-1])


def peak_memory(args):
    """Max RSS (highest of 3 runs) for a plain and two regex searches of the 50 MB file (one whose
    matches lie inside lines, one that can match across them), and for a plain and a regex search
    of the one-line 400 MB file."""
    big = os.path.join(args.corpus, args.big_file)
    one_line = "lines-single-400mb.txt"
    cases = [
        ("quillbox find, plain", big,
         [args.quillbox, "find", "--folder", args.corpus, "--file-type", args.big_file,
          "--case-sensitive", "--", COMMON_PHRASE]),
        ("quillbox find --regex", big,
         [args.quillbox, "find", "--folder", args.corpus, "--file-type", args.big_file,
          "--regex", "--case-sensitive", "--", MEMORY_REGEX]),
        ("quillbox find --regex, a pattern that can match across lines", big,
         [args.quillbox, "find", "--folder", args.corpus, "--file-type", args.big_file,
          "--regex", "--case-sensitive", "--", MEMORY_REGEX_ACROSS_LINES]),
        ("quillbox find --regex, one line of 400 MB", os.path.join(args.extra, one_line),
         [args.quillbox, "find", "--folder", args.extra, "--file-type", one_line,
          "--regex", "--case-sensitive", "--", MEMORY_REGEX]),
        ("rg -j1 -nF (for comparison)", big,
         ["rg", "-j1", "-n", "--no-ignore", "-F", "--", COMMON_PHRASE, big]),
        ("quillbox find, plain, one line of 400 MB", os.path.join(args.extra, one_line),
         [args.quillbox, "find", "--folder", args.extra, "--file-type", one_line,
          "--case-sensitive", "--", make_extra_corpus.ABSENT_PHRASE]),
    ]
    results = []
    for label, path, argv in cases:
        size = os.path.getsize(path)
        try:
            rss = max(max_rss_kib(argv, args.time_limit, args.core) for _ in range(3))
            results.append({"label": label, "argv": argv, "max_rss_kib": rss, "file_bytes": size})
        except (TimeoutError, CommandFailed) as e:
            results.append({"label": label, "argv": argv, "error": str(e), "file_bytes": size})
        print(f"  peak memory {label}: {results[-1].get('max_rss_kib', 'error')} KiB", flush=True)
    return results


# The most memory that a search of a pattern that can match across lines may take on a typed folder.
TYPED_ACROSS_MEMORY_TARGET_KIB = 32 * 1024


def folder_bytes(folder):
    """The bytes of the files directly in the folder, as the typed rows search it."""
    return sum(entry.stat().st_size for entry in os.scandir(folder) if entry.is_file())


def typed_memory(args):
    """Max RSS (highest of 3 runs) of each typed pattern that can match across lines, on each typed
    folder, in the form's default mode (case folded): the file is searched as it is read, so the
    memory stays small whatever the file's size."""
    patterns = [p for p in read_typed_patterns(args.typed_patterns) if p["lines"] == "across"]
    results = []
    for folder in filter(os.path.isdir, args.typed_folder):
        for pattern_row in patterns:
            label = f"quillbox find --regex across lines {pattern_row['name']} on {folder}"
            argv = [args.quillbox, "find", "--folder", folder, "--regex", "--",
                    pattern_row["pattern"]]
            result = {"label": label, "argv": argv, "file_bytes": folder_bytes(folder),
                      "target_kib": TYPED_ACROSS_MEMORY_TARGET_KIB}
            try:
                result["max_rss_kib"] = max(max_rss_kib(argv, args.time_limit, args.core)
                                            for _ in range(3))
            except (TimeoutError, CommandFailed) as e:
                result["error"] = str(e)
            results.append(result)
            print(f"  peak memory {label}: {result.get('max_rss_kib', 'error')} KiB", flush=True)
    return results


def corpus_rows(args):
    patterns = read_patterns(args.patterns)
    return plain_rows(args) + regex_rows(args, patterns, folded=False) + \
        regex_rows(args, patterns, folded=True)


# Each section's rows and the options it needs; "memory" is the peak-memory section and
# "typed-memory" the peak memory of the typed patterns that can match across lines.
ROW_SECTIONS = {
    "corpus": (corpus_rows, ("corpus", "patterns")),
    "binary": (lambda args: binary_rows(args) if args.binary_folder else [], ()),
    "real": (lambda args: real_folder_rows(args) if args.real_folder else [], ()),
    "typed": (typed_rows, ()),
    "long-lines": (long_line_rows, ("extra",)),
    "hits": (hit_curve_rows, ("extra",)),
    "compile": (compile_rows, ()),
}
MEMORY_NEEDS = ("corpus", "big_file", "extra")
MEMORY_SECTIONS = ["memory", "typed-memory"]


def chosen_sections(parser, args):
    sections = list(ROW_SECTIONS) + MEMORY_SECTIONS if args.sections == "all" else \
        args.sections.split(",")
    for section in sections:
        if section not in MEMORY_SECTIONS and section not in ROW_SECTIONS:
            parser.error(f"no section {section}; the sections are "
                         f"{', '.join(list(ROW_SECTIONS) + MEMORY_SECTIONS)}")
        needs = {"memory": MEMORY_NEEDS, "typed-memory": ()}[section] \
            if section in MEMORY_SECTIONS else ROW_SECTIONS[section][1]
        for option in needs:
            if getattr(args, option) is None:
                parser.error(f"section {section} needs --{option.replace('_', '-')}")
    return sections


def write_results(args, measured, memory, load_before, complete):
    """The measurements so far: written after every row, so that a run that is stopped keeps
    what it measured."""
    with open(args.out, "w") as f:
        json.dump({"runs": args.runs, "core": args.core, "rows": measured, "memory": memory,
                   "binary_folder": args.binary_folder, "real_folder": args.real_folder,
                   "typed_folders": [d for d in args.typed_folder if os.path.isdir(d)],
                   "typed_skipped": [d for d in args.typed_folder if not os.path.isdir(d)],
                   "complete": complete,
                   "load_average": [load_before, os.getloadavg()[0]]}, f, indent=1)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="whole-process benchmark rows")
    parser.add_argument("--quillbox", required=True)
    parser.add_argument("--corpus")
    parser.add_argument("--big-file")
    parser.add_argument("--patterns")
    parser.add_argument("--extra", help="folder of make_extra_corpus.py's files")
    parser.add_argument("--binary-folder", help="a real folder of binaries (rows skipped without)")
    parser.add_argument("--real-folder",
                        help="a real folder of sources for the real-folder regex set")
    parser.add_argument("--real-folder-patterns",
                        default=os.path.join(here, "real_folder_patterns.tsv"))
    parser.add_argument("--typed-folder", action="append", default=[],
                        help="a real folder for the typed regex set (repeatable; a missing one "
                             "is skipped with a note)")
    parser.add_argument("--typed-patterns", default=os.path.join(here, "typed_patterns.tsv"))
    parser.add_argument("--typed-names", help="the typed patterns to run, by name, separated by "
                                              "commas (default: all)")
    parser.add_argument("--sections", default="all",
                        help=f"sections to run, separated by commas: "
                             f"{', '.join(list(ROW_SECTIONS) + MEMORY_SECTIONS)} (default: all)")
    parser.add_argument("--core", type=int,
                        help="the one core that every measured command runs on (default: any)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--time-limit", type=float, default=60.0,
                        help="seconds one run may take; a slower command is not repeated")
    parser.add_argument("--slow-run", type=float, default=10.0,
                        help="seconds after which a command's warm-up run is its only run")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    sections = chosen_sections(parser, args)
    if args.runs < 5:
        print("run_rows: note: fewer than 5 runs per row", file=sys.stderr)
    rows = [row for section in sections if section not in MEMORY_SECTIONS
            for row in ROW_SECTIONS[section][0](args)]
    load_before = os.getloadavg()[0]
    measured, memory = [], []
    try:
        for row in rows:
            measured.append(measure_row(row, args))
            write_results(args, measured, memory, load_before, complete=False)
        if "memory" in sections:
            memory = peak_memory(args)
        if "typed-memory" in sections:
            memory += typed_memory(args)
    except CommandFailed as e:
        print(f"run_rows: {e}", file=sys.stderr)
        return 1
    write_results(args, measured, memory, load_before, complete=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
