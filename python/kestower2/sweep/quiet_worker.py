"""What the local cluster's workers do when Ctrl-C is pressed: nothing. Ctrl-C in the
terminal reaches every process of the command; the command alone stops the sweep (and its
workers), while workers left to Python's default would each print a traceback."""

import signal


class IgnoreInterrupts:
    """A Dask worker plugin: set up on every worker, those started later included, in the
    worker's main thread (where Python takes signals)."""

    name = "kes2-sweep-ignore-interrupts"

    def setup(self, worker) -> None:
        signal.signal(signal.SIGINT, signal.SIG_IGN)
