#!/usr/bin/env python3
# Writes the benchmark's shaped files beside the corpus, from the corpus's own line pool: files
# of 1 MB and 400 MB with short lines and the same bytes as one single line (every LF a blank),
# and files of equal size with 0, 10, 10^3, 10^5 and 10^6 hits of one phrase. Entry point:
# main(); used by bench/run.sh, which skips it when the stamp names this generator's version.
import argparse
import os
import random
import shutil
import sys

import make_corpus

SEED = 20261223
CHUNK_BYTES = 4 * 1000 * 1000
LINE_FILE_SIZES = {"1mb": 1000 * 1000, "400mb": 400 * 1000 * 1000}
HITS_FILE_BYTES = 48 * 1000 * 1000
HIT_COUNTS = [0, 10, 1000, 100000, 1000000]
# Neither phrase can stand in a pool line: the pool's words are lowercase, its capitals come from
# them, and no pool line holds a digit right after "length".
HIT_PHRASE = "HIT_PROBE"
ABSENT_PHRASE = "SIGQUIT_WATCHDOG"
ABSENT_REGEX = "length\\d"
# The same, with no bound on a match's length: a long line is then searched whole, not in pieces.
ABSENT_UNBOUNDED_REGEX = "length\\d+"


def line_chunk(rng, pool):
    """About CHUNK_BYTES of pool lines, each ended by an LF."""
    lines = rng.choices(pool, k=CHUNK_BYTES // 37)
    return ("\n".join(lines) + "\n").encode("ascii")


def write_repeated(path, chunk, size):
    with open(path, "wb") as out:
        written = 0
        while written < size:
            part = chunk[: size - written]
            out.write(part)
            written += len(part)


def write_line_files(out_dir, chunk):
    """The same bytes twice: short lines, and one line (every LF a blank, so no break at all)."""
    single = chunk.replace(b"\n", b" ")
    for label, size in LINE_FILE_SIZES.items():
        write_repeated(os.path.join(out_dir, f"lines-short-{label}.txt"), chunk, size)
        write_repeated(os.path.join(out_dir, f"lines-single-{label}.txt"), single, size)


def write_hit_files(out_dir, chunk):
    """Files of about one size whose lines differ only where HIT_PHRASE begins a line (evenly
    spaced), in place of the line's first bytes."""
    base = (chunk * (HITS_FILE_BYTES // len(chunk) + 1))[:HITS_FILE_BYTES]
    lines = base.split(b"\n")
    for count in HIT_COUNTS:
        shaped = list(lines)
        step = len(shaped) // count if count else 0
        for k in range(count):
            line = shaped[k * step]
            shaped[k * step] = (HIT_PHRASE.encode("ascii") + b" " + line)[: max(len(line), 10)]
        with open(os.path.join(out_dir, f"hits-{count}.txt"), "wb") as out:
            out.write(b"\n".join(shaped))


def generator_stamp():
    return make_corpus.sources_digest(__file__, make_corpus.__file__).hexdigest()


def main():
    parser = argparse.ArgumentParser(description="shaped benchmark files")
    parser.add_argument("--out", required=True, help="folder of the shaped files (replaced)")
    parser.add_argument("--stamp", required=True, help="file that records the generated version")
    args = parser.parse_args()
    stamp = generator_stamp()
    if make_corpus.up_to_date(args.out, args.stamp, stamp):
        print(f"shaped files: up to date in {args.out}")
        return 0
    rng = random.Random(SEED)
    chunk = line_chunk(rng, make_corpus.make_pool(rng))
    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    os.makedirs(args.out)
    write_line_files(args.out, chunk)
    write_hit_files(args.out, chunk)
    make_corpus.write_stamp(args.stamp, stamp)
    print(f"shaped files: written to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
