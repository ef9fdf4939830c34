"""Runs a sweep: the points not yet in DIR, on a Dask cluster (a LocalCluster on the
loopback address by default, or one the user brings) or one after another in this
process, writing each point's result as it arrives."""

from __future__ import annotations

import hashlib
import itertools
import json
import sys
import time
import uuid
from typing import Callable, Dict, Iterator, List, Optional, Union

import kestower2 as k2
from kestower2.sweep.cluster_connection import (
    ClusterError,
    WorkerMismatch,
    check_workers,
    connect,
    default_worker_count,
    local_cluster,
)
from kestower2.sweep.cluster_start import ClusterStart
from kestower2.sweep.earlier_identity import earlier_digest
from kestower2.sweep.extra_measures import describe as describe_measures
from kestower2.sweep.point_batches import BatchSizer, PointResult, error_text, run_batch
from kestower2.sweep.point_run import PointOutcome, PointTask, exact_text, run_point
from kestower2.sweep.results_folder import FAULT_COLUMNS, ResultsFolder
from kestower2.sweep.sweep_file import SweepDefinition, load_scene_file
from kestower2.sweep.sweep_progress import Progress

__all__ = ["ClusterError", "WorkerMismatch", "run_sweep", "point_tasks", "Progress"]

DEFAULT_RETRIES = 2
# A sweep that one process would finish in less than this runs in this process: starting
# a cluster takes about as long.
SERIAL_BELOW_SECONDS = 3.0

# Called with each stored record (tests stop or disturb a sweep through it).
OnRecord = Callable[[Dict[str, str]], None]


def base_scene(definition: SweepDefinition) -> k2.Scene:
    """The scene every point starts from: the sweep's scene with its fixed parameters."""
    scene = k2.Scene.square() if definition.scene == "square" else load_scene_file(definition.scene)
    for name, value in definition.fixed.items():
        scene.set_parameter(name, value)
    return scene


def point_id(index: int, count: int) -> str:
    """Zero-padded so that file names sort in point order."""
    return f"{index:0{max(4, len(str(count - 1)))}d}"


def iter_point_tasks(definition: SweepDefinition, skip=frozenset()) -> Iterator[PointTask]:
    """The points' tasks in point order, made one at a time; those in skip left out."""
    count = len(definition.points)
    settings_args = tuple(definition.settings_args())
    for index in range(count):
        identifier = point_id(index, count)
        if identifier in skip:
            continue
        yield PointTask(
            point_id=identifier,
            parameters=tuple(zip(definition.swept, definition.points[index])),
            settings_args=settings_args,
            passes=definition.passes,
            keep_scene=definition.record.scene,
            trajectory_every=definition.record.trajectory_every,
            extra_measures=definition.measures,
            keep_archive=definition.record.archive,
        )


def point_tasks(definition: SweepDefinition) -> List[PointTask]:
    return list(iter_point_tasks(definition))


def sweep_identity(definition: SweepDefinition, scene: bytes) -> Dict[str, object]:
    """What makes two runs the same sweep: the bits of the scene, of the values the points
    are made from, the settings, the passes and the recordings."""
    described = {
        "scene": scene.hex(),
        "settings": definition.settings_args(),
        "passes": definition.passes,
        "swept": list(definition.swept),
        "points": definition.points.describe(),
        # Archives join the list only when kept: the sweeps made before they could be keep
        # their digest, and their folders resume.
        "record": [definition.record.scene, definition.record.trajectory_every]
        + ([True] if definition.record.archive else []),
    }
    if definition.measures:
        described["measures"] = describe_measures(definition.measures)
    digest = hashlib.sha256(json.dumps(described).encode()).hexdigest()
    return {
        "digest": digest,
        "scene": definition.scene,
        "settings": definition.settings_args(),
        "passes": definition.passes,
        "parameters": list(definition.swept),
        "points": len(definition.points),
        "measures": [name for name, _ in definition.measures],
    }


