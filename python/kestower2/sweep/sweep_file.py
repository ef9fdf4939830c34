"""The sweep file: a small JSON file naming the base scene, the settings, the passes per
point, the points (a grid or a seeded random sample) and what each point records.

    {
      "scene": "square",                      # or a scene file, relative to this file
      "settings": {"formula": "E", "split": 30, "scope": "gravo",
                   "t1-off": false, "t2-off": false, "t3-off": false, "blockade": false},
      "passes": 2000,
      "parameters": {"dt": "0.001"},          # optional: fixed values for every point
      "grid": {"A1": [0.5, 1, 2], "B1": {"from": 0.5, "to": 3, "count": 6}},
      "sample": {"seed": 7, "size": 100,      # instead of "grid"
                 "ranges": {"A1": {"from": 0.5, "to": 3}}},
      "record": {"scene": true, "trajectory_every": 100, "archive": true},
      "max_points": 2000000,                  # optional: more than 10^6 points are refused
      "measures": {"energy": "my_module:energy"}  # optional: functions of the final scene
    }

Every problem is reported as SweepFileError naming the key and what was expected, before
anything runs. Numbers keep every digit written: 0.001 becomes the 80-bit value nearest
to 0.001, as kes2 reads it, never the double nearest to it.
"""

from __future__ import annotations

import dataclasses
import json
import os
from typing import Any, Dict, List, Optional, Tuple, Union

import numpy as np

import kestower2 as k2
from kestower2.sweep.extra_measures import ExtraMeasureError, ExtraMeasures, check_measures
from kestower2.sweep.sweep_points import GridPoints, SamplePoints, value_bits

PARAMETER_NAMES = k2.PARAMETER_NAMES

# kes2 run's option names: Settings' keywords, "-" for "_".
SETTING_KEYS = tuple(key.replace("_", "-") for key in k2.Settings().as_dict())

TOP_KEYS = ("scene", "settings", "passes", "parameters", "grid", "sample", "record",
            "max_points", "measures")
# The summary's own columns, which a measure of the user's cannot be named.
SUMMARY_COLUMNS = ("point", "status", "step", "fault_kind", "fault_step", "fault_taon",
                   "max_distance_from_centre", "min_pair_distance", "mean_speed", "error")
MAX_PASSES = 2**31 - 1
# More points than this are run only when asked for (--yes, or "max_points"): a typing
# mistake in a grid's counts would otherwise grind for hours.
MAX_POINTS_UNASKED = 1_000_000


class SweepFileError(ValueError):
    """A sweep file that cannot be run: the message names the key and what was expected."""


class NumberText(str):
    """A number as written in the JSON file, kept as text so that no digit is lost."""


@dataclasses.dataclass(frozen=True)
class Recordings:
    """What each point keeps besides its summary row."""

    scene: bool = False  # the final scene file
    trajectory_every: Optional[int] = None  # a trajectory every K passes
    archive: bool = False  # the run archive of the point's run


@dataclasses.dataclass(frozen=True)
class SweepDefinition:
    """A sweep file read and checked. scene is "square" or an absolute scene file path;
    points: each swept parameter's values in point order (np.longdouble), one tuple a
    point, made when read; fixed: parameters set on every point."""

    scene: str
    settings: Dict[str, Any]
    passes: int
    fixed: Dict[str, np.longdouble]
    swept: Tuple[str, ...]
    points: Union[GridPoints, SamplePoints]
    record: Recordings
    measures: ExtraMeasures = ()

    def settings_args(self) -> List[str]:
        """The settings as kes2 run options."""
        return _settings_of(self.settings).to_args()


def read_sweep_file(path: str, allow_many: bool = False) -> SweepDefinition:
    """Reads and checks a sweep file; SweepFileError names the first problem.
    allow_many: run more than MAX_POINTS_UNASKED points without a "max_points" key."""
    try:
        with open(path, encoding="utf-8") as file:
            text = file.read()
    except OSError as error:
        raise SweepFileError(f"{path}: cannot read the sweep file: {error.strerror}") from None
    except UnicodeDecodeError:
        raise SweepFileError(f"{path}: not JSON: not UTF-8 text") from None
    return parse_sweep(text, os.path.dirname(os.path.abspath(path)), path, allow_many)


