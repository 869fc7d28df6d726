#!/usr/bin/env python3
# The typed regex set's part of the benchmark table: one table per real folder (both case modes
# side by side, with the geometric means) and the state of the set's targets. Entry points:
# typed_tables() and typed_targets(), called by report.py on run_rows.py's measurements.
import math

# Targets of the set, as ratios of medians.
GROUP_TO_BARE = 1.1  # a pattern in parentheses against the same pattern without them
RG_TARGET = {"rg1.5": 1.5}  # a row's target against rg, by its target column
WITHIN_LINES_GEOMEAN = 1.0  # each folder and mode, over the patterns that cannot cross lines
ALL_GEOMEAN = 0.9  # each folder and mode, over every pattern
ROW_AT_MOST = 1.5  # each row, each folder and mode
MODES = (("typed", "`--case-sensitive`"), ("typed-i", "default mode (i)"))


def geomean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else None


def median(row, tool):
    return next((t.get("median") for t in row["tools"] if t["tool"] == tool), None)


def to_rg(row):
    ours, peer = median(row, "quillbox"), median(row, "rg")
    return ours / peer if ours is not None and peer else None


def ratio_text(value):
    return f"{value:.2f}x" if value is not None else "error"


def seconds_text(value):
    return f"{value:.3f} s" if value is not None else "error"


def rows_of(process, folder, group):
    return [r for r in process["rows"] if r["group"] == group and r.get("folder") == folder]


def hits_text(row):
    ours, peer = next(t.get("hits") for t in row["tools"] if t["tool"] == "quillbox"), \
        row.get("peer_hits")
    if ours is None or peer is None:
        return f"{ours if ours is not None else '-'} / {peer if peer is not None else '-'}"
    if row.get("per_file_equal"):
        return f"{ours} / {peer}, same per file"
    differing = row.get("files_differing", [])
    shown = ", ".join(differing[:3]) + (" ..." if len(differing) > 3 else "")
    return f"{ours} / {peer}, differ in {len(differing)} files ({shown})"


def cells(row):
    if row is None:
        return ["-", "-", "-"]
    return [seconds_text(median(row, "quillbox")), seconds_text(median(row, "rg")),
            ratio_text(to_rg(row))]


def mode_means(process, folder):
    """Per mode: the geometric mean of the ratios to rg over the rows within lines and over all
    rows; None where a measurement failed or no row ran."""
    means = {}
    for group, _ in MODES:
        rows = rows_of(process, folder, group)
        within = [to_rg(r) for r in rows if r["lines"] == "within"]
        every = [to_rg(r) for r in rows]
        means[group] = tuple(geomean(v) if v and None not in v else None
                             for v in (within, every))
    return means


def folder_table(process, folder):
    sensitive, folded = (rows_of(process, folder, group) for group, _ in MODES)
    by_name = {r["name"]: r for r in folded}
    lines = [
        f"Real folder `{folder}`, one level:",
        "",
        "| Pattern | Kind | Lines | quillbox | rg | ratio | quillbox -i | rg -i | ratio -i | "
        "hits (quillbox / rg) | hits -i |",
        "|---|---|---|---|---|---|---|---|---|---|---|",
    ]
    for row in sensitive:
        other = by_name.get(row["name"])
        pattern = row["pattern"].replace("|", "\\|")
        lines.append(f"| {row['name']} `{pattern}` | {row['kind']} | {row['lines']} | " +
                     " | ".join(cells(row) + cells(other)) +
                     f" | {hits_text(row)} | {hits_text(other) if other else '-'} |")
    means = mode_means(process, folder)
    for index, label in ((0, "patterns within lines"), (1, "all patterns")):
        values = [ratio_text(means[group][index]) for group, _ in MODES]
        lines.append(f"| **geometric mean, {label}** | | | | | {values[0]} | | | {values[1]} "
                     f"| | |")
    return lines + [""]


