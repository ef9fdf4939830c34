"""Imported by each worker process of the local cluster before it takes work (a Dask
preload). Ctrl-C in the terminal reaches every process of the command: the command alone
stops the sweep, and its workers, left to Python's default, would each print a traceback."""

import signal

signal.signal(signal.SIGINT, signal.SIG_IGN)
