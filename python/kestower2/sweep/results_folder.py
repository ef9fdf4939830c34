"""The output folder of a sweep, written so that nothing is lost and nothing is doubled.

    DIR/sweep.json             what the sweep is (its digest): a resume must be the same sweep
    DIR/points/ID.json         one point's result, the record that the point is done
    DIR/scenes/ID.kes2         its final scene file (when recorded)
    DIR/trajectories/ID.csv    its trajectory (when recorded)
    DIR/archives/ID.kesrun     its run archive (when recorded)
    DIR/summary.csv            one row a point, built from points/

Every file is written to a temporary name in its folder and renamed into place, so a file
is either whole or absent. A point's own files come before its points/ID.json, which is
written last: a point whose record exists is done. Rows are added to summary.csv as points
finish; at the start and the end of every run the summary is rebuilt from points/, in point
order, so that a row added twice or cut short by a crash never outlives the run.
"""

from __future__ import annotations

import csv
import errno
import fcntl
import glob
import io
import json
import os
import sys
import tempfile
from typing import Callable, Dict, Iterable, List, Optional

from kestower2.sweep.measures import MEASURE_NAMES

SUMMARY = "summary.csv"
IDENTITY = "sweep.json"
FAULT_COLUMNS = ("fault_kind", "fault_step", "fault_taon")


class ResultsFolderError(RuntimeError):
    """The output folder cannot take this sweep."""


def summary_columns(swept: Iterable[str], extra_measures: Iterable[str] = ()) -> List[str]:
    return ["point", *swept, "status", "step", *FAULT_COLUMNS, *MEASURE_NAMES,
            *extra_measures, "error"]


def archive_path(folder: str, point_id: str) -> str:
    """Where a point's run archive is kept."""
    return os.path.join(folder, "archives", f"{point_id}.kesrun")


def _file_mode() -> int:
    # What open() gives a new file under this process's umask (0644 under the usual 022):
    # a temporary file is made 0600, and collaborators must be able to read the results.
    umask = os.umask(0o022)
    os.umask(umask)
    return 0o666 & ~umask


class DiskFullError(OSError):
    """The disk filled up while writing a result: the message names the file."""

    def __str__(self) -> str:
        return self.strerror


def write_atomically(path: str, data: bytes) -> None:
    """Writes data to path through a temporary file in the same folder and a rename."""
    folder = os.path.dirname(path)
    try:
        handle, temporary = tempfile.mkstemp(dir=folder, prefix=".", suffix=".tmp")
    except OSError as error:
        _raise_named(error, path)
    try:
        os.fchmod(handle, _file_mode())
        with os.fdopen(handle, "wb") as file:
            file.write(data)
            file.flush()
            os.fsync(file.fileno())
        os.replace(temporary, path)
    except BaseException as error:
        os.unlink(temporary)
        if isinstance(error, OSError):
            _raise_named(error, path)
        raise


def _raise_named(error: OSError, path: str) -> None:
    if error.errno in (errno.ENOSPC, errno.EDQUOT):
        raise DiskFullError(
            error.errno,
            f"{path}: no space left on the disk; the points done are kept: make room and run "
            "the same command again",
        ) from None
    raise error


def _read_record(path: str) -> Optional[Dict[str, str]]:
    """A point's record, or None when it is not one: its id must be its file's name."""
    try:
        with open(path, encoding="utf-8") as file:
            record = json.load(file)
    except (ValueError, UnicodeDecodeError):
        return None
    point_id = os.path.splitext(os.path.basename(path))[0]
    if (not isinstance(record, dict) or record.get("point") != point_id
            or record.get("status") not in ("done", "failed")
            or not all(isinstance(value, str) for value in record.values())):
        return None
    return record


