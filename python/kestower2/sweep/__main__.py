"""python3 -m kestower2.sweep run SWEEP.json --out DIR [--scheduler tcp://HOST:8786]
python3 -m kestower2.sweep plot DIR --x A1 [--y B1] --value min_pair_distance"""

from __future__ import annotations

import argparse
import sys
from typing import List, Optional

from kestower2.sweep.cluster_connection import ClusterError, tls_security
from kestower2.sweep.heat_map import PLOTTABLE, HeatMapError, draw_heat_map
from kestower2.sweep.results_folder import ResultsFolderError
from kestower2.sweep.runner import DEFAULT_RETRIES, WorkerMismatch, run_sweep
from kestower2.sweep.sweep_file import SweepFileError, read_sweep_file

EXIT_OK, EXIT_FAILED_POINTS, EXIT_ERROR, EXIT_INTERRUPTED = 0, 1, 2, 130


def _parser() -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(
        prog="python3 -m kestower2.sweep",
        description="Sweeps of a scene's parameters on Dask, and heat maps of their results.",
    )
    commands = parser.add_subparsers(dest="command", required=True)
    run = commands.add_parser(
        "run",
        help="run the points of a sweep file not yet in DIR",
        description="Runs every point of SWEEP not yet done in DIR: a sweep of a few seconds "
        "in this process, any other on a Dask LocalCluster on this machine (one worker "
        "process per core), or on the scheduler given. Run the same command again to finish "
        "an interrupted sweep.",
    )
    run.add_argument("sweep", metavar="SWEEP.json", help="the sweep file (see the README)")
    run.add_argument("--out", required=True, metavar="DIR", help="the results folder")
    where = run.add_mutually_exclusive_group()
    where.add_argument("--scheduler", metavar="tcp://HOST:8786",
                       help="an existing Dask scheduler's address (tls://HOST:8786 with the "
                       "TLS options)")
    where.add_argument("--scheduler-file", metavar="FILE",
                       help="an existing Dask scheduler, from the file it wrote "
                       "(dask scheduler --scheduler-file FILE)")
    where.add_argument("--workers", type=int, metavar="N",
                       help="worker processes of a local cluster (by default: in this process "
                       "for a sweep of a few seconds, else one per core)")
    where.add_argument("--serial", action="store_true",
                       help="one point after another in this process, without Dask")
    tls = run.add_argument_group(
        "TLS", "Dask's security for a tls:// scheduler: the three files together, or "
        "distributed.comm.tls.ca-file, .client.cert and .client.key in a Dask configuration "
        "file (~/.config/dask/*.yaml, or the file DASK_CONFIG names)")
    tls.add_argument("--tls-ca-file", metavar="FILE", help="the certificate authority's certificate")
    tls.add_argument("--tls-cert", metavar="FILE", help="this client's certificate")
    tls.add_argument("--tls-key", metavar="FILE", help="this client's private key")
    run.add_argument("--retries", type=int, default=DEFAULT_RETRIES, metavar="N",
                     help=f"tries more for a point that raises (default {DEFAULT_RETRIES})")
    run.add_argument("--yes", action="store_true",
                     help="run a sweep of more than a million points")
    run.add_argument("--dashboard", action="store_true",
                     help="the local cluster's Dask dashboard on 127.0.0.1:8787 (needs bokeh)")
    run.add_argument("--quiet", action="store_true", help="no progress line")

    plot = commands.add_parser("plot", help="draw a heat map of a measure over two parameters")
    plot.add_argument("folder", metavar="DIR", help="the results folder of a sweep")
    plot.add_argument("--x", required=True, metavar="PARAMETER", help="swept parameter across")
    plot.add_argument("--y", metavar="PARAMETER",
                      help="swept parameter up (without it: a line of the value over --x, "
                      "for a sweep of one parameter)")
    plot.add_argument("--value", default="min_pair_distance", metavar="MEASURE",
                      help=f"the colour: {', '.join(PLOTTABLE)} or a measure of the sweep "
                      "file's (default min_pair_distance)")
    plot.add_argument("--log", action="store_true", help="a logarithmic colour scale")
    plot.add_argument("--png", metavar="FILE", help="default: DIR/map-VALUE-X-Y.png")
    return parser


def _check_dashboard(args: argparse.Namespace) -> None:
    if args.serial or args.scheduler or args.scheduler_file:
        raise SweepFileError("--dashboard is the local cluster's: a cluster of your own has its own")
    try:
        import bokeh  # noqa: F401  (Dask draws its dashboard with it)
    except ImportError:
        raise SweepFileError("--dashboard needs the Python package bokeh, which is not installed "
                             "(Debian 12 does not package it)") from None


def main(argv: Optional[List[str]] = None) -> int:
    args = _parser().parse_args(argv)
    try:
        if args.command == "plot":
            print(draw_heat_map(args.folder, args.x, args.y, args.value, args.png, args.log))
            return EXIT_OK
        if args.workers is not None and args.workers < 1:
            raise SweepFileError("--workers takes a whole number from 1 up")
        if args.retries < 0:
            raise SweepFileError("--retries takes a whole number from 0 up")
        if args.dashboard:
            _check_dashboard(args)
        definition = read_sweep_file(args.sweep, allow_many=args.yes)
        security = tls_security(args.tls_ca_file, args.tls_cert, args.tls_key)
        progress = run_sweep(
            definition, args.out, scheduler=args.scheduler, scheduler_file=args.scheduler_file,
            security=security, workers=args.workers, serial=args.serial, retries=args.retries,
            quiet=args.quiet, dashboard=args.dashboard,
        )
    except KeyboardInterrupt:
        print(f"\nkes2 sweep: interrupted; the points done are kept in {args.out}; "
              "run the same command again to finish", file=sys.stderr)
        return EXIT_INTERRUPTED
    except (SweepFileError, ResultsFolderError, HeatMapError, WorkerMismatch, ClusterError,
            OSError) as error:
        print(f"kes2 sweep: {error}", file=sys.stderr)
        return EXIT_ERROR
    if progress.failed:
        print(f"kes2 sweep: {progress.failed} points failed (see the error column of "
              f"{args.out}/summary.csv); run the same command again to retry them",
              file=sys.stderr)
        return EXIT_FAILED_POINTS
    return EXIT_OK


if __name__ == "__main__":
    sys.exit(main())
