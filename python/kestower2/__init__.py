"""KesTower2's engine for Python: scenes, runs, pictures and movies, exact to the bit.

The same C++ core as the window and kes2: a scene run here gives the same scene file,
bit for bit, as the same run of ``kes2 run``.

    import kestower2 as k2
    scene = k2.Scene.load("orbit.kes2")        # or k2.Scene.square(), k2.Scene()
    settings = k2.Settings(formula="PES", scope="tao")
    trajectory = scene.record(2000, every=10, settings=settings)
    trajectory.positions                       # (frames, 60, 3), np.longdouble
    scene.save("later.kes2")
    scene.render(trail=trajectory, settings=settings).save("orbit.png")
    scene.movie("orbit.mp4", trajectory, settings=settings)   # or .webm

Numbers are 80-bit: np.longdouble in every array and attribute, never narrowed to
float. Taon numbers run from 1 to 60 as in the program; in every array row i is taon
i + 1 (row_of(k) == k - 1).

Settings carry kes2 run's options under the same names (formula, split, scope, t1_off,
t2_off, t3_off, blockade). Scene.step(), run(), record() and frames() run passes with the
interpreter lock released, so scenes run in several threads at once; Ctrl-C ends a run
between two passes with KeyboardInterrupt. A floating-point fault raises FaultError (an
ArithmeticError) with its kind, step and taon; the scene is then what kes2 run writes
after that fault. File errors raise SceneFileError (an OSError) with the program's error
number and message.
"""

from __future__ import annotations

import copy
import operator
from typing import Iterator, Optional, Tuple

import numpy as np

from kestower2._values import (
    FRAME_COLUMNS,
    Fault,
    FaultError,
    Picture,
    RunResult,
    SceneFileError,
    SceneJsonError,
    Trajectory,
)
from kestower2 import _core
from kestower2._core import (
    PARAMETER_NAMES,
    TAON_COUNT,
    RunArchive,
    Settings,
    row_of,
    use_helper_threads,
)
from kestower2 import _safe_classes  # noqa: F401  (whole objects, every pickle protocol)
from kestower2._version import __version__

__all__ = [
    "__version__",
    "FRAME_COLUMNS",
    "PARAMETER_NAMES",
    "TAON_COUNT",
    "Fault",
    "FaultError",
    "Picture",
    "RunArchive",
    "RunResult",
    "Scene",
    "SceneFileError",
    "SceneJsonError",
    "Settings",
    "Trajectory",
    "row_of",
    "taon_of",
    "use_helper_threads",
]


def taon_of(row: int) -> int:
    """The taon number (1..60) of array row row (0..59): row + 1. IndexError for any other
    row, TypeError for a number that is not whole (1.5, True)."""
    if isinstance(row, (bool, np.bool_)) or not hasattr(row, "__index__"):
        raise TypeError(f"taon_of takes a whole number (an array row), not {type(row).__name__}")
    row = operator.index(row)
    if not 0 <= row < TAON_COUNT:
        raise IndexError(f"array rows run from 0 to {TAON_COUNT - 1}, not {row}")
    return row + 1


class Scene(_core.Scene):
    __doc__ = _core.Scene.__doc__
    __slots__ = ()  # no attributes of its own, as the extension's class

    def frames(
        self, passes: int, every: int = 1, settings: Optional[Settings] = None
    ) -> Iterator[Tuple[int, np.ndarray]]:
        """Runs like record() but yields each frame as (step, frame (60, 6)) when it is
        reached, so that a long run keeps memory bounded. The same frames as record(); after a
        fault, the last complete state is yielded and then FaultError is raised, its result
        counting every pass of the whole run. The arguments are checked at the call, and the
        settings are copied then, as record() takes them."""
        passes, every = self._frames_arguments(passes, every)
        if settings is not None and not isinstance(settings, Settings):
            raise TypeError(f"settings takes a kestower2.Settings or None, "
                            f"not {type(settings).__name__}")
        return _frame_generator(self, passes, every, copy.copy(settings))


def _frame_generator(
    self: Scene, passes: int, every: int, settings: Optional[Settings]
) -> Iterator[Tuple[int, np.ndarray]]:
    last = None
    if self._is_frame_step(self.step_number, every):
        last = self.step_number
        yield last, self.frame()
    done = 0
    while done < passes:
        # Each piece ends on a frame's step, unless a fault ends it first.
        start = self.step_number
        piece = self._next_frame_step(start, every, start + passes - done) - start
        result = self.run(piece, settings, raise_fault=False)
        done += result.passes_done
        if result.fault is not None:
            if last != self.step_number:
                yield self.step_number, self.frame()
            raise FaultError(result.fault, RunResult(done, result.step, result.fault))
        last = self.step_number
        yield last, self.frame()
    if last != self.step_number:  # no passes: the start is the last state
        yield self.step_number, self.frame()


# Shown (and pickled) as what they are to users: kestower2.FaultError, not a private path.
for _value_class in (Fault, FaultError, Picture, RunResult, SceneFileError, SceneJsonError,
                     Trajectory):
    _value_class.__module__ = __name__
del _value_class
