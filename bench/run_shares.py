#!/usr/bin/env python3
"""Says which share of each source's bytes the page colours as code, comment and string.

    bench/run_shares.py --program BUILD/tintra-colorize FILE...

Each file is converted as UBB (no line numbers, default colours) and the source bytes inside each
colour run are counted: the comment colour, the string colour, and everything else (keywords
and plain text) as code. What a scan costs per byte depends on this mix: a string or a comment
is a bulk copy, code stops at every word.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

COMMENT = "#008000"
STRING = "#FF00FF"
RUN = re.compile(rb"\[color=(#[0-9A-F]{6})\](.*?)\[/color\]", re.S)


def source_bytes(markup):
    """The count of source bytes a piece of UBB stands for: the inert bold pair is one '['."""
    return len(markup.replace(b"[[b][/b]", b"[").replace(b"\r\n", b"\n"))


def shares(program, path, work):
    out = os.path.join(work, "page")
    subprocess.run([program, "-q", "--dialect", "ubb", "-o", out, path], check=True)
    with open(out, "rb") as f:
        page = f.read()
    counts = {"comment": 0, "string": 0}
    for match in RUN.finditer(page):
        colour = match.group(1).decode()
        kind = {COMMENT: "comment", STRING: "string"}.get(colour)
        if kind:
            counts[kind] += source_bytes(match.group(2))
    total = source_bytes(RUN.sub(lambda m: m.group(2), page))
    counts["code"] = total - counts["comment"] - counts["string"]
    return total, counts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    print("| input | code | comment | string |")
    print("|---|---:|---:|---:|")
    with tempfile.TemporaryDirectory() as work:
        for path in args.files:
            total, counts = shares(args.program, path, work)
            print("| %s | %s |" % (os.path.basename(path), " | ".join(
                "%.1f %%" % (100.0 * counts[k] / total) for k in ("code", "comment", "string"))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
