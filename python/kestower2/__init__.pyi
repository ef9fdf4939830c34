"""Types of kestower2: KesTower2's engine for Python, exact to the bit."""

from typing import Any, Callable, Dict, Iterator, List, Literal, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

from kestower2._values import (
    FRAME_COLUMNS as FRAME_COLUMNS,
    PathArg as PathArg,
    Fault as Fault,
    FaultError as FaultError,
    Picture as Picture,
    RunResult as RunResult,
    SceneFileError as SceneFileError,
    SceneJsonError as SceneJsonError,
    Trajectory as Trajectory,
)

#: A number the scene takes: np.longdouble keeps every bit; float and int are exact;
#: text is read as kes2 reads --dt ("0.001" is the 80-bit value nearest to 0.001).
Number = Union[np.longdouble, np.floating[Any], np.integer[Any], float, int, str]
#: Whole numbers: int or any numpy integer; switches: bool or numpy's bool_.
Whole = Union[int, np.integer[Any]]
Switch = Union[bool, np.bool_]
#: progress=: False or None for none, True for a text bar, or progress(done, total).
Progress = Union[bool, None, Callable[[int, int], object]]
ParameterName = Literal["dt", "A1", "B1", "C1", "D1", "F1", "A2", "B2", "C2", "D2", "F2"]

TAON_COUNT: int  # 60
PARAMETER_NAMES: Tuple[ParameterName, ...]  # dt and the ten law parameters, in the file's order
__version__: str

def row_of(taon: Whole) -> int:
    """The array row of taon k (1..60): k - 1. IndexError for any other number."""

def use_helper_threads(use: bool) -> None:
    """Whether this process's passes share their work with the engine's helper threads
    when it pays (True, the default) or run on the calling thread alone (False); results
    are the same bit for bit. Sweep workers turn them off."""

def taon_of(row: Whole) -> int:
    """The taon number (1..60) of array row row (0..59): row + 1."""

class Settings:
    """The settings of a run: the options of kes2 run under the same names."""

    formula: Literal["E", "PE", "PES"]
    split: int
    scope: Literal["gravo", "tao"]
    t1_off: bool
    t2_off: bool
    t3_off: bool
    blockade: bool
    def __init__(
        self,
        *,
        formula: Literal["E", "PE", "PES"] = "E",
        split: Whole = 30,
        scope: Literal["gravo", "tao"] = "gravo",
        t1_off: Switch = False,
        t2_off: Switch = False,
        t3_off: Switch = False,
        blockade: Switch = False,
    ) -> None: ...
    def to_args(self) -> List[str]:
        """The same settings as kes2 run options."""
    @staticmethod
    def from_args(args: Sequence[str]) -> "Settings":
        """Settings from kes2 run options, read by kes2's own reader."""
    def as_dict(self) -> Dict[str, Any]:
        """The keyword arguments of Settings()."""
    @staticmethod
    def choices() -> Dict[str, Tuple[Any, ...]]:
        """The values formula, split and scope take, the default first."""

class _LongDoubleValue:
    """dt and the law parameters: read as np.longdouble, set from any Number."""

    def __get__(self, instance: object, owner: Any = None) -> np.longdouble: ...
    def __set__(self, instance: object, value: Number) -> None: ...