def parse_sweep(
    text: str, base_folder: str, name: str = "sweep file", allow_many: bool = False
) -> SweepDefinition:
    """Reads the JSON text of a sweep; scene file names are relative to base_folder."""
    try:
        data = json.loads(text, parse_float=NumberText, parse_int=_whole_number,
                          object_pairs_hook=_JsonObject)
    except json.JSONDecodeError as error:
        raise SweepFileError(
            f"{name}: not JSON: {error.msg} at line {error.lineno}, column {error.colno}"
        ) from None
    try:
        _refuse_doubled_keys(data, "")
        return _definition(data, base_folder, allow_many)
    except SweepFileError as error:
        raise SweepFileError(f"{name}: {error}") from None


class _JsonObject(dict):
    """A JSON object that remembers the first key given twice in it (a plain dict keeps
    the last value silently)."""

    def __init__(self, pairs: List[Tuple[str, Any]]):
        super().__init__(pairs)
        seen: set = set()
        self.doubled = next((key for key, _ in pairs if key in seen or seen.add(key)), None)


def _refuse_doubled_keys(value: Any, place: str) -> None:
    if isinstance(value, _JsonObject):
        if value.doubled is not None:
            raise SweepFileError(f'"{place}{value.doubled}": given twice')
        for key, item in value.items():
            _refuse_doubled_keys(item, f"{place}{key}.")
    elif isinstance(value, list):
        for i, item in enumerate(value):
            _refuse_doubled_keys(item, f"{place[:-1]}[{i}].")


class _WholeNumber(int):
    """A whole number as written, with its text kept for reading as an 80-bit value."""

    text: str


def _whole_number(text: str) -> _WholeNumber:
    number = _WholeNumber(text)
    number.text = text
    return number


def _definition(data: Any, base_folder: str, allow_many: bool) -> SweepDefinition:
    _expect(isinstance(data, dict), "the file", "a JSON object", data)
    unknown = [key for key in data if key not in TOP_KEYS]
    if unknown:
        raise SweepFileError(
            f'unknown key "{unknown[0]}": expected only {", ".join(TOP_KEYS)}'
        )
    for key in ("scene", "passes"):
        if key not in data:
            raise SweepFileError(f'missing key "{key}"')
    if ("grid" in data) == ("sample" in data):
        raise SweepFileError('expected exactly one of "grid" and "sample"')

    fixed = _fixed_parameters(data.get("parameters", {}))
    swept, points = (
        _grid(data["grid"]) if "grid" in data else _sample(data["sample"])
    )
    _check_point_count(len(points), data, allow_many)
    doubled = [name for name in swept if name in fixed]
    if doubled:
        raise SweepFileError(f'"parameters.{doubled[0]}": {doubled[0]} is also swept')
    return SweepDefinition(
        scene=_scene(data["scene"], base_folder),
        settings=_settings(data.get("settings", {})),
        passes=_count(data["passes"], "passes", 0, MAX_PASSES),
        fixed=fixed,
        swept=swept,
        points=points,
        record=_recordings(data.get("record", {})),
        measures=extra_measures(data.get("measures", {}), "measures"),
    )


def extra_measures(value: Any, key: str) -> ExtraMeasures:
    """The measures of the user's, checked (see extra_measures)."""
    _expect(isinstance(value, dict), key, 'an object of names and "module:function"', value)
    try:
        return check_measures(value, PARAMETER_NAMES + SUMMARY_COLUMNS, key)
    except ExtraMeasureError as error:
        raise SweepFileError(str(error)) from None


def _expect(condition: bool, key: str, expected: str, value: Any) -> None:
    if not condition:
        shown = json.dumps(value) if not isinstance(value, NumberText) else str(value)
        if len(shown) > 60:
            shown = shown[:57] + "..."
        raise SweepFileError(f'"{key}": expected {expected}, got {shown}')


def _check_point_count(count: int, data: Dict[str, Any], allow_many: bool) -> None:
    if "max_points" in data:
        limit = _count(data["max_points"], "max_points", 1, 10**18)
        if count > limit:
            raise SweepFileError(f'"max_points": the sweep has {count} points, more than {limit}')
    elif count > MAX_POINTS_UNASKED and not allow_many:
        raise SweepFileError(
            f"{count} points, more than {MAX_POINTS_UNASKED}: give --yes to run them all "
            f'(or "max_points": {count} in the sweep file)'
        )