def done_record(task: PointTask, outcome: PointOutcome) -> Dict[str, str]:
    fault = outcome.fault
    record = _parameter_columns(task)
    record.update(
        status="done",
        step=str(outcome.step),
        fault_kind=fault.kind if fault else "",
        fault_step=str(fault.step) if fault else "",
        fault_taon=str(fault.taon) if fault else "",
        error="",
    )
    record.update({name: exact_text(v) for name, v in outcome.measures.items()})
    return record


def failed_record(task: PointTask, error: Union[BaseException, str]) -> Dict[str, str]:
    from kestower2.sweep.measures import MEASURE_NAMES

    record = _parameter_columns(task)
    message = error if isinstance(error, str) else error_text(error)
    record.update(status="failed", step="", error=message)
    extra = tuple(name for name, _ in task.extra_measures)
    record.update(dict.fromkeys(FAULT_COLUMNS + MEASURE_NAMES + extra, ""))
    return record


def _parameter_columns(task: PointTask) -> Dict[str, str]:
    record = {"point": task.point_id}
    record.update({name: exact_text(value) for name, value in task.parameters})
    return record


def run_sweep(
    definition: SweepDefinition,
    out: str,
    *,
    scheduler: Optional[str] = None,
    scheduler_file: Optional[str] = None,
    security=None,
    client=None,
    workers: Optional[int] = None,
    serial: bool = False,
    retries: int = DEFAULT_RETRIES,
    quiet: bool = False,
    bar: Optional[bool] = None,
    dashboard: bool = False,
    on_record: Optional[OnRecord] = None,
    point_function: Callable[[PointTask, bytes], PointOutcome] = run_point,
) -> Progress:
    """Runs the points of definition not yet done in out; returns the final progress.
    serial: one after another in this process; scheduler, scheduler_file (with Dask's
    security) or client (a distributed.Client or a cluster object): a cluster the user
    brings; workers: a LocalCluster of that many processes. With none of these, a sweep
    short enough runs in this process and any other on a LocalCluster of one process per
    core. bar: a progress bar (by default on a terminal)."""
    scene = base_scene(definition).to_bytes()
    identity = sweep_identity(definition, scene)
    brought = None
    if not serial and (client is not None or scheduler is not None or scheduler_file is not None):
        brought = connect(scheduler, scheduler_file, security, client)
    try:
        extra = [name for name, _ in definition.measures]
        with ResultsFolder(out, identity, list(definition.swept), extra,
                           lambda: earlier_digest(definition, scene)) as folder:
            folder.rebuild_summary()
            done = folder.done_points()
            progress = Progress(len(definition.points), len(done), quiet, bar)
            try:
                pending = iter_point_tasks(definition, done)
                run = _Run(scene, point_function, folder, progress, on_record, retries)
                if progress.done < progress.total:
                    if serial:
                        progress.begin()
                        run.serially(pending)
                    elif brought is not None:
                        run.on_dask(brought[0], pending, str(identity["digest"]))
                    elif workers is not None or dashboard:
                        run.on_local_cluster(workers or default_worker_count(), pending,
                                             str(identity["digest"]), dashboard)
                    else:
                        run.where_fastest(pending, str(identity["digest"]))
            finally:
                progress.finish()
            folder.rebuild_summary()
            return progress
    finally:
        if brought is not None and brought[1]:
            brought[0].close()