class ResultsFolder:
    """DIR of one sweep, held by one writer at a time (a lock on DIR/.lock)."""

    def __init__(self, path: str, identity: Dict[str, object], swept: List[str],
                 extra_measures: Iterable[str] = (),
                 earlier_digest: Optional[Callable[[], Optional[str]]] = None):
        self.path = path
        self.columns = summary_columns(swept, extra_measures)
        self._damaged: List[str] = []
        for folder in ("points", "scenes", "trajectories", "archives"):
            os.makedirs(os.path.join(path, folder), exist_ok=True)
        self._lock = open(os.path.join(path, ".lock"), "w")
        try:
            fcntl.flock(self._lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            self._lock.close()
            raise ResultsFolderError(f"{path}: another sweep is writing into this folder") from None
        self._check_identity(identity, earlier_digest)
        self._remove_leftovers()

    def close(self) -> None:
        self._lock.close()

    def __enter__(self) -> "ResultsFolder":
        return self

    def __exit__(self, *exc: object) -> None:
        self.close()

    def _check_identity(self, identity: Dict[str, object],
                        earlier_digest: Optional[Callable[[], Optional[str]]]) -> None:
        """earlier_digest: the digest an earlier version gave the same sweep, asked for
        only when the stored one differs; a folder holding it takes the new identity."""
        path = os.path.join(self.path, IDENTITY)
        if os.path.exists(path):
            with open(path, encoding="utf-8") as file:
                held = json.load(file)
            if held.get("digest") == identity["digest"]:
                return
            if earlier_digest is None or held.get("digest") != earlier_digest():
                raise ResultsFolderError(
                    f"{self.path} holds the results of another sweep (or of this sweep file "
                    "before a change); give another --out"
                )
        elif glob.glob(os.path.join(self.path, "points", "*.json")):
            raise ResultsFolderError(f"{self.path} holds points but no {IDENTITY}; give another --out")
        write_atomically(path, (json.dumps(identity, indent=2) + "\n").encode())

    def _remove_leftovers(self) -> None:
        """Temporary files of a run that was killed, and records of points that failed:
        those run again."""
        for pattern in (".*.tmp", "*/.*.tmp"):
            for leftover in glob.glob(os.path.join(self.path, pattern)):
                os.unlink(leftover)
        for point_id, record in self.records().items():
            if record["status"] != "done":
                os.unlink(self._record_path(point_id))
        for path in self._damaged:
            print(f"kes2 sweep: {path} is damaged; its point runs again", file=sys.stderr)
            os.unlink(path)
        self._damaged = []

    def _record_path(self, point_id: str) -> str:
        return os.path.join(self.path, "points", f"{point_id}.json")

    def records(self) -> Dict[str, Dict[str, str]]:
        """The recorded points by id. A record that cannot be read whole (cut short by a
        crash, emptied, edited) is left out, and noted in _damaged."""
        found = {}
        self._damaged = []
        for path in sorted(glob.glob(os.path.join(self.path, "points", "*.json"))):
            record = _read_record(path)
            if record is None:
                self._damaged.append(path)
            else:
                found[record["point"]] = record
        return found

    def done_points(self) -> set:
        return {point_id for point_id, r in self.records().items() if r["status"] == "done"}

    def store(
        self,
        record: Dict[str, str],
        scene_bytes: Optional[bytes] = None,
        trajectory_csv: Optional[str] = None,
        archive_bytes: Optional[bytes] = None,
    ) -> None:
        """Writes a point's files, then its record, then its summary row."""
        point_id = record["point"]
        if scene_bytes is not None:
            write_atomically(os.path.join(self.path, "scenes", f"{point_id}.kes2"), scene_bytes)
        if trajectory_csv is not None:
            write_atomically(
                os.path.join(self.path, "trajectories", f"{point_id}.csv"), trajectory_csv.encode()
            )
        if archive_bytes is not None:
            write_atomically(archive_path(self.path, point_id), archive_bytes)
        text = json.dumps(record, indent=1, sort_keys=True) + "\n"
        write_atomically(self._record_path(point_id), text.encode())
        self._append_row(record)

    def _append_row(self, record: Dict[str, str]) -> None:
        # One write of one whole line to a file opened for appending.
        line = io.StringIO()
        csv.DictWriter(line, self.columns, lineterminator="\n").writerow(record)
        path = os.path.join(self.path, SUMMARY)
        try:
            handle = os.open(path, os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o666)
            try:
                os.write(handle, line.getvalue().encode())
            finally:
                os.close(handle)
        except OSError as error:
            _raise_named(error, path)

    def rebuild_summary(self) -> None:
        """summary.csv from the records, one row a point, in point order."""
        text = io.StringIO()
        writer = csv.DictWriter(text, self.columns, lineterminator="\n")
        writer.writeheader()
        for record in self.records().values():
            writer.writerow(record)
        write_atomically(os.path.join(self.path, SUMMARY), text.getvalue().encode())
