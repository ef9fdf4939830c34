"""The plain values and errors of kestower2: what a run returns and what it raises."""

from __future__ import annotations

import dataclasses
from typing import Optional

import numpy as np

#: Column names of a frame (and of the scene file's arrays), in order.
FRAME_COLUMNS = ("x", "y", "z", "ux", "uy", "uz")


@dataclasses.dataclass(frozen=True)
class Fault:
    """A floating-point fault that ended a pass.

    kind is "invalid operation", "division by zero" or "overflow"; message is the
    program's own message ("Floating point division by zero"); step is the step number
    the faulting pass would have had; taon is the number (1..60) of the taon whose update
    faulted. The scene holds the state after step - 1, as ``kes2 run`` writes it.
    """

    kind: str
    message: str
    step: int
    taon: int

    def __str__(self) -> str:
        return f"{self.message} at step {self.step}, taon {self.taon}"


@dataclasses.dataclass(frozen=True)
class RunResult:
    """How a run ended: passes_done complete passes, the scene now at step, and the fault
    that ended it early (None when every pass was done)."""

    passes_done: int
    step: int
    fault: Optional[Fault]


@dataclasses.dataclass(frozen=True, eq=False)
class Trajectory:
    """Frames recorded during a run.

    steps: int64 array (frames,), the step number of each frame.
    frames: np.longdouble array (frames, 60, 6): frames[f, i] is taon i + 1 at steps[f],
    columns x, y, z, ux, uy, uz (FRAME_COLUMNS). Absent taons are included as the scene
    holds them; present says which are present (uint8, 60 slots, taon i + 1 at i).
    fault: the fault that ended the run early, or None.
    """

    steps: np.ndarray
    frames: np.ndarray
    present: np.ndarray
    fault: Optional[Fault]

    @property
    def positions(self) -> np.ndarray:
        """View of the frames' positions, shape (frames, 60, 3)."""
        return self.frames[:, :, 0:3]

    @property
    def velocities(self) -> np.ndarray:
        """View of the frames' velocities, shape (frames, 60, 3)."""
        return self.frames[:, :, 3:6]

    def taon(self, k: int) -> np.ndarray:
        """The path of taon k (1..60): view of shape (frames, 6)."""
        from kestower2 import row_of

        return self.frames[:, row_of(k), :]

    def present_taons(self) -> np.ndarray:
        """The numbers (1..60) of the present taons."""
        return np.flatnonzero(self.present) + 1

    def __len__(self) -> int:
        return len(self.steps)


@dataclasses.dataclass(frozen=True, eq=False)
class Picture:
    """A drawing of the scene area: png holds the PNG file's bytes, image the pixels as a
    uint8 array of shape (height, width, 3), RGB. Shown inline by Jupyter."""

    png: bytes
    image: np.ndarray

    def _repr_png_(self) -> bytes:
        return self.png

    def save(self, path: str) -> None:
        """Writes the PNG file."""
        with open(path, "wb") as file:
            file.write(self.png)


class SceneFileError(OSError):
    """A scene file that cannot be read or written: errno is the program's error number
    (2 "File not found", 100 "Read beyond end of file", ...), strerror its message, the
    same as the window and kes2 show, filename the file's name."""


class SceneJsonError(ValueError):
    """JSON that is not a scene; the message begins with the place of the first error."""


class FaultError(ArithmeticError):
    """A floating-point fault ended a run.

    fault holds kind, message, step and taon (also readable here directly); result holds
    what the run did up to the fault: a RunResult, or for record() the Trajectory of the
    frames up to the last complete pass. The scene holds the state after step - 1.
    """

    def __init__(self, fault: Fault, result: object = None):
        super().__init__(str(fault))
        self.fault = fault
        self.result = result

    kind = property(lambda self: self.fault.kind, doc="Fault.kind")
    step = property(lambda self: self.fault.step, doc="Fault.step")
    taon = property(lambda self: self.fault.taon, doc="Fault.taon")

    def __reduce__(self):
        return (type(self), (self.fault, self.result))
