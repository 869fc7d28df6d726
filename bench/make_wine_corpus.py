#!/usr/bin/env python3
# The folder of the Wine row: FILES text files of SIZE bytes each (8,000 of 128 KiB by default,
# about 1 GB), lines of words from a fixed seed, none holding the row's phrase. Made again only
# when the stamp (count, size, script) changes. Entry point: main().
import argparse
import hashlib
import os
import random

WORDS = ("alpha beta gamma delta epsilon buffer length index value count record "
         "offset table entry name file line error result status handle window").split()


def block(seed, size):
    rng = random.Random(seed)
    lines = []
    total = 0
    while total < size:
        line = " ".join(rng.choice(WORDS) for _ in range(rng.randint(4, 14)))
        line += "\r\n" if rng.random() < 0.1 else "\n"
        lines.append(line)
        total += len(line)
    return "".join(lines).encode()[:size]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--files", type=int, default=8000)
    parser.add_argument("--size", type=int, default=128 * 1024)
    parser.add_argument("--absent", required=True, help="a phrase that no file may hold")
    args = parser.parse_args()
    with open(__file__, "rb") as f:
        script = hashlib.sha256(f.read()).hexdigest()
    stamp = f"{args.files} {args.size} {args.absent} {script}\n"
    # Beside the folder, not in it: a file in it would be searched too.
    stampFile = args.out.rstrip("/") + ".stamp"
    if os.path.exists(stampFile) and open(stampFile).read() == stamp:
        return
    os.makedirs(args.out, exist_ok=True)
    for name in os.listdir(args.out):
        os.remove(os.path.join(args.out, name))
    # One pool of text; each file is a window of it at its own place.
    pool = block(17, 4 * 1024 * 1024 + args.size)
    if args.absent.encode() in pool:
        raise SystemExit(f"make_wine_corpus: the text holds {args.absent!r}")
    rng = random.Random(5)
    for index in range(args.files):
        start = rng.randrange(0, len(pool) - args.size)
        with open(os.path.join(args.out, f"file{index:05d}.txt"), "wb") as f:
            f.write(pool[start:start + args.size])
    with open(stampFile, "w") as f:
        f.write(stamp)


if __name__ == "__main__":
    main()
