"""Sweep benchmark (run by make bench): how the command's default choice (a LocalCluster of
one worker process per core, or this process for a short sweep) compares with the points
run one after another in this process, on three sweeps:

  long points     200 points of a 60-taon E scene, 500 passes each: the cluster should use
                  every core (at least 1.8 times the points per second on two cores);
  README example  the square scene's 336 points of 5000 passes: not slower than --serial;
  1-pass points   200 points of one pass: at least 0.9 times the serial speed (a sweep
                  this short runs in this process).

Taken by turns: serial, default, default, serial (the machine's drift over the run falls
on both sides alike); each ratio is the sum of the serial times over the sum of the
default times, wall time of the whole call (a cluster's start and stop included). Also
shown: the 1-pass points on a cluster forced with --workers, its cost per point.

    PYTHONPATH=build/python /usr/bin/python3 bench/sweep_bench.py [--long-points 200 --turns 1]
"""

import argparse
import json
import os
import sys
import tempfile
import time

import kestower2 as k2
from bench_scenes import sixty_taon_scene
from kestower2.sweep import parse_sweep, read_sweep_file, run_sweep
from kestower2.sweep.runner import default_worker_count

HERE = os.path.dirname(os.path.abspath(__file__))
README_EXAMPLE = os.path.join(HERE, "..", "docs", "examples", "sweep-square.json")
TARGETS = {"long points": 1.8, "README example": 1.0, "1-pass points": 0.9}


def timed(definition, out, **where):
    """Wall seconds of the whole call, and of its points alone (first start to last end)."""
    finished = []
    started = time.monotonic()
    progress = run_sweep(definition, out, quiet=True,
                         on_record=lambda record: finished.append(time.monotonic()), **where)
    wall = time.monotonic() - started
    if progress.failed:
        sys.exit(f"sweep_bench: {progress.failed} points failed in {out}")
    return wall, finished[-1] - progress.started


def serial_as_a_worker(definition, out):
    """The points one after another in this process, each pass on the calling thread alone,
    as a worker runs them (the engine's helpers would take the other core)."""
    k2.use_helper_threads(False)
    try:
        return timed(definition, out, serial=True)
    finally:
        k2.use_helper_threads(True)


def sweeps(folder, long_points):
    scene_path = os.path.join(folder, "sixty.kes2")
    sixty_taon_scene(speed=0.1).save(scene_path)
    grid = {"A1": {"from": "0.5", "to": 3, "count": max(long_points // 10, 1)},
            "B1": {"from": "0.5", "to": 3, "count": 10}}
    long = {"scene": scene_path, "settings": {"formula": "E"}, "passes": 500, "grid": grid}
    short = dict(long, passes=1, grid={"A1": {"from": "0.5", "to": 3, "count": 20}, "B1": grid["B1"]})
    return {
        "long points": parse_sweep(json.dumps(long), folder),
        "README example": read_sweep_file(README_EXAMPLE),
        "1-pass points": parse_sweep(json.dumps(short), folder),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--long-points", type=int, default=200)
    parser.add_argument("--turns", type=int, default=1, help="serial-default-default-serial rounds")
    parser.add_argument("--only", choices=sorted(TARGETS), action="append")
    args = parser.parse_args()
    workers = default_worker_count()
    load_before = os.getloadavg()
    rows, same = [], True
    with tempfile.TemporaryDirectory(prefix="kes2-sweep-bench-") as folder:
        for name, definition in sweeps(folder, args.long_points).items():
            if args.only and name not in args.only:
                continue
            times = {"serial": [0.0, 0.0], "default": [0.0, 0.0]}
            outs = []
            for turn in range(args.turns):
                for side in ("serial", "default", "default", "serial"):
                    out = os.path.join(folder, f"{name}-{side}-{turn}-{len(outs)}".replace(" ", "-"))
                    outs.append(out)
                    wall, points = (serial_as_a_worker(definition, out) if side == "serial"
                                    else timed(definition, out))
                    times[side][0] += wall
                    times[side][1] += points
            summaries = {open(os.path.join(out, "summary.csv")).read() for out in outs}
            same = same and len(summaries) == 1
            rows.append((name, len(definition.points), times))
        if not args.only or "1-pass points" in args.only:
            definition = sweeps(folder, args.long_points)["1-pass points"]
            wall, points = timed(definition, os.path.join(folder, "forced"), workers=workers)
            forced = (wall, points, len(definition.points))
    load_after = os.getloadavg()

    print(f"sweeps on {workers} cores, {args.turns} turn(s) of serial-default-default-serial")
    print(f"{'sweep':<16}{'points':>7}{'serial s':>10}{'default s':>11}{'ratio':>7}"
          f"{'points only':>13}{'target':>8}")
    for name, count, times in rows:
        ratio = times["serial"][0] / times["default"][0]
        points_ratio = times["serial"][1] / times["default"][1]
        print(f"{name:<16}{count:>7}{times['serial'][0] / (2 * args.turns):>10.2f}"
              f"{times['default'][0] / (2 * args.turns):>11.2f}{ratio:>7.2f}{points_ratio:>13.2f}"
              f"{TARGETS[name]:>8.1f}")
    if not args.only or "1-pass points" in args.only:
        wall, points, count = forced
        print(f"1-pass points on a forced cluster of {workers} workers: {wall:.2f} s in all, "
              f"{1000 * points / count:.1f} ms per point once the cluster runs")
    print(f"the folders of each sweep are equal: {same}")
    print("load average (1, 5, 15 min) before: %.2f %.2f %.2f, after: %.2f %.2f %.2f"
          % (load_before + load_after))
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
