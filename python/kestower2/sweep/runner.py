"""Runs a sweep: the points not yet in DIR, on a Dask cluster (a LocalCluster on the
loopback address by default, or an existing scheduler) or one after another in this
process, writing each point's result as it arrives."""

from __future__ import annotations

import functools
import hashlib
import json
import logging
import os
import sys
import time
from typing import Callable, Dict, List, Optional

import numpy as np

import kestower2 as k2
from kestower2.sweep.point_run import PointOutcome, PointTask, exact_text, run_point
from kestower2.sweep.results_folder import FAULT_COLUMNS, ResultsFolder
from kestower2.sweep.sweep_file import SweepDefinition

DEFAULT_RETRIES = 2
LOOPBACK = "127.0.0.1"

# Called with each stored record (tests stop or disturb a sweep through it).
OnRecord = Callable[[Dict[str, str]], None]


def base_scene(definition: SweepDefinition) -> k2.Scene:
    """The scene every point starts from: the sweep's scene with its fixed parameters."""
    scene = k2.Scene.square() if definition.scene == "square" else k2.Scene.load(definition.scene)
    for name, value in definition.fixed.items():
        scene.set_parameter(name, value)
    return scene


def point_ids(count: int) -> List[str]:
    """Zero-padded so that file names sort in point order."""
    width = max(4, len(str(count - 1)))
    return [f"{i:0{width}d}" for i in range(count)]


def point_tasks(definition: SweepDefinition) -> List[PointTask]:
    return [
        PointTask(
            point_id=point_id,
            parameters=tuple(zip(definition.swept, values)),
            settings_args=tuple(definition.settings_args()),
            passes=definition.passes,
            keep_scene=definition.record.scene,
            trajectory_every=definition.record.trajectory_every,
        )
        for point_id, values in zip(point_ids(len(definition.points)), definition.points)
    ]


