"""What keeps the C++ classes Scene and Settings whole from Python: every object made is
initialised, even by a bare cls.__new__(cls), and every pickle protocol (0 and 1
included) goes through the same reducers."""

from __future__ import annotations

import inspect
from typing import Any, List

from kestower2._core import Scene, Settings


def _always_initialised(cls: type) -> None:
    """cls.__new__ makes and initialises the C++ object at once, with the arguments of the
    call; pybind11 then ignores the second __init__ of the same object. A bare __new__
    (pickle protocols 0 and 1, copyreg, user code) so gets a default object, never
    uninitialised memory."""
    base_new = cls.__new__
    base_init = cls.__init__

    def __new__(subclass: type, *args: Any, **kwargs: Any) -> Any:
        made = base_new(subclass)
        base_init(made, *args, **kwargs)
        return made

    # inspect.signature(cls) (help, IDEs) shows the arguments of __init__.
    __new__.__signature__ = inspect.signature(base_init)  # type: ignore[attr-defined]
    cls.__new__ = staticmethod(__new__)  # type: ignore[assignment]


def _scene_from_state(data: bytes, step_number: int) -> Scene:
    scene = Scene.from_bytes(data)
    scene.step_number = step_number
    return scene


def _settings_from_args(args: List[str]) -> Settings:
    return Settings.from_args(args)


def _scene_reduce(self: Scene) -> Any:
    return (_scene_from_state, (self.to_bytes(), self.step_number))


def _settings_reduce(self: Settings) -> Any:
    return (_settings_from_args, (self.to_args(),))


def _scene_eq(self: Scene, other: object) -> bool:
    """Scenes are equal when their scene files are: the same bytes."""
    if not isinstance(other, Scene):
        return NotImplemented
    return self is other or self.to_bytes() == other.to_bytes()


for _cls in (Scene, Settings):
    _always_initialised(_cls)
Scene.__reduce__ = _scene_reduce  # type: ignore[assignment]
Settings.__reduce__ = _settings_reduce  # type: ignore[assignment]
Scene.__eq__ = _scene_eq  # type: ignore[assignment]
Scene.__hash__ = None  # type: ignore[assignment]
