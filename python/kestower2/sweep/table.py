"""Sweeps from Python as tables: run a sweep and get its summary as a pandas DataFrame,
or read the DataFrame of a folder a sweep wrote. Works in a plain script (no
`if __name__ == "__main__":` needed) and in Jupyter, where the progress is a widget.

    import kestower2.sweep as ks
    table = ks.run({"scene": "square", "passes": 500, "grid": {"A1": [1, 2], "B1": [1, 2]}},
                   out="results")
    table = ks.load("results")
"""

from __future__ import annotations

import csv
import dataclasses
import glob
import json
import os
from typing import Any, Dict, Optional, Union

import numpy as np

from kestower2.sweep.heat_map import read_summary
from kestower2.sweep.results_folder import IDENTITY, SUMMARY, ResultsFolderError, archive_path
from kestower2.sweep.runner import DEFAULT_RETRIES, run_sweep
from kestower2.sweep.sweep_file import (
    SweepDefinition,
    extra_measures,
    parse_sweep,
    read_sweep_file,
)

WHOLE_NUMBER_COLUMNS = ("step", "fault_step", "fault_taon")
TEXT_COLUMNS = ("point", "status", "fault_kind", "error")


def run(
    sweep: Union[SweepDefinition, Dict[str, Any], str],
    out: str,
    *,
    client=None,
    progress: bool = True,
    workers: Optional[int] = None,
    serial: bool = False,
    retries: int = DEFAULT_RETRIES,
    allow_many: bool = False,
    measures: Optional[Dict[str, Any]] = None,
):
    """Runs the points of sweep not yet in out and gives the whole folder's table (see
    load). sweep: a sweep file's name, its content as a dict (scene files relative to the
    working folder) or a SweepDefinition; client: a distributed.Client or a Dask cluster
    object to run on (otherwise a local cluster, or this process for a short sweep);
    progress: a progress bar; measures: more columns, {name: function of the final scene
    (or of the final scene and the trajectory)}. Failed points are rows with status
    "failed"."""
    if isinstance(sweep, str):
        definition = read_sweep_file(sweep, allow_many)
    elif isinstance(sweep, dict):
        definition = parse_sweep(json.dumps(sweep), os.getcwd(), "sweep", allow_many)
    else:
        definition = sweep
    if measures:
        added = extra_measures(measures, "measures")
        definition = dataclasses.replace(definition, measures=definition.measures + added)
    run_sweep(definition, out, client=client, workers=workers, serial=serial, retries=retries,
              quiet=not progress, bar=progress)
    return load(out)


def load(folder: str):
    """The table of a sweep's folder, one row a point in point order: point (its id), the
    swept parameters and the measures as np.longdouble (exactly the values written),
    status, step, fault_kind, fault_step, fault_taon (missing without a fault) and error;
    and archive, the path of the point's run archive (None where the point has none), when
    the sweep keeps them ("record": {"archive": true})."""
    import pandas as pd

    if not os.path.isfile(os.path.join(folder, IDENTITY)):
        raise ResultsFolderError(f"{folder} holds no sweep (no {IDENTITY})")
    rows = read_summary(folder)
    with open(os.path.join(folder, SUMMARY), newline="", encoding="utf-8") as file:
        columns = next(csv.reader(file))
    table = {}
    for name in columns:
        texts = [row[name] for row in rows]
        if name in TEXT_COLUMNS:
            table[name] = pd.Series(texts, dtype=object)
        elif name in WHOLE_NUMBER_COLUMNS:
            table[name] = pd.array([int(t) if t else None for t in texts], dtype="Int64")
        else:
            table[name] = np.array([t if t else "nan" for t in texts], dtype=np.longdouble)
    if glob.glob(os.path.join(folder, "archives", "*.kesrun")):
        paths = [archive_path(folder, row["point"]) for row in rows]
        table["archive"] = pd.Series([p if os.path.isfile(p) else None for p in paths],
                                     dtype=object)
        columns = [*columns, "archive"]
    return pd.DataFrame(table, columns=columns)


__all__ = ["run", "load"]
