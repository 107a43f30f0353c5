#!/usr/bin/env python3
"""Converts the same real files with two builds and says where their markup differs.

    bench/same_output.py --old OLD/tintra-colorize --new NEW/tintra-colorize [--stx-dir stx]
                         [--inputs /tmp/speed-inputs] [LANGUAGE ...]

The files of every language are the ones bench/agreement/agreement.py picks (the same globs,
npm and Debian packages and cache, --no-fetch: only what that script has fetched), plus every
file of --inputs (bench/data_inputs.sh). Each file is converted by both builds as a page, plain
and with line numbers, HTML and UBB, and the outputs are compared byte for byte. A change made
for speed must leave all of them equal; the script exits 1 when one differs.
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "agreement"))
import agreement  # noqa: E402  (its file choice, not its oracle)

MODES = [["-d"], ["-d", "-n"], ["--dialect", "ubb"], ["--dialect", "ubb", "-n"]]


def outputs(program, path, name, stx_dir, typed, mode, work):
    """The bytes one build writes for one file in one mode, or None when it refuses the file."""
    out = os.path.join(work, "page")  # the page names its output: the same name for both builds
    base = [program, "-q", "-o", out] + (["--stx-dir", stx_dir] if stx_dir else []) + mode
    for extra in ([["--type", name]] if typed else [[], ["--type", name]]):
        if os.path.exists(out):
            os.remove(out)
        if subprocess.run(base + extra + [path], capture_output=True).returncode == 0:
            with open(out, "rb") as f:
                return f.read()
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("languages", nargs="*")
    parser.add_argument("--old", required=True)
    parser.add_argument("--new", required=True)
    parser.add_argument("--stx-dir", default=os.path.join(agreement.ROOT, "stx"))
    parser.add_argument("--inputs", default="/tmp/speed-inputs")
    parser.add_argument("--files", type=int, default=40)
    parser.add_argument("--cache", default=os.path.join(tempfile.gettempdir(), "tintra-agreement"))
    args = parser.parse_args()
    names = args.languages or sorted(agreement.LANGUAGES)
    jobs = []
    for name in names:
        lang = agreement.LANGUAGES[name]
        paths = agreement.pick(agreement.candidates(lang, args.cache, False), lang, args.files,
                               400_000, 4_000_000)
        jobs += [(name, lang.typed, p) for p in paths]
    if os.path.isdir(args.inputs) and not args.languages:
        jobs += [("", False, os.path.join(args.inputs, f)) for f in sorted(os.listdir(args.inputs))
                 if ".8." not in f]
    differing, compared = [], 0
    with tempfile.TemporaryDirectory() as work:
        for name, typed, path in jobs:
            for mode in MODES:
                old = outputs(args.old, path, name, args.stx_dir, typed, mode, work)
                new = outputs(args.new, path, name, args.stx_dir, typed, mode, work)
                if old is None and new is None:
                    continue
                compared += 1
                if old != new:
                    differing.append("%s %s %s" % (name or "-", " ".join(mode), path))
    languages = sorted({n for n, _, _ in jobs if n})
    print("compared %d outputs of %d files (%s)" % (compared, len(jobs), " ".join(languages)))
    for line in differing:
        print("differs:", line)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
