"""A PNG heat map of one measure of a sweep's summary over two swept parameters, with
faulting and failed points marked. A grid gives a map of cells; a random sample a map of
dots; a sweep of one parameter a line of the value over it."""

from __future__ import annotations

import csv
import json
import os
from typing import Dict, List, Optional

import numpy as np

from kestower2.sweep.measures import MEASURE_NAMES
from kestower2.sweep.results_folder import FAULT_COLUMNS, IDENTITY, SUMMARY

PLOTTABLE = MEASURE_NAMES + ("step",)
# Failed points have no value: a pink outside the colour map, hatched, in the legend.
FAILED_COLOUR = "#e377c2"


class HeatMapError(ValueError):
    """A map that cannot be drawn from this folder: the message says why."""


def read_summary(folder: str) -> List[Dict[str, str]]:
    path = os.path.join(folder, SUMMARY)
    try:
        with open(path, newline="", encoding="utf-8") as file:
            return list(csv.DictReader(file))
    except FileNotFoundError:
        raise HeatMapError(f"{path} does not exist: run the sweep into {folder} first") from None


def _number(text: str) -> float:
    # Exact 80-bit text; a plot needs no more than a double.
    return float(np.longdouble(text)) if text else float("nan")


def png_name(output: str) -> str:
    """The file a PNG is written to: a name without an extension gets .png; any other
    extension is refused (the file would not be what its name says)."""
    extension = os.path.splitext(output)[1]
    if extension == "":
        return output + ".png"
    if extension.lower() != ".png":
        raise HeatMapError(f"--png {output}: expected a file name ending in .png")
    return output


def draw_heat_map(
    folder: str, x: str, y: Optional[str], value: str, output: Optional[str] = None,
    log: bool = False,
) -> str:
    """Draws value over x and y from folder's summary into output (by default
    folder/map-VALUE-X-Y.png), or over x alone when y is None (folder/line-VALUE-X.png);
    returns the file's name."""
    rows = read_summary(folder)
    if not rows:
        raise HeatMapError(f"{os.path.join(folder, SUMMARY)} has no points yet")
    swept, plottable = _columns(folder, list(rows[0]))
    if y is None and len(swept) > 1:
        raise HeatMapError(f"--y: the sweep varies {', '.join(swept)}: name the parameter up")
    axes = (("--x", x),) if y is None else (("--x", x), ("--y", y))
    for axis, name in axes:
        if name not in swept:
            raise HeatMapError(f"{axis} {name}: the sweep varies {', '.join(swept)}")
    if x == y:
        raise HeatMapError("--x and --y name the same parameter")
    if value not in plottable:
        raise HeatMapError(f"--value {value}: expected one of {', '.join(plottable)}")
    others = [name for name in swept if name not in (x, y)]
    cells = {}
    for row in rows:
        place = (row[x], row[y] if y else "")
        if place in cells:
            raise HeatMapError(
                f"several points share {x} = {row[x]} and {y} = {row[y]}: the sweep also "
                f"varies {', '.join(others)}; plot two parameters that alone tell points apart"
            )
        cells[place] = row
    default = f"map-{value}-{x}-{y}.png" if y else f"line-{value}-{x}.png"
    output = png_name(output) if output else os.path.join(folder, default)
    values = np.array([_number(r[value]) if r["status"] == "done" else np.nan for r in rows])
    if log and np.any(values <= 0):
        raise HeatMapError(f"--log: {value} is not above 0 everywhere")
    if log and not np.any(np.isfinite(values)):
        raise HeatMapError(f"--log: no point has a finite value of {value}")
    if y is None:
        _draw_line(rows, x, value, values, output, log)
    else:
        _draw(rows, x, y, value, values, output, log)
    return output


def _columns(folder: str, columns: List[str]):
    """The swept parameters and the columns that can be drawn, measures of the user's
    included (named in the folder's sweep.json)."""
    extra: List[str] = []
    try:
        with open(os.path.join(folder, IDENTITY), encoding="utf-8") as file:
            extra = list(json.load(file).get("measures", []))
    except (OSError, ValueError):
        pass
    fixed = ("point", "status", "step", *FAULT_COLUMNS, *MEASURE_NAMES, *extra, "error")
    return [c for c in columns if c not in fixed], [*MEASURE_NAMES, *extra, "step"]


