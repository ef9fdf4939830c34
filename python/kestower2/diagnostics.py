"""Measures of a scene's state, or of every frame of a trajectory, over its present taons,
in 80-bit arithmetic (np.longdouble throughout). Taons count alike: the law has no
masses, so the centre of mass is the mean position and the momentum the sum of the
velocities.

Sums add the taons one after another in taon order, whatever the arrays' layout, so
that a scene and the same frame of a trajectory give the same bits. Each function takes a Scene (and returns one value, or a vector of 3) or a Trajectory
(and returns one per frame: shape (frames,) or (frames, 3)).

    import kestower2 as k2
    from kestower2 import diagnostics
    trajectory = scene.record(1000, every=10)
    diagnostics.max_distance_from_centre(trajectory)   # (101,) np.longdouble
"""

from __future__ import annotations

from typing import Tuple, Union

import numpy as np

from kestower2._core import Scene
from kestower2._values import Trajectory

__all__ = [
    "centre_of_mass",
    "max_distance_from_centre",
    "mean_speed",
    "min_pair_distance",
    "momentum",
]

SceneOrTrajectory = Union[Scene, Trajectory]

_NAN = np.longdouble("nan")


def _sum(values: np.ndarray, axis: int) -> np.ndarray:
    """The sum along axis, added one after another in taon order: numpy's own sums add in
    an order that depends on the array's layout, which would change the last bits."""
    parts = np.moveaxis(values, axis, 0)
    total = np.zeros(parts.shape[1:], dtype=np.longdouble)
    for part in parts:
        total = total + part
    return total


def _mean(values: np.ndarray, axis: int) -> np.ndarray:
    return _sum(values, axis) / np.longdouble(values.shape[axis])


def _length(vectors: np.ndarray) -> np.ndarray:
    """The lengths of vectors along the last axis."""
    return np.sqrt(_sum(vectors * vectors, -1))


def _present_states(of: SceneOrTrajectory) -> Tuple[np.ndarray, np.ndarray, bool]:
    """Positions and velocities of the present taons, shape (frames, taons, 3) (one frame
    for a scene), and whether of is a scene."""
    if isinstance(of, Scene):
        rows = of.present_taons() - 1
        return of.positions[rows][None], of.velocities[rows][None], True
    if isinstance(of, Trajectory):
        keep = np.flatnonzero(of.present[of.row_taons() - 1] != 0)
        return of.positions[:, keep, :], of.velocities[:, keep, :], False
    raise TypeError(f"takes a kestower2.Scene or Trajectory, not {type(of).__name__}")


def _one_or_all(values: np.ndarray, scene: bool) -> np.ndarray:
    return values[0] if scene else values


def centre_of_mass(of: SceneOrTrajectory) -> np.ndarray:
    """The mean position of the present taons: (3,), or (frames, 3); NaN with none."""
    positions, _, scene = _present_states(of)
    if positions.shape[1] == 0:
        return _one_or_all(np.full((positions.shape[0], 3), _NAN), scene)
    return _one_or_all(_mean(positions, 1), scene)


def momentum(of: SceneOrTrajectory) -> np.ndarray:
    """The sum of the present taons' velocities: (3,), or (frames, 3); zero with none."""
    _, velocities, scene = _present_states(of)
    return _one_or_all(_sum(velocities, 1), scene)


def max_distance_from_centre(of: SceneOrTrajectory) -> Union[np.longdouble, np.ndarray]:
    """The largest distance of a present taon from their centre of mass; NaN with none."""
    positions, _, scene = _present_states(of)
    if positions.shape[1] == 0:
        return _one_or_all(np.full(positions.shape[0], _NAN), scene)
    centre = _mean(positions, 1)[:, None, :]
    distances = _length(positions - centre)
    return _one_or_all(distances.max(axis=1), scene)


def min_pair_distance(of: SceneOrTrajectory) -> Union[np.longdouble, np.ndarray]:
    """The smallest distance between two present taons; NaN with fewer than two."""
    positions, _, scene = _present_states(of)
    count = positions.shape[1]
    if count < 2:
        return _one_or_all(np.full(positions.shape[0], _NAN), scene)
    differences = positions[:, :, None, :] - positions[:, None, :, :]
    distances = _length(differences)
    upper = np.triu_indices(count, k=1)
    return _one_or_all(distances[:, upper[0], upper[1]].min(axis=1), scene)


def mean_speed(of: SceneOrTrajectory) -> Union[np.longdouble, np.ndarray]:
    """The mean speed of the present taons; NaN with none."""
    _, velocities, scene = _present_states(of)
    if velocities.shape[1] == 0:
        return _one_or_all(np.full(velocities.shape[0], _NAN), scene)
    return _one_or_all(_mean(_length(velocities), 1), scene)
