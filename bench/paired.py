#!/usr/bin/env python3
"""Times two commands as whole processes in turn, A B A B ..., and prints their medians.

    bench/paired.py --runs N --a 'COMMAND A' --b 'COMMAND B' [--before-a 'CMD'] [--before-b 'CMD']

Each command is split as a shell splits words and run without a shell, its output thrown away.
A --before command runs (untimed) before every run of its side: to remove an output so that
every run writes a new file, or to create one so that every run replaces it. One warm-up run of
each side is not counted. Prints one line of JSON: the median wall seconds of each side, the
median of the pairwise ratios B / A (the figure to quote on a loaded machine, since each pair
ran back to back), the range of those ratios and the peak resident memory of each side in MB,
from one more run under /usr/bin/time (a child of this interpreter would count the
interpreter's own memory as its peak).
"""
import argparse
import json
import os
import shlex
import statistics
import subprocess
import tempfile
import time


def run(command, before):
    if before:
        subprocess.run(shlex.split(before), check=True)
    start = time.perf_counter_ns()
    status = subprocess.run(shlex.split(command), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL).returncode
    seconds = (time.perf_counter_ns() - start) / 1e9
    if status != 0:
        raise SystemExit(f"paired: {command!r} failed with status {status}")
    return seconds


def peak_mb(command, before):
    if not os.path.exists("/usr/bin/time"):
        return None
    if before:
        subprocess.run(shlex.split(before), check=True)
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + shlex.split(command),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        return round(int(report.read().split()[-1]) / 1024, 1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--a", required=True)
    parser.add_argument("--b", required=True)
    parser.add_argument("--before-a", default="")
    parser.add_argument("--before-b", default="")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    run(args.a, args.before_a)
    run(args.b, args.before_b)
    a_times, b_times, ratios = [], [], []
    for _ in range(args.runs):
        a = run(args.a, args.before_a)
        b = run(args.b, args.before_b)
        a_times.append(a)
        b_times.append(b)
        ratios.append(b / a)
    print(json.dumps({
        "runs": args.runs,
        "a_median_s": statistics.median(a_times),
        "b_median_s": statistics.median(b_times),
        "ratio_b_over_a_median": statistics.median(ratios),
        "ratio_min": min(ratios),
        "ratio_max": max(ratios),
        "a_peak_mb": peak_mb(args.a, args.before_a),
        "b_peak_mb": peak_mb(args.b, args.before_b),
    }))


if __name__ == "__main__":
    main()