def sweep_identity(definition: SweepDefinition, scene: bytes) -> Dict[str, object]:
    """What makes two runs the same sweep: the bits of the scene, of every point's values,
    the settings, the passes and the recordings."""
    described = {
        "scene": scene.hex(),
        "settings": definition.settings_args(),
        "passes": definition.passes,
        "swept": list(definition.swept),
        "points": [[np.longdouble(v).tobytes()[:10].hex() for v in p] for p in definition.points],
        "record": [definition.record.scene, definition.record.trajectory_every],
    }
    digest = hashlib.sha256(json.dumps(described).encode()).hexdigest()
    return {
        "digest": digest,
        "scene": definition.scene,
        "settings": definition.settings_args(),
        "passes": definition.passes,
        "parameters": list(definition.swept),
        "points": len(definition.points),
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


def failed_record(task: PointTask, error: BaseException) -> Dict[str, str]:
    from kestower2.sweep.measures import MEASURE_NAMES

    record = _parameter_columns(task)
    message = f"{type(error).__name__}: {error}".replace("\n", " ")
    record.update(status="failed", step="", error=message)
    record.update(dict.fromkeys(FAULT_COLUMNS + MEASURE_NAMES, ""))
    return record


def _parameter_columns(task: PointTask) -> Dict[str, str]:
    record = {"point": task.point_id}
    record.update({name: exact_text(value) for name, value in task.parameters})
    return record


class Progress:
    """Points done, failed, rate and time left, on one line of stderr (rewritten on a
    terminal, a new line every few seconds otherwise)."""

    def __init__(self, total: int, already: int, quiet: bool):
        self.total, self.done, self.failed = total, already, 0
        self.quiet = quiet
        self.started = time.monotonic()
        self.new_done = 0
        self.shown = 0.0
        self.terminal = sys.stderr.isatty()

    def begin(self) -> None:
        """The points start now (after the cluster has started): the rate counts from here."""
        self.started = time.monotonic()

    def point(self, failed: bool) -> None:
        self.done += 1
        self.new_done += 1
        self.failed += failed
        now = time.monotonic()
        if now - self.shown >= (0.5 if self.terminal else 5.0) or self.done == self.total:
            self.shown = now
            self.show()

    def line(self) -> str:
        elapsed = max(time.monotonic() - self.started, 1e-9)
        rate = self.new_done / elapsed
        left = (self.total - self.done) / rate if rate > 0 else float("nan")
        left_text = time.strftime("%H:%M:%S", time.gmtime(left)) if np.isfinite(left) else "?"
        return (
            f"kes2 sweep: {self.done}/{self.total} points, {self.failed} failed, "
            f"{rate:.2f} points/s, {left_text} left"
        )

    def show(self) -> None:
        if not self.quiet:
            end = "\r" if self.terminal and self.done < self.total else "\n"
            print(self.line(), end=end, file=sys.stderr, flush=True)


def run_sweep(
    definition: SweepDefinition,
    out: str,
    *,
    scheduler: Optional[str] = None,
    workers: Optional[int] = None,
    serial: bool = False,
    retries: int = DEFAULT_RETRIES,
    quiet: bool = False,
    on_record: Optional[OnRecord] = None,
    point_function: Callable[[PointTask, bytes], PointOutcome] = run_point,
) -> Progress:
    """Runs the points of definition not yet done in out; returns the final progress.
    serial: one after another in this process; scheduler: an existing Dask scheduler's
    address; otherwise a LocalCluster of workers processes (one per core by default)."""
    scene = base_scene(definition).to_bytes()
    tasks = point_tasks(definition)
    identity = sweep_identity(definition, scene)
    with ResultsFolder(out, identity, list(definition.swept)) as folder:
        folder.rebuild_summary()
        done = folder.done_points()
        pending = [task for task in tasks if task.point_id not in done]
        progress = Progress(len(tasks), len(done), quiet)

        def store(task: PointTask, outcome: Optional[PointOutcome], error=None) -> None:
            if outcome is not None:
                record = done_record(task, outcome)
                folder.store(record, outcome.scene_bytes, outcome.trajectory_csv)
            else:
                record = failed_record(task, error)
                folder.store(record)
            progress.point(failed=outcome is None)
            if on_record is not None:
                on_record(record)

        if pending:
            if serial:
                progress.begin()
                _run_serially(pending, scene, point_function, store)
            else:
                digest = str(identity["digest"])
                _run_on_dask(pending, scene, point_function, store, progress, scheduler,
                             workers, retries, digest)
        folder.rebuild_summary()
        return progress


def _run_serially(pending, scene, point_function, store) -> None:
    for task in pending:
        try:
            outcome = point_function(task, scene)
        except Exception as error:  # recorded as failed; the sweep goes on
            store(task, None, error)
        else:
            store(task, outcome)


def _run_on_dask(
    pending, scene, point_function, store, progress, scheduler, workers, retries, identity_digest
):
    from distributed import Client, LocalCluster, as_completed

    if scheduler is None:
        # Everything on the loopback address: the connections, and the HTTP servers the
        # scheduler and the workers start even without a dashboard (by default on every
        # address of the machine).
        cluster = LocalCluster(
            n_workers=workers or default_worker_count(),
            threads_per_worker=1,
            processes=True,
            host=LOOPBACK,
            dashboard_address=f"{LOOPBACK}:0",
            worker_dashboard_address=f"{LOOPBACK}:0",
            scheduler_kwargs={"dashboard": False},
            # Workers slow to stop on a busy machine are warned about and then stopped:
            # nothing the user need see.
            silence_logs=logging.ERROR,
        )
        client = Client(cluster)
    else:
        cluster = None
        client = Client(scheduler)
    try:
        check_workers(client)
        progress.begin()
        # Keys name the sweep and the point: the same point has the same key on a resume.
        sweep_key = f"kes2-sweep-{identity_digest[:16]}"
        keys = [f"{sweep_key}-point-{task.point_id}" for task in pending]
        on_own_core = functools.partial(_run_on_own_core, point_function)
        # Each point carries the scene's few bytes itself: points that all waited on one
        # shared piece of data would be kept on the worker that holds it, one core of many.
        futures = client.map(on_own_core, pending, base_scene=scene, key=keys, pure=False,
                             retries=retries)
        task_of = {future.key: task for future, task in zip(futures, pending)}
        for future in as_completed(futures):
            task = task_of[future.key]
            # A result lost with its worker since it was announced is made again by Dask:
            # result() waits for it (and raises the point's error, or a cancellation).
            try:
                outcome = future.result()
            except Exception as error:  # recorded as failed; the sweep goes on
                store(task, None, error)
            else:
                store(task, outcome)
            future.release()
    finally:
        client.close()
        if cluster is not None:
            cluster.close()


def _run_on_own_core(point_function, task: PointTask, base_scene: bytes) -> PointOutcome:
    # A worker process per core already keeps every core busy: the engine's helper
    # threads would only make the workers' passes compete for the same cores.
    k2.use_helper_threads(False)
    return point_function(task, base_scene)


def default_worker_count() -> int:
    """One worker process per core this process may use."""
    return len(os.sched_getaffinity(0))


def _worker_square_bytes() -> bytes:
    scene = k2.Scene.square()
    scene.run(100)
    return scene.to_bytes()


class WorkerMismatch(RuntimeError):
    """Workers that cannot run the sweep, or that compute other bits than this machine."""


def check_workers(client) -> None:
    """Every worker imports kestower2 and runs the square scene to the same bits as here."""
    try:
        found = client.run(_worker_square_bytes)
    except Exception as error:
        raise WorkerMismatch(
            f"the workers cannot run kestower2 ({type(error).__name__}: {error}); "
            "each worker needs the module installed (or on its PYTHONPATH)"
        ) from None
    if not found:
        raise WorkerMismatch("the scheduler has no workers")
    expected = _worker_square_bytes()
    wrong = sorted(address for address, data in found.items() if data != expected)
    if wrong:
        raise WorkerMismatch(
            f"workers {', '.join(wrong)} compute other results than this machine "
            "(another build of kestower2?)"
        )
