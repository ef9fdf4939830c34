"""Measures of your own: Python functions that become summary columns. A sweep file names
them as "module:function" (importable here and on every worker):

    "measures": {"energy": "my_measures:kinetic_energy"}

and the Python API takes the functions themselves. Each is called with the point's final
scene, or with the final scene and its trajectory (None unless the sweep records one) when
it takes two arguments, and gives a number, written exactly as an 80-bit value."""

from __future__ import annotations

import importlib
import inspect
import re
from typing import Any, Callable, Dict, Optional, Tuple

import numpy as np

import kestower2 as k2

NAME = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
REFERENCE = re.compile(r"^([A-Za-z_][\w.]*):([A-Za-z_]\w*)$")

# Name and function, in the order given.
ExtraMeasures = Tuple[Tuple[str, Callable[..., Any]], ...]


class ExtraMeasureError(ValueError):
    """A measure that cannot be used: the message names it."""


def import_measure(reference: str) -> Callable[..., Any]:
    """The function "module:function" names."""
    match = REFERENCE.match(reference)
    if not match:
        raise ExtraMeasureError(f'expected "module:function", got "{reference}"')
    try:
        module = importlib.import_module(match.group(1))
    except ImportError as error:
        raise ExtraMeasureError(f"cannot import {match.group(1)}: {error}") from None
    function = getattr(module, match.group(2), None)
    if not callable(function):
        raise ExtraMeasureError(f"{match.group(1)} has no function {match.group(2)}")
    return function


def check_measures(measures: Dict[str, Any], taken: Tuple[str, ...], key: str) -> ExtraMeasures:
    """The measures by name, functions or "module:function" texts, each checked; taken:
    the columns the summary already has."""
    checked = []
    for name, given in measures.items():
        place = f"{key}.{name}"
        if not isinstance(name, str) or not NAME.match(name) or name in taken:
            raise ExtraMeasureError(
                f'"{place}": a measure needs a name of letters, digits and _ that no other '
                "column has")
        function = import_measure(given) if isinstance(given, str) else given
        if not callable(function):
            raise ExtraMeasureError(f'"{place}": expected a function or "module:function"')
        try:
            arguments = len(inspect.signature(function).parameters)
        except (TypeError, ValueError):
            arguments = 1
        if arguments not in (1, 2):
            raise ExtraMeasureError(
                f'"{place}": the function takes the final scene, or the final scene and '
                "the trajectory")
        checked.append((name, function))
    return tuple(checked)


def describe(measures: ExtraMeasures) -> list:
    """What names each measure, for the sweep's identity."""
    return [[name, f"{function.__module__}:{function.__qualname__}"] for name, function in measures]


def measure_values(measures: ExtraMeasures, scene: k2.Scene,
                   trajectory: Optional[k2.Trajectory]) -> Dict[str, np.longdouble]:
    """Each measure of the point, as an 80-bit value; a function that gives no number
    raises, and the point fails with that error."""
    values = {}
    for name, function in measures:
        arguments = len(inspect.signature(function).parameters)
        value = function(scene) if arguments == 1 else function(scene, trajectory)
        try:
            values[name] = np.longdouble(value)
        except (TypeError, ValueError):
            raise ExtraMeasureError(
                f"measure {name} gave {type(value).__name__}, not a number") from None
    return values
