"""Sweep benchmark (run by make bench): 200 points of a 60-taon E scene, 500 passes each,
on a Dask LocalCluster of one worker process per core against the same points one after
another in this process, each pass on one thread as a worker runs it. The cluster should
use every core: a ratio of at least 1.7 on two cores. Also shown: the points one after
another with the engine's helper threads sharing each pass over the cores.

    PYTHONPATH=build/python /usr/bin/python3 bench/sweep_bench.py [--points-a1 20 --points-b1 10 --passes 500]
"""

import argparse
import json
import os
import resource
import sys
import tempfile
import time

import kestower2 as k2
from bench_scenes import sixty_taon_scene
from kestower2.sweep import parse_sweep, run_sweep
from kestower2.sweep.runner import default_worker_count

TARGET_RATIO_TWO_CORES = 1.7


def cpu_seconds():
    """CPU time of this process and of its children that have ended (the LocalCluster's
    workers, the one-core run), user and system."""
    own = resource.getrusage(resource.RUSAGE_SELF)
    children = resource.getrusage(resource.RUSAGE_CHILDREN)
    return own.ru_utime + own.ru_stime + children.ru_utime + children.ru_stime


def timed_sweep(definition, out, **where):
    """Points per second from the first point's start to the last point's end, and the
    wall time of the whole call (a cluster's start and stop included)."""
    finished = []
    started = time.monotonic()
    progress = run_sweep(definition, out, quiet=True,
                         on_record=lambda record: finished.append(time.monotonic()), **where)
    wall = time.monotonic() - started
    if progress.failed:
        sys.exit(f"sweep_bench: {progress.failed} points failed in {out}")
    return len(finished) / (finished[-1] - progress.started), wall


def timed_sweep_without_helpers(definition, out):
    """timed_sweep with the points one after another in this process, each pass on the
    calling thread alone, as a sweep's worker runs them."""
    k2.use_helper_threads(False)
    try:
        return timed_sweep(definition, out, serial=True)
    finally:
        k2.use_helper_threads(True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--points-a1", type=int, default=20)
    parser.add_argument("--points-b1", type=int, default=10)
    parser.add_argument("--passes", type=int, default=500)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="kes2-sweep-bench-") as folder:
        scene_path = os.path.join(folder, "sixty.kes2")
        sixty_taon_scene(speed=0.1).save(scene_path)
        sweep = {"scene": scene_path, "settings": {"formula": "E"}, "passes": args.passes,
                 "grid": {"A1": {"from": "0.5", "to": 3, "count": args.points_a1},
                          "B1": {"from": "0.5", "to": 3, "count": args.points_b1}}}
        definition = parse_sweep(json.dumps(sweep), folder)
        points = len(definition.points)
        workers = default_worker_count()

        load_before = os.getloadavg()
        cpu = [cpu_seconds()]
        serial_rate, serial_wall = timed_sweep_without_helpers(
            definition, os.path.join(folder, "serial"))
        cpu.append(cpu_seconds())
        helpers_rate, helpers_wall = timed_sweep(
            definition, os.path.join(folder, "helpers"), serial=True)
        cpu.append(cpu_seconds())
        cluster_rate, cluster_wall = timed_sweep(definition, os.path.join(folder, "cluster"))
        cpu.append(cpu_seconds())
        load_after = os.getloadavg()
        cpu_per_point = [(after - before) / points for before, after in zip(cpu, cpu[1:])]
        summaries = {
            name: open(os.path.join(folder, name, "summary.csv")).read()
            for name in ("serial", "helpers", "cluster")
        }
        same = len(set(summaries.values())) == 1

    ratio = cluster_rate / serial_rate
    helpers_ratio = cluster_rate / helpers_rate
    print(f"sweep of {points} points of a 60-taon E scene, {args.passes} passes each")
    print(f"{'run':<36}{'points/s':>10}{'wall s':>10}{'CPU s/point':>13}")
    rows = [("one process", serial_rate, serial_wall),
            ("one process, engine's helper threads", helpers_rate, helpers_wall),
            (f"LocalCluster, {workers} worker processes", cluster_rate, cluster_wall)]
    for (name, rate, wall), cpu_point in zip(rows, cpu_per_point):
        print(f"{name:<36}{rate:>10.2f}{wall:>10.1f}{cpu_point:>13.3f}")
    print(f"ratio cluster/one process: {ratio:.2f} (target on 2 cores: {TARGET_RATIO_TWO_CORES})")
    print(f"ratio cluster/one process with the engine's helper threads: {helpers_ratio:.2f}")
    print(f"summaries of the three runs equal: {same}")
    print("load average (1, 5, 15 min) before: %.2f %.2f %.2f, after: %.2f %.2f %.2f"
          % (load_before + load_after))
    if workers == 2 and ratio < TARGET_RATIO_TWO_CORES:
        print("below the target (other work on the machine shows in the load average)")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
