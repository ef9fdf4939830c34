"""Measures of a scene's final state that tell apart a scene holding together from one
flying apart or collapsing. Taons count alike (the law has no masses)."""

from __future__ import annotations

from typing import Dict

import numpy as np

import kestower2 as k2
from kestower2 import diagnostics

MEASURE_NAMES = ("max_distance_from_centre", "min_pair_distance", "mean_speed")


def final_state_measures(scene: k2.Scene) -> Dict[str, np.longdouble]:
    """In 80-bit arithmetic, over the present taons: the largest distance from their
    centre, the smallest distance between two of them (NaN with fewer than two), and
    their mean speed (NaN with none)."""
    return {
        "max_distance_from_centre": diagnostics.max_distance_from_centre(scene),
        "min_pair_distance": diagnostics.min_pair_distance(scene),
        "mean_speed": diagnostics.mean_speed(scene),
    }