def _pyplot():
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    return plt


def _log_norm(values: np.ndarray):
    # A measure that spans decades shows its structure on a logarithmic scale; its limits
    # from the points that have a value (failed points have none).
    from matplotlib.colors import LogNorm

    finite = values[np.isfinite(values)]
    return LogNorm(vmin=finite.min(), vmax=finite.max())


def _draw_line(rows: List[Dict[str, str]], x: str, value: str, values: np.ndarray,
               output: str, log: bool) -> None:
    plt = _pyplot()
    xs = np.array([_number(r[x]) for r in rows])
    order = np.argsort(xs)
    xs, values = xs[order], values[order]
    faulted = np.array([rows[i]["fault_kind"] != "" for i in order])
    failed = np.array([rows[i]["status"] != "done" for i in order])
    figure, axes = plt.subplots(figsize=(7, 5), dpi=100)
    axes.plot(xs, values, marker="o", markersize=3, color="#31688e")
    if faulted.any():
        axes.scatter(xs[faulted], values[faulted], marker="x", color="red", s=50, zorder=3,
                     label="fault (state before it)")
    for i, place in enumerate(xs[failed]):
        axes.axvline(place, color=FAILED_COLOUR, linewidth=3, zorder=0,
                     label="failed (run the sweep again)" if i == 0 else None)
    if faulted.any() or failed.any():
        axes.legend(loc="best", framealpha=0.8)
    if log:
        axes.set_yscale("log")
    axes.set_xlabel(x)
    axes.set_ylabel(value.replace("_", " "))
    axes.set_title(f"{value.replace('_', ' ')} over {x} ({len(rows)} points)")
    figure.tight_layout()
    figure.savefig(output, format="png")
    plt.close(figure)


def _draw(rows: List[Dict[str, str]], x: str, y: str, value: str, values: np.ndarray,
          output: str, log: bool) -> None:
    plt = _pyplot()
    xs = np.array([_number(r[x]) for r in rows])
    ys = np.array([_number(r[y]) for r in rows])
    faulted = np.array([r["fault_kind"] != "" for r in rows])
    failed = np.array([r["status"] != "done" for r in rows])
    norm = _log_norm(values) if log else None
    figure, axes = plt.subplots(figsize=(7, 5.5), dpi=100)
    x_values, y_values = np.unique(xs), np.unique(ys)
    if len(rows) == len(x_values) * len(y_values):
        grid = np.full((len(y_values), len(x_values)), np.nan)
        grid[np.searchsorted(y_values, ys), np.searchsorted(x_values, xs)] = values
        mesh = axes.pcolormesh(_edges(x_values), _edges(y_values), np.ma.masked_invalid(grid),
                               cmap="viridis", shading="flat", norm=norm)
    else:
        mesh = axes.scatter(xs, ys, c=values, cmap="viridis", s=60, norm=norm)
    label = value.replace("_", " ") + (" (logarithmic)" if log else "")
    figure.colorbar(mesh, ax=axes, label=label)
    if faulted.any():
        axes.scatter(xs[faulted], ys[faulted], marker="x", color="red", s=50,
                     label="fault (state before it)")
    if failed.any():
        axes.scatter(xs[failed], ys[failed], marker="s", facecolors=FAILED_COLOUR,
                     edgecolors="black", hatch="////", s=90, label="failed (run the sweep again)")
    if faulted.any() or failed.any():
        axes.legend(loc="upper right", framealpha=0.8)
    axes.set_xlabel(x)
    axes.set_ylabel(y)
    axes.set_title(f"{value.replace('_', ' ')} over {x} and {y} ({len(rows)} points)")
    figure.tight_layout()
    figure.savefig(output, format="png")
    plt.close(figure)


def _edges(centres: np.ndarray) -> np.ndarray:
    """Cell edges halfway between neighbouring values (a unit cell around a lone value)."""
    if len(centres) == 1:
        return np.array([centres[0] - 0.5, centres[0] + 0.5])
    middles = (centres[:-1] + centres[1:]) / 2
    return np.concatenate(
        ([centres[0] - (middles[0] - centres[0])], middles, [centres[-1] + (centres[-1] - middles[-1])])
    )
