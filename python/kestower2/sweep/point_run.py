"""One point of a sweep: the base scene with the point's parameters, run for the sweep's
passes exactly as kes2 run runs it. This is the function the workers call; it leaves no
file behind (a run archive is written in a temporary folder and handed back as bytes), so
that a point retried on another worker leaves no trace of the first try.
"""

from __future__ import annotations

import dataclasses
import os
import tempfile
from typing import Dict, Optional, Tuple

import numpy as np

import kestower2 as k2
from kestower2.sweep.extra_measures import ExtraMeasures, measure_values
from kestower2.sweep.measures import final_state_measures

# A point's run archive takes a checkpoint every this many passes (kes2 run --archive
# --checkpoint-every 1000), not by pass time: a point run again, on whichever worker,
# writes the same bytes. Reaching a pass of a 60-taon run replays under 0.1 s.
ARCHIVE_CHECKPOINT_EVERY = 1000


@dataclasses.dataclass(frozen=True)
class PointTask:
    """What a worker needs for one point besides the sweep's base scene."""

    point_id: str
    parameters: Tuple[Tuple[str, np.longdouble], ...]
    settings_args: Tuple[str, ...]
    passes: int
    keep_scene: bool
    trajectory_every: Optional[int]
    extra_measures: ExtraMeasures = ()
    keep_archive: bool = False


@dataclasses.dataclass(frozen=True)
class PointOutcome:
    """What a point gives back: the summary values, and the optional files' contents."""

    point_id: str
    step: int
    fault: Optional[k2.Fault]
    measures: Dict[str, np.longdouble]
    scene_bytes: Optional[bytes]
    trajectory_csv: Optional[str]
    archive_bytes: Optional[bytes] = None


def point_scene(task: PointTask, base_scene: bytes) -> k2.Scene:
    """The scene the point starts from: the scene file kes2 run would be given.
    base_scene: the bytes of the sweep's scene file, with its fixed parameters set."""
    scene = k2.Scene.from_bytes(base_scene)
    for name, value in task.parameters:
        scene.set_parameter(name, value)
    return scene


def run_point(task: PointTask, base_scene: bytes) -> PointOutcome:
    """Runs the point; a fault is part of the outcome, anything else is raised."""
    if not task.keep_archive:
        return _run_point(task, base_scene, None)
    with tempfile.TemporaryDirectory(prefix="kes2-sweep-") as folder:
        return _run_point(task, base_scene, os.path.join(folder, "point.kesrun"))


def _run_point(task: PointTask, base_scene: bytes, archive: Optional[str]) -> PointOutcome:
    scene = point_scene(task, base_scene)
    settings = k2.Settings.from_args(list(task.settings_args))
    trajectory_csv, trajectory = None, None
    spacing = {} if archive is None else {
        "archive": archive, "checkpoint_every": ARCHIVE_CHECKPOINT_EVERY}
    if task.trajectory_every is None:
        fault = scene.run(task.passes, settings, raise_fault=False, **spacing).fault
    else:
        trajectory = scene.record(
            task.passes, task.trajectory_every, settings, raise_fault=False, **spacing
        )
        fault = trajectory.fault
        trajectory_csv = trajectory_text(trajectory)
    archive_bytes = None
    if archive is not None:
        with open(archive, "rb") as file:
            archive_bytes = file.read()
    return PointOutcome(
        point_id=task.point_id,
        step=scene.step_number,
        fault=fault,
        measures={**final_state_measures(scene),
                  **measure_values(task.extra_measures, scene, trajectory)},
        scene_bytes=scene.to_bytes() if task.keep_scene else None,
        trajectory_csv=trajectory_csv,
        archive_bytes=archive_bytes,
    )


def exact_text(value: np.longdouble) -> str:
    """The fewest decimal digits that read back as exactly this 80-bit value (numpy's
    shortest unique text: "0.001", "-0.0", "1.0000000000000000818e-05", "nan")."""
    return str(np.longdouble(value))


def trajectory_text(trajectory: k2.Trajectory) -> str:
    """The trajectory as kes2 run --trajectory writes it, byte for byte."""
    return trajectory.csv_text()
