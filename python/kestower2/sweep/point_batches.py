"""Points run in batches: a task of the cluster runs points one after another until it
has about half a second of work, so that the cluster's cost per task (a few milliseconds)
is shared by many short points, while long points still go one to a task."""

from __future__ import annotations

import statistics
import time
from typing import Callable, List, Optional, Tuple

import kestower2 as k2
from kestower2.sweep.point_run import PointOutcome, PointTask

TARGET_BATCH_SECONDS = 0.5
# Batches small enough that every worker gets several: the last ones end close together
# (for short points; a long point is a batch of its own).
BATCHES_PER_WORKER_AT_LEAST = 4

# A point's result: the outcome, or the error that stopped it, and the seconds it took.
PointResult = Tuple[PointTask, Optional[PointOutcome], Optional[str], float]


def error_text(error: BaseException) -> str:
    return f"{type(error).__name__}: {error}".replace("\n", " ")


def run_batch(
    point_function: Callable[[PointTask, bytes], PointOutcome],
    tasks: List[PointTask],
    base_scene: bytes,
    retries: int,
) -> List[PointResult]:
    """Runs the points on this worker; a point that raises is tried retries times more,
    then given back with its error, and the batch goes on."""
    # A worker process per core already keeps every core busy: the engine's helper
    # threads would only make the workers' passes compete for the same cores.
    k2.use_helper_threads(False)
    results = []
    for task in tasks:
        started = time.perf_counter()
        outcome, error = None, None
        for _ in range(retries + 1):
            try:
                outcome, error = point_function(task, base_scene), None
                break
            except Exception as raised:  # given back as the point's error
                error = error_text(raised)
        results.append((task, outcome, error, time.perf_counter() - started))
    return results


class BatchSizer:
    """How many points the next batch takes: one at first, then as many as fill
    TARGET_BATCH_SECONDS at the median time of the points seen so far."""

    def __init__(self, workers: int, points: int):
        self.workers = max(workers, 1)
        self.largest = max(1, points // (self.workers * BATCHES_PER_WORKER_AT_LEAST))
        self.seconds: List[float] = []

    def seen(self, results: List[PointResult]) -> None:
        self.seconds.extend(result[3] for result in results)

    def size(self) -> int:
        if len(self.seconds) < self.workers:
            return 1
        per_point = max(statistics.median(self.seconds[-64:]), 1e-6)
        return max(1, min(int(TARGET_BATCH_SECONDS / per_point), self.largest))
