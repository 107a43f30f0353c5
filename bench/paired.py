#!/usr/bin/env python3
"""Times two commands as whole processes in turn, A B A B ..., and prints their medians.

    bench/paired.py --runs N --a 'COMMAND A' --b 'COMMAND B' [--before-a 'CMD'] [--before-b 'CMD']
                    [--c 'COMMAND C' [--before-c 'CMD']]

Each command is split as a shell splits words and run without a shell, its output thrown away.
A --before command runs (untimed) before every run of its side: to remove an output so that
every run writes a new file, or to create one so that every run replaces it. One warm-up run of
each side is not counted. Prints one line of JSON: the median wall seconds of each side, the
median of the pairwise ratios B / A (the figure to quote on a loaded machine, since each pair
ran back to back), the range of those ratios and the peak resident memory of each side in MB,
from one more run under /usr/bin/time (a child of this interpreter would count the
interpreter's own memory as its peak). A third command C, when given, runs in the same rounds
(A B C A B C ...) and is reported against A and against B: two builds side by side against
one floor, and against each other.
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
    parser.add_argument("--c", default="")
    parser.add_argument("--before-c", default="")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    sides = [("a", args.a, args.before_a), ("b", args.b, args.before_b)]
    if args.c:
        sides.append(("c", args.c, args.before_c))
    for _, command, before in sides:
        run(command, before)
    times = {name: [] for name, _, _ in sides}
    for _ in range(args.runs):
        for name, command, before in sides:
            times[name].append(run(command, before))
    result = {"runs": args.runs}
    for name, _, _ in sides:
        result[f"{name}_median_s"] = statistics.median(times[name])
    # B against A under the names used before a third side existed; C against A and against B.
    pairs = [("b", "a", "ratio_b_over_a_median", "ratio_min", "ratio_max")]
    if args.c:
        pairs += [("c", "a", "ratio_c_over_a_median", "ratio_c_over_a_min", "ratio_c_over_a_max"),
                  ("c", "b", "ratio_c_over_b_median", "ratio_c_over_b_min", "ratio_c_over_b_max")]
    for top, bottom, median_key, min_key, max_key in pairs:
        ratios = [t / b for t, b in zip(times[top], times[bottom])]
        result[median_key] = statistics.median(ratios)
        result[min_key] = min(ratios)
        result[max_key] = max(ratios)
    for name, command, before in sides:
        result[f"{name}_peak_mb"] = peak_mb(command, before)
    print(json.dumps(result))


if __name__ == "__main__":
    main()
