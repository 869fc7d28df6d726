#!/usr/bin/env python3
# Writes the benchmark's log: about 100 MB made of this system's own change logs
# (/usr/share/doc/*/changelog*, gunzipped), in the order of their paths, cut at a line break. Entry
# point: main(); used by bench/run.sh, which skips it while the stamp names this generator and the
# same source files.
import argparse
import gzip
import os
import shutil
import sys

import make_corpus

DOC_FOLDER = "/usr/share/doc"
LOG_NAME = "changelogs.log"
LOG_BYTES = 100 * 1000 * 1000


def source_paths():
    """The change logs under DOC_FOLDER in the order of their paths; links are left out, so a
    package's folder that links to another's adds nothing twice."""
    paths = []
    for folder, subfolders, names in os.walk(DOC_FOLDER):
        subfolders.sort()
        for name in sorted(names):
            path = os.path.join(folder, name)
            if name.startswith("changelog") and os.path.isfile(path) and \
                    not os.path.islink(path):
                paths.append(path)
    return sorted(paths)


def read_text(path):
    """The bytes of one change log, or None when it cannot be read as one (a damaged archive)."""
    try:
        if path.endswith(".gz"):
            with gzip.open(path) as f:
                return f.read()
        with open(path, "rb") as f:
            return f.read()
    except (OSError, EOFError):
        return None


def assemble(paths, size):
    """The logs one after another, again from the first while they fall short of `size`, cut at
    the last line break within `size` bytes. NULs are left out: a text file holds none."""
    texts = [t.replace(b"\0", b"") for t in map(read_text, paths) if t]
    if not texts:
        raise SystemExit(f"log: no change logs under {DOC_FOLDER}")
    parts, total = [], 0
    while total < size:
        for text in texts:
            if not text.endswith(b"\n"):
                text += b"\n"
            parts.append(text)
            total += len(text)
            if total >= size:
                break
    whole = b"".join(parts)[:size]
    return whole[: whole.rindex(b"\n") + 1]


def generator_stamp(paths):
    """This generator and make_corpus (whose stamp helpers it uses), and each source's path, size
    and time: an update of the system's packages makes the log again."""
    digest = make_corpus.sources_digest(__file__, make_corpus.__file__)
    for path in paths:
        status = os.stat(path)
        digest.update(f"{path}\t{status.st_size}\t{status.st_mtime_ns}\n".encode())
    return digest.hexdigest()


def main():
    parser = argparse.ArgumentParser(description="the benchmark's log of change logs")
    parser.add_argument("--out", required=True, help="folder of the log (replaced)")
    parser.add_argument("--stamp", required=True, help="file that records the generated version")
    args = parser.parse_args()
    paths = source_paths()
    stamp = generator_stamp(paths)
    if make_corpus.up_to_date(args.out, args.stamp, stamp):
        print(f"log: up to date in {args.out}")
        return 0
    log = assemble(paths, LOG_BYTES)
    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    os.makedirs(args.out)
    with open(os.path.join(args.out, LOG_NAME), "wb") as f:
        f.write(log)
    make_corpus.write_stamp(args.stamp, stamp)
    print(f"log: {len(log) / 1e6:.1f} MB from {len(paths)} change logs, written to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