def load_scene_file(path: str):
    """A scene file, or a scene in JSON (as kes2 export writes it) read through the JSON
    import: never a JSON text read as the bytes of a scene."""
    from kestower2 import Scene

    with open(path, "rb") as file:
        data = file.read()
    if data.lstrip()[:1] == b"{":
        try:
            parsed = json.loads(data.decode("utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError):
            parsed = None
        if isinstance(parsed, dict):
            return Scene.from_json(data.decode("utf-8"))
    return Scene.load(path)


def _scene(value: Any, base_folder: str) -> str:
    _expect(
        isinstance(value, str) and value != "" and not isinstance(value, NumberText),
        "scene",
        '"square" or the name of a scene file',
        value,
    )
    if value == "square":
        return value
    path = os.path.join(base_folder, value)
    _expect(os.path.isfile(path), "scene", "an existing scene file or \"square\"", value)
    from kestower2 import SceneFileError, SceneJsonError

    try:
        load_scene_file(path)
    except SceneFileError as error:
        raise SweepFileError(f'"scene": cannot read {value}: {error.strerror}') from None
    except SceneJsonError as error:
        raise SweepFileError(f'"scene": {value} is not a scene in JSON: {error}') from None
    except OSError as error:
        raise SweepFileError(f'"scene": cannot read {value}: {error.strerror}') from None
    return os.path.abspath(path)


def _settings(value: Any) -> Dict[str, Any]:
    _expect(isinstance(value, dict), "settings", "an object of kes2 run options", value)
    choices = k2.Settings.choices()
    for key, item in value.items():
        if key not in SETTING_KEYS:
            raise SweepFileError(
                f'unknown key "settings.{key}": expected one of {", ".join(SETTING_KEYS)}'
            )
        name = key.replace("-", "_")
        allowed = (
            " or ".join(json.dumps(choice) for choice in choices[name])
            if name in choices else "true or false"
        )
        _expect(_takes(name, item), f"settings.{key}", allowed, item)
    settings = _settings_of(value)
    return {key.replace("_", "-"): item for key, item in settings.as_dict().items()}


def _takes(name: str, item: Any) -> bool:
    """Whether kestower2.Settings takes item for the setting name."""
    try:
        k2.Settings(**{name: item})
    except (TypeError, ValueError):
        return False
    return True


def _settings_of(settings: Dict[str, Any]) -> "k2.Settings":
    return k2.Settings(**{key.replace("-", "_"): item for key, item in settings.items()})


def _count(value: Any, key: str, lowest: int, highest: int) -> int:
    _expect(
        isinstance(value, _WholeNumber) and lowest <= value <= highest,
        key,
        f"a whole number from {lowest} to {highest}",
        value,
    )
    return int(value)


def read_number(value: Any, key: str) -> np.longdouble:
    """An 80-bit value from a JSON number or a number written as text ("1e-3")."""
    from kestower2 import Scene

    text = value.text if isinstance(value, _WholeNumber) else value
    _expect(isinstance(text, str) and text.strip() != "", key, "a number", value)
    scene = Scene()
    try:
        scene.set_parameter("dt", text)
    except (ValueError, TypeError):
        raise SweepFileError(f'"{key}": expected a number, got {json.dumps(text)}') from None
    return scene.dt


def _parameter_name(name: str, key: str) -> None:
    if name not in PARAMETER_NAMES:
        raise SweepFileError(
            f'unknown parameter "{key}.{name}": expected one of {", ".join(PARAMETER_NAMES)}'
        )


def _fixed_parameters(value: Any) -> Dict[str, np.longdouble]:
    _expect(isinstance(value, dict), "parameters", "an object of parameter values", value)
    fixed = {}
    for name, item in value.items():
        _parameter_name(name, "parameters")
        fixed[name] = read_number(item, f"parameters.{name}")
    return fixed


def _grid(value: Any) -> Tuple[Tuple[str, ...], GridPoints]:
    _expect(
        isinstance(value, dict) and len(value) > 0,
        "grid",
        "an object of parameters and their values",
        value,
    )
    axes = []
    for name, item in value.items():
        _parameter_name(name, "grid")
        axis = _axis(item, f"grid.{name}")
        _refuse_repeated_values(axis, f"grid.{name}")
        axes.append(axis)
    return tuple(value), GridPoints(axes)


def _refuse_repeated_values(axis: List[np.longdouble], key: str) -> None:
    # A value given twice would run the same points twice, under two ids.
    seen = set()
    for v in axis:
        if value_bits(v) in seen:
            raise SweepFileError(f'"{key}": the value {v} comes twice: give each value once')
        seen.add(value_bits(v))


def _axis(value: Any, key: str) -> List[np.longdouble]:
    if isinstance(value, list):
        _expect(len(value) > 0, key, "a list of at least one number", value)
        return [read_number(item, f"{key}[{i}]") for i, item in enumerate(value)]
    _expect(
        isinstance(value, dict),
        key,
        'a list of numbers or {"from": number, "to": number, "count": number}',
        value,
    )
    _keys(value, key, ("from", "to", "count"))
    low, high = read_number(value["from"], f"{key}.from"), read_number(value["to"], f"{key}.to")
    count = _count(value["count"], f"{key}.count", 1, 1_000_000)
    if count == 1:
        if value_bits(low) != value_bits(high):
            raise SweepFileError(
                f'"{key}": a range of count 1 holds "from" alone: give "to" equal to "from", '
                "or a count from 2"
            )
        return [low]
    # Evenly spaced in 80-bit arithmetic; the last value is "to" itself.
    step_count = np.longdouble(count - 1)
    return [low + (high - low) * (np.longdouble(i) / step_count) for i in range(count - 1)] + [
        high
    ]


def _keys(value: Dict[str, Any], key: str, expected: Tuple[str, ...]) -> None:
    for name in expected:
        if name not in value:
            raise SweepFileError(f'missing key "{key}.{name}"')
    for name in value:
        if name not in expected:
            raise SweepFileError(
                f'unknown key "{key}.{name}": expected only {", ".join(expected)}'
            )


def _sample(value: Any) -> Tuple[Tuple[str, ...], SamplePoints]:
    _expect(
        isinstance(value, dict),
        "sample",
        '{"seed": number, "size": number, "ranges": {...}}',
        value,
    )
    _keys(value, "sample", ("seed", "size", "ranges"))
    seed = _count(value["seed"], "sample.seed", 0, 2**63 - 1)
    size = _count(value["size"], "sample.size", 1, 10_000_000)
    ranges = value["ranges"]
    _expect(
        isinstance(ranges, dict) and len(ranges) > 0,
        "sample.ranges",
        'an object of parameters and {"from": number, "to": number}',
        ranges,
    )
    bounds = []
    for name, item in ranges.items():
        _parameter_name(name, "sample.ranges")
        key = f"sample.ranges.{name}"
        _expect(isinstance(item, dict), key, '{"from": number, "to": number}', item)
        _keys(item, key, ("from", "to"))
        bounds.append((read_number(item["from"], f"{key}.from"), read_number(item["to"], f"{key}.to")))
    return tuple(ranges), SamplePoints(seed, size, bounds)


def _recordings(value: Any) -> Recordings:
    _expect(
        isinstance(value, dict),
        "record",
        '{"scene": true or false, "trajectory_every": number, "archive": true or false}',
        value,
    )
    for name in value:
        if name not in ("scene", "trajectory_every", "archive", "summary"):
            raise SweepFileError(
                f'unknown key "record.{name}": expected scene, trajectory_every or archive'
            )
    scene = value.get("scene", False)
    _expect(isinstance(scene, bool), "record.scene", "true or false", scene)
    archive = value.get("archive", False)
    _expect(isinstance(archive, bool), "record.archive", "true or false", archive)
    if "summary" in value:
        _expect(value["summary"] is True, "record.summary", "true (always kept)", value["summary"])
    every = value.get("trajectory_every")
    if every is not None:
        every = _count(every, "record.trajectory_every", 1, MAX_PASSES)
    return Recordings(scene=scene, trajectory_every=every, archive=archive)
