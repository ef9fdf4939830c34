"""The plain values and errors of kestower2: what a run returns and what it raises."""

from __future__ import annotations

import dataclasses
import errno
import os
from typing import TYPE_CHECKING, Any, Dict, List, Optional, Union

import numpy as np

if TYPE_CHECKING:
    import pandas

#: A file name as Python's open() takes it.
PathArg = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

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
    frames: np.longdouble array (frames, rows, 6): frames[f, r] is taon taons[r] at
    steps[f], columns x, y, z, ux, uy, uz (FRAME_COLUMNS). Usually rows is 60, every slot
    (absent taons as the scene holds them) and row i is taon i + 1; record(...,
    present_only=True) keeps only the taons present at the start, in order.
    present: which slots hold a taon (uint8, 60 slots, taon i + 1 at i).
    fault: the fault that ended the run early, or None.
    taons: the taon numbers (1..60) of the rows, or None for all 60 slots in order.
    """

    steps: np.ndarray
    frames: np.ndarray
    present: np.ndarray
    fault: Optional[Fault]
    taons: Optional[np.ndarray] = None

    @property
    def positions(self) -> np.ndarray:
        """View of the frames' positions, shape (frames, rows, 3)."""
        return self.frames[:, :, 0:3]

    @property
    def velocities(self) -> np.ndarray:
        """View of the frames' velocities, shape (frames, rows, 3)."""
        return self.frames[:, :, 3:6]

    def row_taons(self) -> np.ndarray:
        """The taon number (1..60) of each row of the frames."""
        if self.taons is None:
            return np.arange(1, 61, dtype=np.int64)
        return np.asarray(self.taons, dtype=np.int64)

    def taon(self, k: int) -> np.ndarray:
        """The path of taon k (1..60): view of shape (frames, 6)."""
        from kestower2 import row_of

        row = row_of(k)
        if self.taons is not None:
            rows = np.flatnonzero(self.row_taons() == k)
            if len(rows) == 0:
                raise KeyError(f"taon {k} was not recorded (present_only=True keeps "
                               f"taons {', '.join(map(str, self.row_taons()))})")
            row = int(rows[0])
        return self.frames[:, row, :]

    def present_taons(self) -> np.ndarray:
        """The numbers (1..60) of the present taons."""
        return np.flatnonzero(self.present) + 1

    def __len__(self) -> int:
        return len(self.steps)

    def csv_text(self) -> str:
        """The frames as kes2 run --trajectory writes them: a header row, then per frame
        one row per present taon, step,taon,x,y,z,u(x),u(y),u(z), every number with 21
        significant digits (it reads back to the same 80 bits)."""
        from kestower2 import _core

        return _core._trajectory_csv(self.steps, self.frames, self.row_taons(),
                                     np.asarray(self.present, dtype=np.uint8))

    def to_csv(self, path: PathArg) -> None:
        """Writes csv_text() to path (str, bytes or os.PathLike), the same bytes as kes2 run
        --trajectory, replacing the file only once it is complete."""
        from kestower2 import _core

        _core._write_file_whole(path, self.csv_text().encode())

    @classmethod
    def load_csv(cls, path: PathArg) -> "Trajectory":
        """Reads a trajectory CSV of kes2 run --trajectory (or to_csv) with every bit kept.
        The rows are the taons the file holds (taons), all present; fault is None."""
        with open(path, encoding="ascii", newline="") as file:
            return cls._from_csv_lines(file.read().splitlines(), os.fsdecode(path))

    @classmethod
    def _from_csv_lines(cls, lines: List[str], name: str) -> "Trajectory":
        from kestower2 import _core

        if not lines or lines[0] != _CSV_HEADER:
            raise ValueError(f"{name}: not a trajectory of kes2 run (the first line is not "
                             f"{_CSV_HEADER!r})")
        rows = [line.split(",") for line in lines[1:] if line]
        if any(len(row) != 8 for row in rows):
            bad = next(n for n, row in enumerate(rows, 2) if len(row) != 8)
            raise ValueError(f"{name}, line {bad}: a row has 8 columns")
        steps = np.array([int(row[0]) for row in rows], dtype=np.int64)
        taon_of_row = np.array([int(row[1]) for row in rows], dtype=np.int64)
        taons = np.unique(taon_of_row)
        if len(taons) and (taons[0] < 1 or taons[-1] > 60):
            raise ValueError(f"{name}: taon numbers run from 1 to 60")
        frame_steps, first = np.unique(steps, return_index=True)
        frame_steps = steps[np.sort(first)]
        if len(rows) != len(frame_steps) * len(taons):
            raise ValueError(f"{name}: every step must hold a row of each of its taons")
        values = _core._numbers_from_text([v for row in rows for v in row[2:]])
        frames = values.reshape(len(frame_steps), len(taons), 6)
        order = taon_of_row.reshape(len(frame_steps), len(taons))
        if not (order == taons).all() or not (steps.reshape(order.shape)[:, 0] == frame_steps).all():
            raise ValueError(f"{name}: rows out of order (by step, then by taon)")
        present = np.zeros(60, dtype=np.uint8)
        present[taons - 1] = 1
        return cls(frame_steps, frames, present, None, taons)

    def to_pandas(self, *, as_float: bool = False) -> "pandas.DataFrame":
        """The frames in long format, one row per frame and present recorded taon: columns
        step, taon, x, y, z, ux, uy, uz. The values are np.longdouble (every bit), or
        float64 with as_float=True (narrowed, for libraries that need it)."""
        import pandas

        keep = np.flatnonzero(self.present[self.row_taons() - 1] != 0)
        values = self.frames[:, keep, :]
        if as_float:
            values = values.astype(np.float64)
        count = len(self.steps) * len(keep)
        columns: Dict[str, Any] = {
            "step": np.repeat(np.asarray(self.steps, dtype=np.int64), len(keep)),
            "taon": np.tile(self.row_taons()[keep], len(self.steps)),
        }
        for c, name in enumerate(FRAME_COLUMNS):
            columns[name] = values[:, :, c].reshape(count)
        return pandas.DataFrame(columns)


