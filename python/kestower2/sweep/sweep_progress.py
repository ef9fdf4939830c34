"""The progress of a sweep on stderr: a bar (tqdm's, drawn as a widget in Jupyter) or,
off a terminal, a line every few seconds; the final line in either case."""

from __future__ import annotations

import sys
import time
from typing import Optional

import numpy as np


class Progress:
    """Points done, failed, rate and time left."""

    def __init__(self, total: int, already: int, quiet: bool, bar: Optional[bool] = None):
        self.total, self.done, self.failed = total, already, 0
        self.quiet = quiet
        self.started = time.monotonic()
        self.new_done = 0
        self.shown = 0.0
        self.terminal = sys.stderr.isatty()
        self.note = ""
        self._bar = None
        self._want_bar = (self.terminal if bar is None else bar) and not quiet

    def begin(self) -> None:
        """The points start now (after the cluster has started): the rate counts from here."""
        self.started = time.monotonic()
        if self._want_bar and self._bar is None and self.done < self.total:
            from tqdm.auto import tqdm

            self._bar = tqdm(total=self.total, initial=self.done, desc="kes2 sweep",
                             unit="point", file=sys.stderr, dynamic_ncols=True)

    def tell(self, note: str) -> None:
        """How the points run, when that was chosen for the user: shown with the progress."""
        self.note = note
        if self._bar is not None:
            self._bar.set_postfix_str(note)

    def point(self, failed: bool) -> None:
        self.done += 1
        self.new_done += 1
        self.failed += failed
        if self._bar is not None:
            self._bar.update(1)
            if failed:
                self._bar.set_postfix_str(", ".join(filter(None, (f"{self.failed} failed", self.note))))
            if self.done == self.total:
                self.finish()
            return
        now = time.monotonic()
        if now - self.shown >= 5.0 or self.done == self.total:
            self.shown = now
            self.show()

    def finish(self) -> None:
        """Closes the bar and leaves the final line."""
        if self._bar is not None:
            self._bar.close()
            self._bar = None
            self.show()

    def line(self) -> str:
        elapsed = max(time.monotonic() - self.started, 1e-9)
        rate = self.new_done / elapsed
        left = (self.total - self.done) / rate if rate > 0 else float("nan")
        left_text = time.strftime("%H:%M:%S", time.gmtime(left)) if np.isfinite(left) else "?"
        return (
            f"kes2 sweep: {self.done}/{self.total} points, {self.failed} failed, "
            f"{rate:.2f} points/s, {left_text} left" + (f" ({self.note})" if self.note else "")
        )

    def show(self) -> None:
        if not self.quiet:
            print(self.line(), file=sys.stderr, flush=True)
