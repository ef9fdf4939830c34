"""Point functions that disturb a sweep, for the sweep tests. The workers import this
module: the tests put this folder on the PYTHONPATH the worker processes inherit.

KES_SWEEP_TEST_FOLDER names a folder where the points leave their traces;
KES_SWEEP_TEST_STALL names the point whose first try stalls until the test kills it."""

import json
import os
import time

import numpy as np
import psutil
from distributed import get_worker

from kestower2.sweep import run_point

FOLDER = "KES_SWEEP_TEST_FOLDER"
STALL = "KES_SWEEP_TEST_STALL"
STALLED_PID = "stalled-pid"


def listening_addresses():
    """The addresses this process listens on."""
    return sorted({c.laddr.ip for c in psutil.Process().connections("inet") if c.status == "LISTEN"})


def run_point_noting_worker(task, base_scene):
    """run_point, leaving the address of the worker that ran it and those it listens on."""
    folder = os.environ[FOLDER]
    with open(os.path.join(folder, f"worker-{os.getpid()}.json"), "w") as file:
        json.dump({"address": get_worker().address, "listening": listening_addresses()}, file)
    return run_point(task, base_scene)


def run_point_stalling_once(task, base_scene):
    """run_point; the first try of the point named by KES_SWEEP_TEST_STALL writes its
    worker's process id to FOLDER/stalled-pid and waits to be killed."""
    folder = os.environ[FOLDER]
    marker = os.path.join(folder, STALLED_PID)
    if task.point_id == os.environ[STALL] and not os.path.exists(marker):
        temporary = marker + ".tmp"
        with open(temporary, "w") as file:
            file.write(str(os.getpid()))
        os.replace(temporary, marker)
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline:
            time.sleep(0.05)
        raise RuntimeError("the test did not kill the worker of the stalled point")
    return run_point_noting_worker(task, base_scene)


def speed_of_taon_one(scene):
    """A measure of the user's: the final speed of taon 1, in 80-bit arithmetic."""
    return np.sqrt(np.sum(scene.velocities[0] ** 2))


def recorded_frames(scene, trajectory):
    """A measure of the user's that reads the trajectory."""
    return len(trajectory.steps)


MAIN_PID = "KES_SWEEP_TEST_MAIN_PID"
# The local cluster being started while the sweep's own process runs points (a test puts
# it here): the second point run there waits for it, so that the others go to its workers.
CLUSTER_STARTS = []


def run_point_noting_process(task, base_scene):
    """run_point, leaving FOLDER/ran-POINT with the id of the process that ran it; in the
    sweep's own process, a point after the first waits until the cluster being started is up."""
    if str(os.getpid()) == os.environ[MAIN_PID] and task.point_id != "0000" and CLUSTER_STARTS:
        CLUSTER_STARTS[-1].ready.wait(120)
    with open(os.path.join(os.environ[FOLDER], f"ran-{task.point_id}"), "w") as file:
        file.write(str(os.getpid()))
    return run_point(task, base_scene)
