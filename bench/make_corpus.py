#!/usr/bin/env python3
# Writes the benchmark corpus: about 2000 source-like ASCII files and one 50 MB file, the same
# bytes on every run (fixed seed). Entry point: main(); used by bench/run.sh, which skips it
# when bench/out/corpus.stamp already names this generator's hash and parameters.
import argparse
import hashlib
import os
import random
import shutil
import sys

SEED = 20240601
POOL_LINES = 120_000
SMALL_FILES = 2000
SMALL_TOTAL_BYTES = 150 * 1000 * 1000
BIG_FILE_BYTES = 50 * 1000 * 1000
BIG_FILE_NAME = "amalgamation.c"
CRLF_FILES = 12
CR_FILES = 6

# Phrases that the plain rows search for. Each is placed in a few lines only (rare hits); none
# of them can overlap itself, so an overlapping and a non-overlapping count agree.
RARE_PHRASE = "SIGQUIT_WATCHDOG"
RARE_FOLDED_SPELLINGS = ["watchdog_timeout", "WatchDog_Timeout", "WATCHDOG_TIMEOUT", "Watchdog_timeout"]
RARE_LINES_PER_MILLION = 25

WORDS = (
    "buffer length count index node value result status error handle context request response "
    "offset size total name path file line token parser reader writer stream socket channel queue "
    "entry table cache store item list map key data header payload config option flag state event "
    "timer thread task worker pool session user account record field column row query filter "
    "sort merge split join format parse encode decode read write open close flush reset init load "
    "save update insert delete find match scan check verify compute apply build create destroy"
).split()
TYPES = ["int", "size_t", "uint32_t", "int64_t", "bool", "char*", "const char*", "double", "void*"]
ERROR_NAMES = ["Parse", "Io", "Timeout", "Value", "Type", "Index", "Key", "Runtime", "Overflow"]
LOG_LEVELS = ["ERROR", "WARNING", "FATAL", "INFO", "DEBUG", "TRACE", "NOTICE"]
PEOPLE = ["alice", "bob", "carol", "dave", "erin", "frank", "grace", "heidi", "ivan", "judy"]
DOMAINS = ["example", "mail", "corp", "acme", "devs"]
HEADERS = ["stdio.h", "stdlib.h", "string.h", "stdint.h", "errno.h", "unistd.h", "assert.h"]


def snake(rng, parts):
    return "_".join(rng.choice(WORDS) for _ in range(parts))


def camel(rng, parts):
    first = rng.choice(WORDS)
    return first + "".join(rng.choice(WORDS).capitalize() for _ in range(parts - 1))


def indent(rng):
    return rng.choice(["", "    ", "    ", "        ", "\t", "\t\t", "            "])


def hex16(rng):
    return "".join(rng.choice("0123456789abcdef") for _ in range(16))


def make_line(rng):
    """One line of C-like code; the kinds and weights give common and rare regex hits."""
    kind = rng.choices(
        range(16), weights=[30, 18, 14, 10, 6, 5, 4, 3, 3, 2, 2, 1, 1, 1, 6, 4], k=1)[0]
    ind = indent(rng)
    a, b = snake(rng, rng.randint(1, 3)), camel(rng, rng.randint(1, 3))
    n = rng.randint(0, 99999)
    if kind == 0:
        return f"{ind}{a} = {b}({rng.choice(WORDS)}, {n});"
    if kind == 1:
        return f"{ind}if ({a} {rng.choice(['==', '!=', '<', '>='])} {n}) {{"
    if kind == 2:
        return f"{ind}return {b} + {a};"
    if kind == 3:
        return f"{ind}{rng.choice(TYPES)} {a} = {n};"
    if kind == 4:
        return f"{ind}// {' '.join(rng.choice(WORDS) for _ in range(rng.randint(3, 12)))}"
    if kind == 5:
        return f"{rng.choice(['static ', '', 'inline '])}{rng.choice(TYPES)} {a}({rng.choice(TYPES)} {b}) {{"
    if kind == 6:
        level = rng.choice(LOG_LEVELS)
        return f'{ind}log_message({level}, "{rng.choice(WORDS)} {rng.choice(WORDS)} failed: %d", {a});'
    if kind == 7:
        suffix = rng.choice(["", "", str(rng.randint(0, 9)), str(rng.randint(10, 99))])
        return f'{ind}throw {rng.choice(ERROR_NAMES)}Error{suffix}("{rng.choice(WORDS)}");'
    if kind == 8:
        return f"{rng.choice(['', '', ' ', chr(9)])}#include <{rng.choice(HEADERS)}>"
    if kind == 9:
        word = rng.choice(WORDS).capitalize()
        return f"{ind}total += get{word}Count({a});"
    if kind == 10:
        return f"{ind}// checksum {hex16(rng)} ({rng.choice(WORDS)})"
    if kind == 11:
        return f"// Contact: {rng.choice(PEOPLE)}@{rng.choice(DOMAINS)}.com"
    if kind == 12:
        return f'#define {a.upper()}_VERSION "{rng.randint(0, 9)}.{rng.randint(0, 30)}.{rng.randint(0, 200)}"'
    if kind == 13:
        return f"{ind}// TODO({rng.choice(PEOPLE)}): {' '.join(rng.choice(WORDS) for _ in range(4))}"
    if kind == 14:
        return f"{ind}}}"
    return ""


