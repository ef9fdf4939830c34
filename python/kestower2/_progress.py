"""The progress= of run(), record() and movie(): a bar from tqdm (Debian's python3-tqdm)
when it is installed, which works in a terminal and in Jupyter, else a plain text bar on
stderr; or the caller's own progress(done, total)."""

from __future__ import annotations

import sys
from typing import Any, Callable, Optional


class _PlainBar:
    """[#####.....]  50% 500/1000 passes, redrawn in place on stderr."""

    width = 30

    def __init__(self, total: int, unit: str) -> None:
        self.total, self.unit = total, unit

    def __call__(self, done: int, total: int) -> None:
        filled = self.width * done // total if total else self.width
        percent = 100 * done // total if total else 100
        bar = "#" * filled + "." * (self.width - filled)
        sys.stderr.write(f"\r[{bar}] {percent:3d}% {done}/{total} {self.unit}")
        sys.stderr.flush()

    def close(self) -> None:
        sys.stderr.write("\n")
        sys.stderr.flush()


class _TqdmBar:
    def __init__(self, total: int, unit: str) -> None:
        from tqdm.auto import tqdm

        self.bar = tqdm(total=total, unit=f" {unit}")

    def __call__(self, done: int, total: int) -> None:
        self.bar.update(done - self.bar.n)

    def close(self) -> None:
        self.bar.close()


def progress_reporter(progress: Any, total: int, unit: str) -> Optional[Callable[[int, int], None]]:
    """None for False or None, a bar for True, the callable itself; TypeError otherwise."""
    if progress is None or progress is False:
        return None
    if progress is True:
        try:
            return _TqdmBar(total, unit)
        except ImportError:
            return _PlainBar(total, unit)
    if callable(progress):
        return progress
    raise TypeError(
        f"progress takes True, False or a callable progress(done, total), "
        f"not {type(progress).__name__}"
    )
