"""Shared fixtures of the kestower2 tests: the kes2 binary of the same build, and scenes
built the same way everywhere."""

import os
import signal
import subprocess
import threading

import numpy as np
import pytest

import kestower2 as k2


@pytest.fixture(scope="session")
def kes2():
    """Runs the kes2 of this build tree: kes2(*args) -> CompletedProcess (text)."""
    path = os.environ.get("KES2")
    if not path or not os.access(path, os.X_OK):
        pytest.fail("KES2 must name the kes2 binary of this build (CTest sets it)")

    def run(*args):
        return subprocess.run([path, *map(str, args)], capture_output=True, text=True, check=False)

    return run


def random_scene(seed, taons, spread=False, dt="0.001"):
    """taons present taons at rest-ish in a ball of radius 3, at least 0.3 apart, with
    parameters between 0.5 and 3; in the first slots, or spread over all 60."""
    rng = np.random.default_rng(seed)
    scene = k2.Scene()
    scene.dt = dt
    for name in ("A1", "B1", "C1", "D1", "F1", "A2", "B2", "C2", "D2", "F2"):
        scene.set_parameter(name, float(rng.uniform(0.5, 3)))
    slots = sorted(rng.choice(60, taons, replace=False) + 1) if spread else range(1, taons + 1)
    placed = []
    for k in slots:
        while True:
            p = rng.uniform(-3, 3, 3)
            if np.linalg.norm(p) <= 3 and all(np.linalg.norm(p - q) >= 0.3 for q in placed):
                break
        placed.append(p)
        scene.set_taon(int(k), position=p, velocity=rng.uniform(-0.05, 0.05, 3), present=True)
    return scene


def approaching_pair():
    """Taons 1 and 2 flying at each other without force (A = 0) in steps of exactly 2^-10:
    they meet at the origin after pass 512, and pass 513 faults (r = 0)."""
    scene = k2.Scene()
    scene.dt = "0.0009765625"
    for name in ("B1", "C1", "D1", "F1", "B2", "C2", "D2", "F2"):
        scene.set_parameter(name, 1)
    scene.set_taon(1, position=(-0.5, 0, 0), velocity=(1, 0, 0), present=True)
    scene.set_taon(2, position=(0.5, 0, 0), velocity=(-1, 0, 0), present=True)
    return scene


def ctrl_c_once_running(scene):
    """A started thread that sends this process SIGINT (Ctrl-C) once a run has the scene:
    join it after the run."""

    def interrupt_once_running():
        while True:
            try:
                scene.dt = scene.dt
            except RuntimeError:
                break
        os.kill(os.getpid(), signal.SIGINT)

    interrupter = threading.Thread(target=interrupt_once_running)
    interrupter.start()
    return interrupter