class Scene:
    """A scene: 60 taon slots, dt and the ten law parameters, as in a scene file.

    In every array row i is taon i + 1."""

    dt: _LongDoubleValue
    A1: _LongDoubleValue
    B1: _LongDoubleValue
    C1: _LongDoubleValue
    D1: _LongDoubleValue
    F1: _LongDoubleValue
    A2: _LongDoubleValue
    B2: _LongDoubleValue
    C2: _LongDoubleValue
    D2: _LongDoubleValue
    F2: _LongDoubleValue
    step_number: int
    def __init__(self) -> None:
        """The empty scene: no taons, dt and every parameter 0."""
    @staticmethod
    def load(path: PathArg) -> "Scene":
        """Reads a scene file; SceneFileError on failure."""
    @staticmethod
    def square(dt: Optional[Number] = None) -> "Scene":
        """The built-in square scene; dt defaults to 0.001."""
    @staticmethod
    def from_json(text: str) -> "Scene":
        """A scene from the JSON of kes2 export; SceneJsonError on failure."""
    @staticmethod
    def from_bytes(data: Union[bytes, bytearray, memoryview, npt.NDArray[np.uint8]]) -> "Scene":
        """A scene from the 3776 bytes of a scene file."""
    def save(self, path: PathArg) -> None:
        """Writes the scene file; SceneFileError on failure."""
    def to_json(self) -> str:
        """The JSON of kes2 export."""
    def to_bytes(self) -> bytes:
        """The 3776 bytes of the scene file."""
    def copy(self) -> "Scene": ...
    def parameter(self, name: ParameterName) -> np.longdouble:
        """dt or a law parameter by name."""
    def set_parameter(self, name: ParameterName, value: Number) -> None:
        """Sets dt or a law parameter by name."""
    def parameters(self) -> Dict[str, np.longdouble]:
        """dt and the ten law parameters by name."""
    @property
    def positions(self) -> npt.NDArray[np.longdouble]:
        """Writable view (60, 3): row i is taon i + 1, columns x, y, z."""
    @property
    def velocities(self) -> npt.NDArray[np.longdouble]:
        """Writable view (60, 3): row i is taon i + 1, columns ux, uy, uz."""
    @property
    def present(self) -> npt.NDArray[np.uint8]:
        """Writable view (60,) of the presence bytes."""
    def present_taons(self) -> npt.NDArray[np.int64]:
        """The numbers (1..60) of the present taons."""
    def frame(self) -> npt.NDArray[np.longdouble]:
        """A copy (60, 6): x, y, z, ux, uy, uz of each slot."""
    def set_taon(
        self,
        taon: Whole,
        *,
        position: Optional[Sequence[Number]] = None,
        velocity: Optional[Sequence[Number]] = None,
        present: Optional[Switch] = None,
    ) -> None:
        """Sets taon k's (1..60) position, velocity and presence, whichever are given."""
    def step(self, settings: Optional[Settings] = None) -> None:
        """One pass; FaultError on a floating-point fault."""
    def run(
        self,
        passes: Whole,
        settings: Optional[Settings] = None,
        *,
        raise_fault: bool = True,
        progress: Progress = False,
        archive: Optional[PathArg] = None,
        checkpoint_every: Optional[Whole] = None,
    ) -> RunResult:
        """passes passes, as kes2 run --steps does."""
    def record(
        self,
        passes: Whole,
        every: Whole = 1,
        settings: Optional[Settings] = None,
        *,
        raise_fault: bool = True,
        present_only: bool = False,
        progress: Progress = False,
        archive: Optional[PathArg] = None,
        checkpoint_every: Optional[Whole] = None,
    ) -> Trajectory:
        """A run with the frames kes2 run --trajectory --every writes."""
    def frames(
        self, passes: Whole, every: Whole = 1, settings: Optional[Settings] = None
    ) -> Iterator[Tuple[int, npt.NDArray[np.longdouble]]]:
        """The frames of record(), one at a time: (step, frame (60, 6))."""
    def render(
        self,
        *,
        width: int = 604,
        height: int = 195,
        teta: Number = 0,
        psi: Number = 0,
        phi: Number = 0,
        scale: Number = 120,
        pan_x: Number = 0,
        pan_y: Number = 0,
        numbers: bool = False,
        settings: Optional[Settings] = None,
        trail: Optional[Trajectory] = None,
    ) -> Picture:
        """The scene area as kes2 render draws it, as PNG bytes and pixels."""
    def movie(
        self,
        path: PathArg,
        trajectory: Trajectory,
        *,
        fps: int = 25,
        trails: bool = False,
        width: int = 604,
        height: int = 195,
        teta: Number = 0,
        psi: Number = 0,
        phi: Number = 0,
        scale: Number = 120,
        pan_x: Number = 0,
        pan_y: Number = 0,
        numbers: bool = False,
        settings: Optional[Settings] = None,
        progress: Progress = False,
    ) -> int:
        """The trajectory's frames as a movie (.mp4 or .webm), as kes2 movie encodes a run."""

class RunArchive:
    """A run archive read back; any step of it as a Scene, bit for bit."""

    def __init__(self, path: PathArg) -> None: ...
    def __len__(self) -> int: ...
    def __iter__(self) -> Iterator[Tuple[int, Scene]]:
        """(step, Scene) of each checkpoint."""
    @property
    def steps(self) -> int:
        """The last step the archive holds."""
    def scene_at(self, step: int) -> Scene: ...
    def settings_at(self, step: int) -> Settings: ...
    @property
    def changes(self) -> List[Tuple[int, Settings]]: ...
    @property
    def fault(self) -> Optional[Fault]: ...
    @property
    def checkpoints(self) -> List[int]: ...
    def trajectory(self, start: int = 0, stop: Optional[int] = None, every: int = 1) -> Trajectory:
        """The steps range(start, stop, every), replayed from the archive."""