def typed_tables(process):
    """The set's tables, or nothing when the set did not run."""
    folders = process.get("typed_folders", [])
    if not any(r["group"].startswith("typed") for r in process["rows"]):
        return []
    lines = [
        "## Typed regex set",
        "",
        "Patterns of the kinds people type into a find-in-files box (`typed_patterns.tsv`, chosen "
        "before any tuning), whole process: `quillbox find --folder DIR --regex` (with "
        "`--case-sensitive`, or in the form's default mode) against `rg -j1 --max-depth 1 -L -a "
        "--no-ignore --hidden --vimgrep --crlf` with `(?-u)` (`-P --no-pcre2-unicode` for "
        "back-references; `-i` in the default mode), both printing a line per hit; median wall "
        "time, ratio = quillbox / rg. Hits are compared per file from the two outputs; a pattern "
        "that can cross a line break (Lines: across) may find other hits than rg, which matches "
        "within lines.",
        "",
    ]
    if not process.get("complete", True):
        lines += ["The run was stopped before its end: the tables hold the rows it measured.", ""]
    for folder in folders:
        lines += folder_table(process, folder)
    for folder in process.get("typed_skipped", []):
        lines += [f"Real folder `{folder}`: not on this machine, left out.", ""]
    return lines


def verdict(ok):
    return "met" if ok else "NOT met"


def where(row):
    mode = "default mode" if row["group"].endswith("-i") else "case-sensitive"
    return f"`{row['pattern']}` on {row['folder']} ({mode})"


def worst_text(checked, limit):
    """The state of one target over `checked` (row, ratio) pairs; a failed measurement counts as a
    miss."""
    failed = [row for row, value in checked if value is None]
    over = sorted(((row, value) for row, value in checked if value is not None and value > limit),
                  key=lambda item: -item[1])
    worst = max((value for _, value in checked if value is not None), default=None)
    text = f"worst {ratio_text(worst)}, {verdict(not failed and not over)}"
    if over:
        text += "; above it: " + "; ".join(f"{where(r)} {v:.2f}x" for r, v in over)
    if failed:
        text += "; failed: " + "; ".join(where(r) for r in failed)
    return text


def bare_pairs(rows):
    """(row in parentheses, the same row without them) within one folder and mode."""
    by_pattern = {r["pattern"]: r for r in rows}
    return [(r, by_pattern[r["pattern"][1:-1]]) for r in rows
            if r["pattern"].startswith("(") and r["pattern"].endswith(")") and
            r["pattern"][1:-1] in by_pattern]


def group_ratio(pair):
    """The row's own time of the bare form, which took turns with it, or else the bare row's."""
    ours = median(pair[0], "quillbox")
    bare = median(pair[0], "quillbox-bare") or median(pair[1], "quillbox")
    return ours / bare if ours is not None and bare else None


def typed_targets(process):
    folders = process.get("typed_folders", [])
    rows = [r for r in process["rows"] if r["group"] in dict(MODES)]
    if not rows:
        return []
    out = []
    pairs = [pair for folder in folders for group, _ in MODES
             for pair in bare_pairs(rows_of(process, folder, group))]
    if pairs:
        checked = [(grouped, group_ratio((grouped, bare))) for grouped, bare in pairs]
        names = ", ".join(sorted({f"`{g['pattern']}`" for g, _ in pairs}))
        out.append(f"- typed set: a pattern in parentheses ({names}) within {GROUP_TO_BARE}x of "
                   f"the same pattern without them, every folder, both modes: "
                   f"{worst_text(checked, GROUP_TO_BARE)}")
    for target, limit in RG_TARGET.items():
        held = [r for r in rows if r.get("target") == target]
        if held:
            names = ", ".join(sorted({f"`{r['pattern']}`" for r in held}))
            out.append(f"- typed set: {names} within {limit}x `rg -j1 --vimgrep` on every folder, "
                       f"both modes: {worst_text([(r, to_rg(r)) for r in held], limit)}")
    for folder in folders:
        means = mode_means(process, folder)
        for group, mode in MODES:
            within = means[group][0]
            if rows_of(process, folder, group):
                ok = within is not None and within <= WITHIN_LINES_GEOMEAN
                # Three places: a mean just above the bound must not read as the bound.
                shown = f"{within:.3f}x" if within is not None else "error"
                out.append(f"- typed set on {folder}, {mode}, patterns within lines: geometric "
                           f"mean at most {WITHIN_LINES_GEOMEAN}x rg: {shown}, {verdict(ok)}")
                every = means[group][1]
                ok = every is not None and every <= ALL_GEOMEAN
                shown = f"{every:.3f}x" if every is not None else "error"
                out.append(f"- typed set on {folder}, {mode}, all patterns: geometric mean at most "
                           f"{ALL_GEOMEAN}x rg: {shown}, {verdict(ok)}")
                checked = [(r, to_rg(r)) for r in rows_of(process, folder, group)]
                out.append(f"- typed set on {folder}, {mode}, every row within {ROW_AT_MOST}x rg: "
                           f"{worst_text(checked, ROW_AT_MOST)}")
    return out
