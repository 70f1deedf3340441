#!/usr/bin/env python3
"""The command line's data jobs against a plain read of the same log.

    commandline.py TALLIVAR DATA [--reps N]

Times `tallivar --check DATA` and `tallivar --export-csv OUT DATA --force`,
each a fresh process of the real program as a user runs it, against `cat`
of DATA/ROUNDS.DAT into /dev/null, measured in the same run. The file is
read once first, so every run finds it in the page cache. Prints a RESULT
line per job (median wall time of N runs, the reference's median, their
ratio, the largest peak memory of the runs, the size of ROUNDS.DAT) and
the median processor time (user + system) of each beside it.
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def timed(argv, expect):
    """Wall time, processor time and peak memory (KiB) of one child."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    p = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if p.returncode not in expect:
        sys.exit(f"{argv[0]} {' '.join(argv[1:])}: exit status {p.returncode}: {p.stderr.decode()}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu, after.ru_maxrss


def main():
    args = sys.argv[1:]
    reps = 5
    if "--reps" in args:
        i = args.index("--reps")
        reps = int(args[i + 1])
        del args[i:i + 2]
    program, data = os.path.abspath(args[0]), os.path.abspath(args[1])
    log = os.path.join(data, "ROUNDS.DAT")
    size = os.path.getsize(log)
    rounds = size // 133
    out = tempfile.mkdtemp(prefix="tallivar-csv-")
    try:
        subprocess.run(["cat", log], stdout=subprocess.DEVNULL, check=True)
        jobs = {
            "check": ([program, "--check", data], (0,)),
            "export": ([program, "--export-csv", out, data, "--force"], (0,)),
        }
        reference = [timed(["cat", log], (0,)) for _ in range(reps)]
        ref_wall = statistics.median(r[0] for r in reference)
        ref_cpu = statistics.median(r[1] for r in reference)
        for job, (argv, expect) in jobs.items():
            runs = [timed(argv, expect) for _ in range(reps)]
            wall = statistics.median(r[0] for r in runs)
            cpu = statistics.median(r[1] for r in runs)
            # ru_maxrss of the children is the largest child so far: the
            # reference's cat is far smaller than the program.
            peak = max(r[2] for r in runs)
            print(f"RESULT job={job} rounds={rounds} time={wall:.4f} reference={ref_wall:.4f} "
                  f"ratio={wall / ref_wall:.2f} peak_kib={peak} data_kib={size // 1024}")
            print(f"  {job}: processor time {cpu:.4f} s, cat {ref_cpu:.4f} s")
        version = [timed([program, "--version"], (0,)) for _ in range(reps)]
        print(f"  start-up alone (--version): {statistics.median(r[0] for r in version):.4f} s")
    finally:
        shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    main()
