#!/usr/bin/env python3
"""Runs shapes_bench and writes its table as the "Explosive shapes" section of bench/RESULTS.md,
replacing that section when it is there and keeping the rest of the file. Run by bench/run.sh."""
import subprocess
import sys

HEADING = "## Explosive shapes"
INTRO = """Find-all time (Exec, then ExecNext until false) against subject length n, on the shapes that
make a backtracker's time explode; in brackets the number of matches. The engine's cells are each
a new engine object, so every run pays for the failure table it makes (RegexMemo.cpp); PCRE2
10.42 runs with its default match limit (10,000,000), and "match-limit error" is what it gives
instead of an answer. Ten times the length should cost at most about ten times the time. "not run"
is a length that the growth of the times before it puts beyond 30 s (shapes_bench says how).
The last rows are ordinary patterns with a target: the engine takes at most that long at every
length, and a cell over it says "over target"."""


def main():
    binary, results = sys.argv[1], sys.argv[2]
    table = subprocess.run([binary], check=True, capture_output=True, text=True).stdout
    with open(results, encoding="utf-8") as f:
        text = f.read()
    start = text.find(HEADING)
    if start >= 0:
        end = text.find("\n## ", start + len(HEADING))
        text = text[:start] + (text[end + 1:] if end >= 0 else "")
    section = f"{HEADING}\n\n{INTRO}\n\n{table}"
    text = text.rstrip("\n") + "\n\n" + section
    with open(results, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
