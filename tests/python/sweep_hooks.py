"""Point functions that disturb a sweep, for the sweep tests. The workers import this
module: the tests put this folder on the PYTHONPATH the worker processes inherit.

KES_SWEEP_TEST_FOLDER names a folder where the points leave their traces;
KES_SWEEP_TEST_STALL names the point whose first try stalls until the test kills it."""

import os
import time

from distributed import get_worker

from kestower2.sweep import run_point

FOLDER = "KES_SWEEP_TEST_FOLDER"
STALL = "KES_SWEEP_TEST_STALL"
STALLED_PID = "stalled-pid"


def run_point_noting_worker(task):
    """run_point, leaving the address of the worker that ran it."""
    folder = os.environ[FOLDER]
    with open(os.path.join(folder, f"address-{os.getpid()}"), "w") as file:
        file.write(get_worker().address)
    return run_point(task)


def run_point_stalling_once(task):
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
    return run_point_noting_worker(task)
