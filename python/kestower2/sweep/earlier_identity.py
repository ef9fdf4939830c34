"""The digest the previous version of the sweep gave a sweep folder: it hashed every
point's values, where the digest now hashes what the points are made from. Folders
started then still resume; the points are streamed into the hash, never listed."""

from __future__ import annotations

import hashlib
import json
from typing import Optional

from kestower2.sweep.sweep_file import SweepDefinition
from kestower2.sweep.sweep_points import value_bits

_POINTS = "\0points\0"


def earlier_digest(definition: SweepDefinition, scene: bytes) -> Optional[str]:
    """The digest that version wrote for the same sweep; None for a sweep it could not
    run (one with measures of the user's, or keeping run archives)."""
    if definition.measures or definition.record.archive:
        return None
    described = {
        "scene": scene.hex(),
        "settings": definition.settings_args(),
        "passes": definition.passes,
        "swept": list(definition.swept),
        "points": _POINTS,
        "record": [definition.record.scene, definition.record.trajectory_every],
    }
    # The text json.dumps gave with the list of points in its place, hashed piece by piece.
    head, tail = json.dumps(described).split(json.dumps(_POINTS))
    digest = hashlib.sha256(head.encode())
    digest.update(b"[")
    for index, point in enumerate(definition.points):
        text = json.dumps([value_bits(v) for v in point])
        digest.update((", " + text if index else text).encode())
    digest.update(b"]")
    digest.update(tail.encode())
    return digest.hexdigest()
