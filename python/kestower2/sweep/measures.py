"""Measures of a scene's final state that tell apart a scene holding together from one
flying apart or collapsing. Taons count alike (the law has no masses)."""

from __future__ import annotations

from typing import Dict

import numpy as np

import kestower2 as k2

MEASURE_NAMES = ("max_distance_from_centre", "min_pair_distance", "mean_speed")


def final_state_measures(scene: k2.Scene) -> Dict[str, np.longdouble]:
    """In 80-bit arithmetic, over the present taons: the largest distance from their
    centre, the smallest distance between two of them (NaN with fewer than two), and
    their mean speed (NaN with none)."""
    rows = scene.present_taons() - 1
    positions = scene.positions[rows]
    speeds = np.sqrt(np.sum(scene.velocities[rows] ** 2, axis=1))
    nan = np.longdouble("nan")
    if len(rows) == 0:
        return dict.fromkeys(MEASURE_NAMES, nan)
    centre = positions.mean(axis=0)
    from_centre = np.sqrt(np.sum((positions - centre) ** 2, axis=1))
    if len(rows) > 1:
        differences = positions[:, None, :] - positions[None, :, :]
        distances = np.sqrt(np.sum(differences**2, axis=2))
        min_pair = distances[np.triu_indices(len(rows), k=1)].min()
    else:
        min_pair = nan
    return {
        "max_distance_from_centre": from_centre.max(),
        "min_pair_distance": min_pair,
        "mean_speed": speeds.mean(),
    }
