"""Where the points run: a Dask cluster the user brings (a scheduler's address, a
scheduler file, a Client or a cluster object, with Dask's TLS security), or a LocalCluster
on the loopback address. Everything is checked before the results folder is touched."""

from __future__ import annotations

import contextlib
import logging
import os
import re
import sys
from typing import Iterator, Optional, Tuple

import kestower2 as k2
from kestower2.sweep.quiet_worker import IgnoreInterrupts

LOOPBACK = "127.0.0.1"
CONNECT_TIMEOUT = "10s"
ADDRESS = re.compile(r"^(?:(tcp|tls)://)?(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9._-]+):([0-9]{1,5})$")


class ClusterError(RuntimeError):
    """A cluster that cannot be reached or used: the message says why, on one line."""


class WorkerMismatch(RuntimeError):
    """Workers that cannot run the sweep, or that compute other bits than this machine."""


def check_scheduler_address(address: str, security) -> str:
    """The address as Dask takes it (tcp:// when no protocol is given)."""
    match = ADDRESS.match(address.strip())
    if not match or not 0 < int(match.group(3)) < 65536:
        raise ClusterError(
            f"--scheduler {address}: expected tcp://HOST:PORT or tls://HOST:PORT"
        )
    protocol = match.group(1) or "tcp"
    if protocol == "tls" and (security is None or not security.get_connection_args("client")
                              .get("ssl_context")):
        raise ClusterError(
            f"--scheduler {address}: a TLS scheduler needs --tls-ca-file, --tls-cert and "
            "--tls-key (or distributed.comm.tls in a Dask configuration file)"
        )
    return f"{protocol}://{match.group(2)}:{match.group(3)}"


def tls_security(ca_file: Optional[str], cert: Optional[str], key: Optional[str]):
    """Dask's Security from the three files (all or none given; none: Dask's
    configuration, which may name them)."""
    from distributed.security import Security

    given = [name for name in (ca_file, cert, key) if name]
    if not given:
        return Security()
    if len(given) < 3:
        raise ClusterError("--tls-ca-file, --tls-cert and --tls-key go together")
    for option, path in (("--tls-ca-file", ca_file), ("--tls-cert", cert), ("--tls-key", key)):
        if not os.access(path, os.R_OK):
            raise ClusterError(f"{option} {path}: cannot read the file")
    return Security(tls_ca_file=ca_file, tls_client_cert=cert, tls_client_key=key,
                    require_encryption=True)


def _client(**connection):
    from distributed import Client

    try:
        return Client(timeout=CONNECT_TIMEOUT, **connection)
    except Exception as error:
        where = connection.get("address") or connection.get("scheduler_file")
        text = str(error).replace("\n", " ")
        raise ClusterError(f"cannot reach the scheduler at {where}: {text}") from None


def connect(
    scheduler: Optional[str] = None,
    scheduler_file: Optional[str] = None,
    security=None,
    client=None,
) -> Tuple[object, bool]:
    """A Client of the cluster the user brings, and whether it is ours to close."""
    from distributed import Client

    if client is not None:
        if isinstance(client, Client):
            return client, False
        if hasattr(client, "scheduler_address"):  # a cluster object (jobqueue, kubernetes)
            return _client(address=client, security=getattr(client, "security", None)), True
        raise ClusterError(
            f"client: expected a distributed.Client or a Dask cluster, got {type(client).__name__}"
        )
    if scheduler_file is not None:
        if not os.path.isfile(scheduler_file):
            raise ClusterError(f"--scheduler-file {scheduler_file}: no such file")
        return _client(scheduler_file=scheduler_file, security=security), True
    return _client(address=check_scheduler_address(scheduler, security), security=security), True


@contextlib.contextmanager
def main_script_hidden() -> Iterator[None]:
    """Worker processes are started by spawning Python, which runs the main script (or
    module, with python3 -m) again: one that calls the sweep without
    `if __name__ == "__main__":` would start the sweep again in every worker. While the
    local cluster lives, the main module names neither a file nor a module, so the workers
    start empty (as from Jupyter, whose main module names neither)."""
    main = sys.modules.get("__main__")
    if main is None:
        yield
        return
    import_record, path = getattr(main, "__spec__", None), getattr(main, "__file__", None)
    main.__spec__ = None
    if path is not None:
        del main.__file__
    try:
        yield
    finally:
        main.__spec__ = import_record
        if path is not None:
            main.__file__ = path


@contextlib.contextmanager
def local_cluster(workers: int, dashboard: bool = False) -> Iterator[object]:
    """A LocalCluster of workers processes with one thread each, everything bound to the
    loopback address: the connections, and the HTTP servers the scheduler and the workers
    start even without a dashboard (by default on every address of the machine)."""
    from distributed import Client, LocalCluster

    with main_script_hidden():
        cluster = LocalCluster(
            n_workers=workers,
            threads_per_worker=1,
            processes=True,
            host=LOOPBACK,
            dashboard_address=f"{LOOPBACK}:8787" if dashboard else f"{LOOPBACK}:0",
            worker_dashboard_address=f"{LOOPBACK}:0",
            scheduler_kwargs={} if dashboard else {"dashboard": False},
            # Workers slow to stop on a busy machine are warned about and then stopped, and a
            # worker still busy when Ctrl-C closes the scheduler logs an error as it goes:
            # nothing the user need see. A point's own failure reaches its record instead.
            silence_logs=logging.CRITICAL,
        )
        try:
            client = Client(cluster)
            try:
                client.register_worker_plugin(IgnoreInterrupts())
                yield client
            finally:
                client.close()
        finally:
            # What stopping workers in the middle of a point says is of no use to the user.
            logger = logging.getLogger("distributed")
            level = logger.level
            logger.setLevel(logging.CRITICAL)
            try:
                cluster.close()
            finally:
                logger.setLevel(level)


def default_worker_count() -> int:
    """One worker process per core this process may use."""
    return len(os.sched_getaffinity(0))


def _worker_square_bytes() -> bytes:
    scene = k2.Scene.square()
    scene.run(100)
    return scene.to_bytes()


def check_workers(client) -> int:
    """Every worker imports kestower2 and runs the square scene to the same bits as here;
    gives the number of workers."""
    try:
        found = client.run(_worker_square_bytes)
    except Exception as error:
        raise WorkerMismatch(
            f"the workers cannot run kestower2 ({type(error).__name__}: {error}); "
            "each worker needs the module installed (or on its PYTHONPATH)"
        ) from None
    if not found:
        raise WorkerMismatch("the scheduler has no workers")
    expected = _worker_square_bytes()
    wrong = sorted(address for address, data in found.items() if data != expected)
    if wrong:
        raise WorkerMismatch(
            f"workers {', '.join(wrong)} compute other results than this machine "
            "(another build of kestower2?)"
        )
    return len(found)