def make_pool(rng):
    return [make_line(rng) for _ in range(POOL_LINES)]


def rare_line(rng):
    if rng.random() < 0.5:
        return f"{indent(rng)}install_handler({RARE_PHRASE}, on_{snake(rng, 1)});"
    return f"{indent(rng)}// {rng.choice(RARE_FOLDED_SPELLINGS)} reached in {snake(rng, 2)}"


def file_lines(rng, pool, target_bytes):
    """Lines from the pool up to about target_bytes, with rare lines placed at random."""
    average = 37
    lines = rng.choices(pool, k=max(1, target_bytes // average))
    expected = len(lines) * RARE_LINES_PER_MILLION / 1e6
    rare_count = int(expected) + (1 if rng.random() < expected - int(expected) else 0)
    for _ in range(rare_count):
        lines[rng.randrange(len(lines))] = rare_line(rng)
    return lines


def small_file_sizes(rng):
    """Sizes from about 1 KB to about 1 MB, skewed small, scaled to SMALL_TOTAL_BYTES."""
    raw = [rng.lognormvariate(10.5, 1.0) for _ in range(SMALL_FILES)]
    scale = SMALL_TOTAL_BYTES / sum(raw)
    return [max(200, int(r * scale)) for r in raw]


def line_end_of(index):
    """The first files get CR LF ends, the next ones CR ends, every other file LF ends."""
    if index < CRLF_FILES:
        return "\r\n"
    if index < CRLF_FILES + CR_FILES:
        return "\r"
    return "\n"


def write_file(path, lines, line_end, final_break):
    text = line_end.join(lines) + (line_end if final_break else "")
    with open(path, "wb") as out:
        out.write(text.encode("ascii"))
    return len(text)


def sources_digest(*sources):
    """The SHA-256 of the generators' sources, in order: a change of one makes its files again.
    The caller may add to it before taking its hex digest."""
    digest = hashlib.sha256()
    for source in sources:
        with open(source, "rb") as f:
            digest.update(f.read())
    return digest


def generator_stamp():
    return sources_digest(__file__).hexdigest()


def up_to_date(out_dir, stamp_path, stamp):
    """Whether out_dir holds what the generator of this stamp made."""
    if not (os.path.isfile(stamp_path) and os.path.isdir(out_dir)):
        return False
    with open(stamp_path) as f:
        return f.read().strip() == stamp


def write_stamp(stamp_path, stamp):
    os.makedirs(os.path.dirname(os.path.abspath(stamp_path)), exist_ok=True)
    with open(stamp_path, "w") as f:
        f.write(stamp + "\n")


def generate(out_dir):
    rng = random.Random(SEED)
    pool = make_pool(rng)
    if os.path.isdir(out_dir):
        shutil.rmtree(out_dir)
    os.makedirs(out_dir)
    extensions = [".c", ".c", ".h", ".cpp", ".txt"]
    total = 0
    for index, size in enumerate(small_file_sizes(rng)):
        name = f"src_{index:04d}{extensions[index % len(extensions)]}"
        lines = file_lines(rng, pool, size)
        total += write_file(os.path.join(out_dir, name), lines, line_end_of(index),
                            final_break=rng.random() < 0.9)
    big_lines = file_lines(rng, pool, BIG_FILE_BYTES)
    total += write_file(os.path.join(out_dir, BIG_FILE_NAME), big_lines, "\n", final_break=True)
    return total


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="corpus folder (replaced)")
    parser.add_argument("--stamp", required=True, help="file that records the generated version")
    args = parser.parse_args()
    stamp = generator_stamp()
    if up_to_date(args.out, args.stamp, stamp):
        print(f"corpus: up to date in {args.out}")
        return 0
    total = generate(args.out)
    write_stamp(args.stamp, stamp)
    print(f"corpus: wrote {SMALL_FILES + 1} files, {total / 1e6:.1f} MB, to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
