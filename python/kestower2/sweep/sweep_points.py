"""The points of a sweep, made when asked for: a grid of 10^4 x 10^3 values or a sample of
millions of points costs nothing until its points are read, one at a time."""

from __future__ import annotations

from collections.abc import Sequence
from typing import List, Tuple, Union

import numpy as np

Point = Tuple[np.longdouble, ...]


def value_bits(value: np.longdouble) -> str:
    """The 80 bits of a value, as hex: what tells two values apart."""
    return np.longdouble(value).tobytes()[:10].hex()


class _LazyPoints(Sequence):
    """A read-only sequence of points computed by index."""

    def __getitem__(self, index: Union[int, slice]) -> Union[Point, List[Point]]:
        if isinstance(index, slice):
            return [self._point(i) for i in range(*index.indices(len(self)))]
        if index < 0:
            index += len(self)
        if not 0 <= index < len(self):
            raise IndexError("point index out of range")
        return self._point(index)

    def _point(self, index: int) -> Point:
        raise NotImplementedError


class GridPoints(_LazyPoints):
    """Every combination of the axes' values; the first axis varies slowest, as nested
    loops written in the file's order."""

    def __init__(self, axes: List[List[np.longdouble]]):
        self.axes = axes
        self.count = int(np.prod([len(axis) for axis in axes], dtype=object))

    def __len__(self) -> int:
        return self.count

    def _point(self, index: int) -> Point:
        values = []
        for axis in reversed(self.axes):
            index, place = divmod(index, len(axis))
            values.append(axis[place])
        return tuple(reversed(values))

    def describe(self) -> object:
        return {"grid": [[value_bits(v) for v in axis] for axis in self.axes]}


class SamplePoints(_LazyPoints):
    """Uniform in [from, to) of each range: one double from the seeded generator per range
    and point, scaled in 80-bit arithmetic, so the same seed gives the same points
    everywhere. Drawn a block at a time: the generator skips to a block's first draw."""

    BLOCK = 4096

    def __init__(self, seed: int, size: int, bounds: List[Tuple[np.longdouble, np.longdouble]]):
        self.seed, self.size, self.bounds = seed, size, bounds
        self._block_index, self._block = -1, None

    def __len__(self) -> int:
        return self.size

    def _point(self, index: int) -> Point:
        block, row = divmod(index, self.BLOCK)
        if block != self._block_index:
            generator = np.random.default_rng(self.seed)
            # Each double takes one 64-bit output of the generator.
            generator.bit_generator.advance(block * self.BLOCK * len(self.bounds))
            rows = min(self.BLOCK, self.size - block * self.BLOCK)
            self._block, self._block_index = generator.random((rows, len(self.bounds))), block
        draws = self._block[row]
        return tuple(low + (high - low) * np.longdouble(d) for (low, high), d in zip(self.bounds, draws))

    def describe(self) -> object:
        return {"sample": [self.seed, self.size,
                           [[value_bits(low), value_bits(high)] for low, high in self.bounds]]}