_CSV_HEADER = "step,taon,x,y,z,u(x),u(y),u(z)"


@dataclasses.dataclass(frozen=True, eq=False)
class Picture:
    """A drawing of the scene area: png holds the PNG file's bytes, image the pixels as a
    uint8 array of shape (height, width, 3), RGB. Shown inline by Jupyter."""

    png: bytes = dataclasses.field(repr=False)
    image: np.ndarray = dataclasses.field(repr=False)

    def _repr_png_(self) -> bytes:
        return self.png

    def __repr__(self) -> str:
        height, width = self.image.shape[:2]
        return f"<kestower2.Picture {width}x{height}, {len(self.png)} bytes of PNG>"

    def save(self, path: PathArg) -> None:
        """Writes the PNG file (path a str, bytes or os.PathLike), replacing the file only
        once it is complete: a full disk leaves the old file, never a cut one."""
        from kestower2 import _core

        _core._write_file_whole(path, self.png)


class SceneFileError(OSError):
    """A scene file that cannot be read or written. It is also the OSError subclass of
    its errno (FileNotFoundError, PermissionError, IsADirectoryError...).

    errno: the system's error number, None when there is none (a file too short);
    strerror: why, the program's message, or for a write what stops it ("/proc is
    read-only"); filename: the file's name; program_errno and program_message: the
    program's own number and message (2 "File not found", 100 "Read beyond end of file"),
    as the window and kes2 show them.
    """

    program_errno: int
    program_message: str


def _scene_file_error_classes() -> Dict[type, type]:
    """SceneFileError joined with each OSError subclass Python gives an errno."""
    import builtins

    classes = {}
    for name in dir(builtins):
        base = getattr(builtins, name)
        if isinstance(base, type) and issubclass(base, OSError) and base is not OSError \
                and base.__module__ == "builtins":
            joined = type(f"SceneFile{name}", (SceneFileError, base), {"__doc__": base.__doc__})
            joined.__qualname__ = f"_SCENE_FILE_ERRORS.{name}"
            classes[base] = joined
    return classes


class _ClassesByName:
    """Pickle finds the joined classes by their qualified name."""

    def __init__(self, classes: Dict[type, type]) -> None:
        for base, joined in classes.items():
            setattr(self, base.__name__, joined)


_ERROR_CLASSES = _scene_file_error_classes()
_SCENE_FILE_ERRORS = _ClassesByName(_ERROR_CLASSES)


# The program's numbers of errors met without a system call's errno (a name checked
# before opening it) and the system's number for the same failure. 100 "Read beyond end
# of file" has none.
_SYSTEM_NUMBER_OF_PROGRAM_NUMBER = {2: errno.ENOENT, 3: errno.ENOENT, 4: errno.EMFILE,
                                    5: errno.EACCES, 101: errno.ENOSPC}


def scene_file_error(system_errno: Optional[int], why: str, filename: str, program_errno: int,
                     program_message: str) -> SceneFileError:
    """The SceneFileError (of the right OSError subclass) raised for a scene file."""
    if system_errno is None:
        system_errno = _SYSTEM_NUMBER_OF_PROGRAM_NUMBER.get(program_errno)
    plain_class = type(OSError(system_errno, why)) if system_errno is not None else OSError
    error_class = _ERROR_CLASSES.get(plain_class, SceneFileError)
    error = error_class(system_errno, why, filename)
    error.program_errno = program_errno
    error.program_message = program_message
    return error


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