class _Run:
    """The points of one run of a sweep, and where their results go."""

    def __init__(self, scene, point_function, folder, progress, on_record, retries):
        self.scene, self.point_function = scene, point_function
        self.folder, self.progress = folder, progress
        self.on_record, self.retries = on_record, retries

    def store(self, task: PointTask, outcome: Optional[PointOutcome], error=None) -> None:
        if outcome is not None:
            record = done_record(task, outcome)
            self.folder.store(record, outcome.scene_bytes, outcome.trajectory_csv,
                              outcome.archive_bytes)
        else:
            record = failed_record(task, error)
            self.folder.store(record)
        self.progress.point(failed=outcome is None)
        if self.on_record is not None:
            self.on_record(record)

    def run_one(self, task: PointTask) -> float:
        """Runs the point here and stores it; gives the seconds it took."""
        started = time.perf_counter()
        try:
            outcome = self.point_function(task, self.scene)
        except Exception as error:  # recorded as failed; the sweep goes on
            seconds = time.perf_counter() - started
            self.store(task, None, error)
        else:
            seconds = time.perf_counter() - started
            self.store(task, outcome)
        return seconds

    def serially(self, pending: Iterator[PointTask]) -> None:
        for task in pending:
            self.run_one(task)

    def where_fastest(self, pending: Iterator[PointTask], digest: str) -> None:
        """The first point here, timed: a sweep it shows to be short goes on here, without
        the seconds a cluster takes to start."""
        cores = default_worker_count()
        first = next(pending, None)
        if first is None:
            return
        self.progress.begin()
        seconds = self.run_one(first)
        left = self.progress.total - self.progress.done
        if cores == 1 or seconds * left < SERIAL_BELOW_SECONDS:
            self.progress.tell("in this process: a short sweep")
            self.serially(pending)
        else:
            self.while_cluster_starts(cores, pending, digest)

    def while_cluster_starts(self, workers: int, pending: Iterator[PointTask], digest: str) -> None:
        """The points go on here, one at a time, while a local cluster starts; those left
        when it is up go to it."""
        start = ClusterStart(workers)
        try:
            while not start.ready.is_set():
                task = next(pending, None)
                if task is None:
                    return
                self.run_one(task)
            self.on_dask(start.client(), pending, digest)
        finally:
            start.close()

    def on_local_cluster(self, workers: int, pending, digest: str, dashboard: bool) -> None:
        with local_cluster(workers, dashboard) as client:
            if dashboard:
                print(f"kes2 sweep: the Dask dashboard is at {client.dashboard_link}",
                      file=sys.stderr, flush=True)
            self.on_dask(client, pending, digest)

    def on_dask(self, client, pending: Iterator[PointTask], digest: str) -> None:
        from distributed import as_completed

        workers = check_workers(client)
        if self.progress.new_done == 0:
            self.progress.begin()
        # Keys name the sweep and this run of it: a resume on the same scheduler never
        # meets the keys of batches made otherwise before.
        prefix = f"kes2-sweep-{digest[:16]}-{uuid.uuid4().hex[:8]}"
        sizer = BatchSizer(workers, self.progress.total - self.progress.done)
        in_flight = as_completed()
        batches: Dict[str, List[PointTask]] = {}

        def submit() -> bool:
            batch = list(itertools.islice(pending, sizer.size()))
            if not batch:
                return False
            key = f"{prefix}-points-{batch[0].point_id}-{batch[-1].point_id}"
            # The scene's few bytes travel with each batch: batches that all waited on one
            # shared piece of data would be kept on the worker that holds it.
            future = client.submit(run_batch, self.point_function, batch, self.scene,
                                   self.retries, key=key, pure=False, retries=self.retries)
            batches[future.key] = batch
            in_flight.add(future)
            return True

        # Two batches a worker: each has the next at hand when one ends.
        for _ in range(2 * workers):
            if not submit():
                break
        for future in in_flight:
            # A result lost with its worker since it was announced is made again by Dask:
            # result() waits for it (and raises the batch's error, or a cancellation).
            batch = batches.pop(future.key)
            try:
                results: List[PointResult] = future.result()
            except Exception as error:  # the batch's points are recorded as failed
                results = [(task, None, error_text(error), 0.0) for task in batch]
            future.release()
            sizer.seen(results)
            for task, outcome, error, _ in results:
                self.store(task, outcome, error)
            submit()
