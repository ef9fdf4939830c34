"""The Python module against the C++ engine (run by make bench):

- passes per second of Scene.run on a 60-taon scene, for each formula, against kes2 run of
  the same scene and settings (the C++ engine as users run it); the module should reach at
  least 95% of kes2's rate;
- the cost of one Scene.step() call from a Python loop on the 4-taon square scene, against
  the time of one pass in kes2 run and in Scene.run.

Usage: PYTHONPATH=build/python python3 bench/python_module_bench.py build/cli/kes2
Rounds alternate between the two, and each figure is the median of its rounds, so that
other work of a shared machine falls on both alike.
"""

import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import kestower2 as k2
from bench_scenes import sixty_taon_scene

ROUNDS = 5
TARGET = 0.95
PASSES = {"E": 1500, "PE": 1000, "PES": 60}


def kes2_seconds(kes2, source, out, passes, settings):
    start = time.perf_counter()
    subprocess.run([kes2, "run", str(source), "--steps", str(passes), *settings.to_args(),
                    "--quiet", "--out", str(out)], check=True)
    return time.perf_counter() - start


def module_seconds(source, passes, settings):
    scene = k2.Scene.load(str(source))
    start = time.perf_counter()
    scene.run(passes, settings)
    return time.perf_counter() - start


def pass_rates(kes2, folder):
    source = folder / "sixty.kes2"
    sixty_taon_scene(speed=0.05).save(str(source))
    rows = []
    for formula, passes in PASSES.items():
        settings = k2.Settings(formula=formula)
        module, cpp = [], []
        for _ in range(ROUNDS):
            module.append(passes / module_seconds(source, passes, settings))
            cpp.append(passes / kes2_seconds(kes2, source, folder / "out.kes2", passes, settings))
        rows.append((formula, statistics.median(module), statistics.median(cpp)))
    return rows


def step_costs(kes2, folder):
    source = folder / "square.kes2"
    k2.Scene.square().save(str(source))
    settings = k2.Settings()
    calls = 50000
    step, run, cpp = [], [], []
    for _ in range(ROUNDS):
        scene = k2.Scene.load(str(source))
        start = time.perf_counter()
        for _ in range(calls):
            scene.step(settings)
        step.append((time.perf_counter() - start) / calls)
        run.append(module_seconds(source, 20 * calls, settings) / (20 * calls))
        # kes2's start-up, measured with no passes, is taken off its time.
        empty = kes2_seconds(kes2, source, folder / "out.kes2", 0, settings)
        full = kes2_seconds(kes2, source, folder / "out.kes2", 20 * calls, settings)
        cpp.append((full - empty) / (20 * calls))
    return statistics.median(step), statistics.median(run), statistics.median(cpp)


def main():
    kes2 = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        print("\nkestower2 (Python) against kes2 run: passes per second, 60 taons, "
              f"median of {ROUNDS} alternating rounds")
        print(f"{'formula':<8}{'module':>12}{'kes2 run':>12}{'ratio':>9}")
        worst = float("inf")
        for formula, module, cpp in pass_rates(kes2, folder):
            worst = min(worst, module / cpp)
            print(f"{formula:<8}{module:>12.1f}{cpp:>12.1f}{module / cpp:>8.1%}")
        verdict = "reached" if worst >= TARGET else "NOT reached"
        print(f"target {TARGET:.0%} of the C++ rate: {verdict} (lowest {worst:.1%})")

        step, run, cpp = step_costs(kes2, folder)
        print("\nOne pass of the 4-taon square scene (formula E), microseconds:")
        print(f"  Scene.step() called from a Python loop  {step * 1e6:8.2f}")
        print(f"  Scene.run(N), per pass                  {run * 1e6:8.2f}")
        print(f"  kes2 run, per pass                      {cpp * 1e6:8.2f}")
        print(f"  cost of a step() call beyond the pass   {(step - cpp) * 1e6:8.2f}")


if __name__ == "__main__":
    main()
