"""Sweeps of a scene's parameter space on Dask: many independent runs of one scene with
other parameter values, each exactly as kes2 run would run it.

    python3 -m kestower2.sweep run SWEEP.json --out DIR [--scheduler tcp://HOST:8786]
    python3 -m kestower2.sweep plot DIR --x A1 --y B1 --value min_pair_distance

From Python (a pandas DataFrame, one row a point; in a script or in Jupyter):

    import kestower2.sweep as ks
    table = ks.run("sweep.json", out="results")    # or a dict; client= a Dask Client
    table = ks.load("results")
    ks.draw_heat_map("results", "A1", "B1", "min_pair_distance")

A sweep of a few seconds runs in this process; any other on a Dask LocalCluster of one
worker process per core, bound to the loopback address, unless a cluster is given (a
scheduler's address or file, a Client, a cluster object), in batches of short points. Each finished point is written
into DIR at once (files renamed into place); running the same sweep into the same DIR again
runs only the points that are not there yet. See sweep_file for the file's keys.
"""

from kestower2.sweep.cluster_connection import ClusterError
from kestower2.sweep.heat_map import HeatMapError, draw_heat_map
from kestower2.sweep.measures import MEASURE_NAMES, final_state_measures
from kestower2.sweep.point_run import PointOutcome, PointTask, run_point
from kestower2.sweep.results_folder import ResultsFolderError
from kestower2.sweep.runner import WorkerMismatch, point_tasks, run_sweep
from kestower2.sweep.sweep_file import (
    SweepDefinition,
    SweepFileError,
    parse_sweep,
    read_sweep_file,
)
from kestower2.sweep.table import load, run

__all__ = [
    "MEASURE_NAMES",
    "ClusterError",
    "HeatMapError",
    "PointOutcome",
    "PointTask",
    "ResultsFolderError",
    "SweepDefinition",
    "SweepFileError",
    "WorkerMismatch",
    "draw_heat_map",
    "final_state_measures",
    "load",
    "parse_sweep",
    "point_tasks",
    "read_sweep_file",
    "run",
    "run_point",
    "run_sweep",
]
