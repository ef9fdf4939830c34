"""A local cluster started behind the caller's back: its worker processes take a second or
two to start (Python and Dask imported in each), time in which this process can run
points itself instead of waiting."""

from __future__ import annotations

import threading
from typing import Optional

from kestower2.sweep.cluster_connection import local_cluster


class ClusterStart:
    """local_cluster(workers) entered on a thread of its own; ready is set once its Client
    can take tasks (or its start failed)."""

    def __init__(self, workers: int):
        self.ready = threading.Event()
        self._context = local_cluster(workers)
        self._client = None
        self._error: Optional[BaseException] = None
        # A daemon: a second Ctrl-C while the start is awaited must still end the process.
        self._thread = threading.Thread(target=self._start, name="kes2-sweep-cluster-start",
                                        daemon=True)
        self._thread.start()

    def _start(self) -> None:
        try:
            self._client = self._context.__enter__()
        except BaseException as error:  # given to whoever asks for the client
            self._error = error
        finally:
            self.ready.set()

    def client(self):
        """The started cluster's Client; raises what stopped the start."""
        self.ready.wait()
        if self._error is not None:
            raise self._error
        return self._client

    def close(self) -> None:
        """Stops the cluster, once its start has ended (it cannot be cut short cleanly)."""
        self.ready.wait()
        self._thread.join()
        if self._error is None:
            self._context.__exit__(None, None, None)
