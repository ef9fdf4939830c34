"""Sweeps on a LocalCluster of two worker processes give the same folder as the same sweep
run point after point in this process, and the same results as kes2 run; an interrupted
sweep, a killed worker or a failing point loses no point and runs none twice."""

import csv
import hashlib
import itertools
import json
import os
import signal
import threading
import time

import numpy as np
import pytest

import kestower2 as k2
import sweep_hooks
from kestower2.sweep import parse_sweep, run_sweep
from kestower2.sweep.earlier_identity import earlier_digest
from kestower2.sweep.runner import base_scene
from kestower2.sweep.sweep_points import SamplePoints

PASSES = 300
EVERY = 100

# Three values of A1 (one from a range) against two of B1; B1 = 0 faults at step 1.
SWEEP = {
    "scene": "square",
    "settings": {"formula": "E", "scope": "tao", "split": 15},
    "passes": PASSES,
    "parameters": {"dt": "0.002"},
    "grid": {"A1": {"from": "0.5", "to": 2, "count": 3}, "B1": [0, "1.5"]},
    "record": {"scene": True, "trajectory_every": EVERY},
}
KES2_OPTIONS = ["--formula", "E", "--scope", "tao", "--split", "15"]
POINTS = 6


def definition():
    return parse_sweep(json.dumps(SWEEP), ".")


def folder_contents(path):
    """Every file under path by its relative name, without the writer's lock."""
    found = {}
    for root, _, files in os.walk(path):
        for name in files:
            full = os.path.join(root, name)
            if name != ".lock":
                with open(full, "rb") as file:
                    found[os.path.relpath(full, path)] = file.read()
    return found


def summary_rows(path):
    with open(os.path.join(path, "summary.csv"), newline="") as file:
        return list(csv.DictReader(file))


def stop_after_two():
    """An on_record that stops the sweep as Ctrl-C would, once two points are stored."""
    seen = []

    def stop(record):
        seen.append(record["point"])
        if len(seen) == 2:
            raise KeyboardInterrupt

    return stop


@pytest.fixture(scope="module")
def serial_folder(tmp_path_factory):
    """The sweep run point after point in this process: what every other run must equal."""
    out = str(tmp_path_factory.mktemp("serial") / "out")
    run_sweep(definition(), out, serial=True, quiet=True)
    return out


@pytest.fixture
def traces(tmp_path, monkeypatch):
    """A folder for the hooks' traces, and this folder on the workers' PYTHONPATH."""
    folder = tmp_path / "traces"
    folder.mkdir()
    here = os.path.dirname(os.path.abspath(__file__))
    monkeypatch.setenv("PYTHONPATH", here + os.pathsep + os.environ.get("PYTHONPATH", ""))
    monkeypatch.setenv(sweep_hooks.FOLDER, str(folder))
    return folder


def read_kes2_trajectory(path):
    with open(path, newline="") as file:
        rows = list(csv.reader(file))
    return rows[0], [row[:2] + [np.longdouble(v) for v in row[2:]] for row in rows[1:]]


def test_serial_points_equal_kes2_run(serial_folder, tmp_path, kes2):
    rows = summary_rows(serial_folder)
    assert [row["point"] for row in rows] == [f"{i:04d}" for i in range(POINTS)]
    assert [row["A1"] for row in rows] == ["0.5", "0.5", "1.25", "1.25", "2.0", "2.0"]
    for row in rows:
        # The point's scene built from the summary's text of its values, run by kes2.
        scene = k2.Scene.square()
        for name, text in (("dt", "0.002"), ("A1", row["A1"]), ("B1", row["B1"])):
            scene.set_parameter(name, text)
        source, out, trajectory = (tmp_path / f"{row['point']}{ext}" for ext in (".kes2", ".out", ".csv"))
        scene.save(str(source))
        done = kes2("run", source, "--steps", PASSES, *KES2_OPTIONS, "--quiet", "--out", out,
                    "--trajectory", trajectory, "--every", EVERY)

        point = os.path.join(serial_folder, "scenes", f"{row['point']}.kes2")
        assert open(point, "rb").read() == out.read_bytes(), row["point"]
        header, expected = read_kes2_trajectory(trajectory)
        mine_header, mine = read_kes2_trajectory(
            os.path.join(serial_folder, "trajectories", f"{row['point']}.csv"))
        assert mine_header == header
        assert len(mine) == len(expected) and all(
            a[:2] == b[:2] and all(x.tobytes()[:10] == y.tobytes()[:10] for x, y in zip(a[2:], b[2:]))
            for a, b in zip(mine, expected))
        assert row["step"] == expected[-1][0]  # the step of the last recorded state
        if row["B1"] == "0.0":
            assert done.returncode == 3
            assert row["fault_kind"] == "division by zero" and row["fault_step"] == "1"
            assert f"at step 1, taon {row['fault_taon']};" in done.stderr
        else:
            assert done.returncode == 0, done.stderr
            assert row["fault_kind"] == "" and row["step"] == str(PASSES)


def test_measures_of_the_final_state(serial_folder):
    row = summary_rows(serial_folder)[1]
    scene = k2.Scene.load(os.path.join(serial_folder, "scenes", "0001.kes2"))
    positions, velocities = scene.positions[:4], scene.velocities[:4]
    centre = positions.sum(axis=0) / 4
    pairs = [np.sqrt(np.sum((positions[i] - positions[j]) ** 2)) for i in range(4) for j in range(i)]
    assert np.longdouble(row["max_distance_from_centre"]) == max(
        np.sqrt(np.sum((p - centre) ** 2)) for p in positions)
    assert np.longdouble(row["min_pair_distance"]) == min(pairs)
    assert np.longdouble(row["mean_speed"]) == np.mean(np.sqrt(np.sum(velocities**2, axis=1)))


def test_cluster_of_two_processes_equals_serial(serial_folder, tmp_path, traces):
    out = str(tmp_path / "cluster")
    here = set()  # the scheduler's and the nannies' sockets, in this process
    run_sweep(definition(), out, workers=2, quiet=True,
              on_record=lambda record: here.update(sweep_hooks.listening_addresses()),
              point_function=sweep_hooks.run_point_noting_worker)
    assert folder_contents(out) == folder_contents(serial_folder)
    workers = [json.loads(path.read_text()) for path in traces.glob("worker-*.json")]
    assert len(workers) == 2  # the points are spread over both, not kept on one
    assert all(w["address"].startswith("tcp://127.0.0.1:") for w in workers)
    assert here | {ip for w in workers for ip in w["listening"]} == {"127.0.0.1"}


@pytest.mark.parametrize("long_sweep", [False, True], ids=["short: here", "long: here, then a cluster"])
def test_default_choice_of_where_points_run(serial_folder, tmp_path, traces, monkeypatch, long_sweep):
    from kestower2.sweep import runner

    class NotedStart(runner.ClusterStart):
        def __init__(self, workers):
            super().__init__(workers)
            sweep_hooks.CLUSTER_STARTS.append(self)

    monkeypatch.setenv(sweep_hooks.MAIN_PID, str(os.getpid()))
    monkeypatch.setattr(runner, "ClusterStart", NotedStart)
    monkeypatch.setattr(sweep_hooks, "CLUSTER_STARTS", [])
    if long_sweep:  # every sweep is long enough for a cluster
        monkeypatch.setattr(runner, "SERIAL_BELOW_SECONDS", 0.0)
    out = str(tmp_path / "default")
    run_sweep(definition(), out, quiet=True, point_function=sweep_hooks.run_point_noting_process)
    assert folder_contents(out) == folder_contents(serial_folder)
    ran = {path.name[4:]: int(path.read_text()) for path in traces.glob("ran-*")}
    here = sorted(point for point, pid in ran.items() if pid == os.getpid())
    if long_sweep:
        # The first point timed here, the second here while the workers start, the rest on them.
        assert here == ["0000", "0001"]
        assert len(ran) == POINTS and len(sweep_hooks.CLUSTER_STARTS) == 1
    else:
        assert here == sorted(ran) and len(ran) == POINTS
        assert sweep_hooks.CLUSTER_STARTS == []


def test_existing_scheduler_runs_the_same_sweep_twice(serial_folder, tmp_path):
    from distributed import LocalCluster

    with LocalCluster(n_workers=1, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address="127.0.0.1:0") as cluster:
        for name in ("first", "second"):  # the same keys again, on the same scheduler
            out = str(tmp_path / name)
            run_sweep(definition(), out, scheduler=cluster.scheduler_address, quiet=True)
            assert folder_contents(out) == folder_contents(serial_folder)


def test_interrupted_then_resumed_equals_uninterrupted(serial_folder, tmp_path):
    out = str(tmp_path / "resumed")

    with pytest.raises(KeyboardInterrupt):
        run_sweep(definition(), out, workers=2, quiet=True, on_record=stop_after_two())
    first = [row["point"] for row in summary_rows(out)]
    assert len(first) == 2
    # What a machine that went down mid-write leaves: a temporary file, a row cut short.
    open(os.path.join(out, "points", ".0005.json.tmp"), "w").write("{")
    with open(os.path.join(out, "summary.csv"), "a") as file:
        file.write("0005,2.0,1.5,do")

    resumed = []
    run_sweep(definition(), out, workers=2, quiet=True,
              on_record=lambda record: resumed.append(record["point"]))
    assert sorted(first + resumed) == [f"{i:04d}" for i in range(POINTS)]
    assert folder_contents(out) == folder_contents(serial_folder)


def test_killed_worker_loses_and_doubles_no_point(serial_folder, tmp_path, traces, monkeypatch):
    monkeypatch.setenv(sweep_hooks.STALL, "0003")
    marker = traces / sweep_hooks.STALLED_PID
    killed = []

    def kill_the_stalled_worker():
        deadline = time.monotonic() + 120
        while not marker.exists() and time.monotonic() < deadline:
            time.sleep(0.05)
        if marker.exists():
            pid = int(marker.read_text())
            os.kill(pid, signal.SIGKILL)
            killed.append(pid)

    killer = threading.Thread(target=kill_the_stalled_worker)
    killer.start()
    out = str(tmp_path / "killed")
    records = []
    try:
        run_sweep(definition(), out, workers=2, quiet=True, on_record=records.append,
                  point_function=sweep_hooks.run_point_stalling_once)
    finally:
        killer.join()
    assert len(killed) == 1
    assert sorted(r["point"] for r in records) == [f"{i:04d}" for i in range(POINTS)]
    assert [r["error"] for r in records if r["status"] != "done"] == []
    assert folder_contents(out) == folder_contents(serial_folder)


def test_failing_point_is_recorded_and_run_again(serial_folder, tmp_path):
    out = str(tmp_path / "failing")

    def fail_point_two(task, base_scene):
        if task.point_id == "0002":
            raise MemoryError("no room for point 2")
        return sweep_hooks.run_point(task, base_scene)

    progress = run_sweep(definition(), out, serial=True, quiet=True, point_function=fail_point_two)
    assert progress.failed == 1
    rows = summary_rows(out)
    assert [row["status"] for row in rows] == ["done", "done", "failed", "done", "done", "done"]
    assert rows[2]["error"] == "MemoryError: no room for point 2"
    assert not os.path.exists(os.path.join(out, "scenes", "0002.kes2"))

    again = []
    run_sweep(definition(), out, serial=True, quiet=True,
              on_record=lambda record: again.append(record["point"]))
    assert again == ["0002"]
    assert folder_contents(out) == folder_contents(serial_folder)


def test_another_sweep_into_the_same_folder_is_refused(serial_folder):
    changed = dict(SWEEP, passes=PASSES + 1)
    with pytest.raises(Exception, match="another sweep"):
        run_sweep(parse_sweep(json.dumps(changed), "."), serial_folder, serial=True, quiet=True)


def identity_written_before(definition, points):
    """sweep.json as the sweep's previous version wrote it: its digest hashed the list of
    every point's values (points: those values, made as that version made them)."""
    scene = base_scene(definition).to_bytes()
    described = {
        "scene": scene.hex(),
        "settings": definition.settings_args(),
        "passes": definition.passes,
        "swept": list(definition.swept),
        "points": [[np.longdouble(v).tobytes()[:10].hex() for v in p] for p in points],
        "record": [definition.record.scene, definition.record.trajectory_every],
    }
    identity = {
        "digest": hashlib.sha256(json.dumps(described).encode()).hexdigest(),
        "scene": definition.scene,
        "settings": definition.settings_args(),
        "passes": definition.passes,
        "parameters": list(definition.swept),
        "points": len(points),
    }
    return json.dumps(identity, indent=2) + "\n"


def test_folder_of_the_previous_version_resumes(serial_folder, tmp_path):
    out = str(tmp_path / "before")

    with pytest.raises(KeyboardInterrupt):
        run_sweep(definition(), out, serial=True, quiet=True, on_record=stop_after_two())
    grid = definition().points
    with open(os.path.join(out, "sweep.json"), "w") as file:
        file.write(identity_written_before(definition(), list(itertools.product(*grid.axes))))
    before = folder_contents(out)
    changed = dict(SWEEP, grid=dict(SWEEP["grid"], B1=[0, "1.25"]))
    with pytest.raises(Exception, match="another sweep"):
        run_sweep(parse_sweep(json.dumps(changed), "."), out, serial=True, quiet=True)
    assert folder_contents(out) == before

    run_sweep(definition(), out, serial=True, quiet=True)
    # The folder takes the new identity: the same folder as a run never interrupted.
    assert folder_contents(out) == folder_contents(serial_folder)


def test_previous_digest_of_a_sample_crossing_blocks():
    """The sample drawn a block at a time hashes as the whole sample drawn at once did."""
    bounds = {"A1": {"from": "0.5", "to": 3}, "B1": {"from": -1, "to": "2.5"}}
    sweep = dict(SWEEP, sample={"seed": 11, "size": SamplePoints.BLOCK + 7, "ranges": bounds})
    del sweep["grid"]
    sample = parse_sweep(json.dumps(sweep), ".")
    low_high = [(np.longdouble(low), np.longdouble(high)) for low, high in sample.points.bounds]
    draws = np.random.default_rng(11).random((sample.points.size, 2))
    points = [tuple(low + (high - low) * np.longdouble(d) for (low, high), d in zip(low_high, row))
              for row in draws]
    written = json.loads(identity_written_before(sample, points))
    assert earlier_digest(sample, base_scene(sample).to_bytes()) == written["digest"]
    changed = parse_sweep(json.dumps(dict(sweep, sample=dict(sweep["sample"], seed=12))), ".")
    assert earlier_digest(changed, base_scene(changed).to_bytes()) != written["digest"]


@pytest.mark.parametrize("damage", [
    pytest.param(lambda record: "", id="emptied"),
    pytest.param(lambda record: record[: len(record) // 2], id="cut short"),
    pytest.param(lambda record: json.dumps({k: v for k, v in json.loads(record).items() if k != "status"}),
                 id="without status"),
    pytest.param(lambda record: record.replace('"0003"', '"0004"'), id="another point's id"),
])
def test_damaged_point_record_runs_again(serial_folder, tmp_path, capsys, damage):
    out = tmp_path / "damaged"
    run_sweep(definition(), str(out), serial=True, quiet=True)
    record = out / "points" / "0003.json"
    record.write_text(damage(record.read_text()))
    again = []
    run_sweep(definition(), str(out), serial=True, quiet=True,
              on_record=lambda record: again.append(record["point"]))
    assert again == ["0003"]
    assert f"{record} is damaged; its point runs again" in capsys.readouterr().err
    assert folder_contents(str(out)) == folder_contents(serial_folder)


def test_results_are_readable_by_others(serial_folder):
    umask = os.umask(0o022)
    os.umask(umask)
    modes = {name: os.stat(os.path.join(serial_folder, name)).st_mode & 0o777
             for name in folder_contents(serial_folder)}
    assert modes == dict.fromkeys(modes, 0o666 & ~umask)


def test_full_disk_names_the_file_and_the_way_on(tmp_path, monkeypatch, capsys):
    import errno

    from kestower2.sweep.__main__ import main
    from kestower2.sweep import results_folder

    sweep = tmp_path / "sweep.json"
    sweep.write_text(json.dumps(SWEEP))
    out = tmp_path / "out"
    real_fsync = os.fsync
    written = []

    def fsync_filling_up(handle):
        if len(written) == 4:  # after sweep.json, the summary, point 0000's scene and trajectory
            raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))
        written.append(handle)
        real_fsync(handle)

    monkeypatch.setattr(results_folder.os, "fsync", fsync_filling_up)
    assert main(["run", str(sweep), "--out", str(out), "--serial", "--quiet"]) == 2
    error = capsys.readouterr().err
    assert error == (f"kes2 sweep: {out}/points/0000.json: no space left on the disk; the "
                     "points done are kept: make room and run the same command again\n")
    assert not [name for name in folder_contents(str(out)) if name.endswith(".tmp")]


def test_measures_of_the_users_become_columns(serial_folder, tmp_path, traces):
    measures = {"speed_one": "sweep_hooks:speed_of_taon_one", "frames": "sweep_hooks:recorded_frames"}
    with_measures = parse_sweep(json.dumps(dict(SWEEP, measures=measures)), ".")
    out = str(tmp_path / "measured")
    run_sweep(with_measures, out, workers=2, quiet=True)
    rows, plain = summary_rows(out), summary_rows(serial_folder)
    assert list(rows[0]) == list(plain[0])[:-1] + ["speed_one", "frames", "error"]
    for row, before in zip(rows, plain):
        scene = k2.Scene.load(os.path.join(serial_folder, "scenes", f"{row['point']}.kes2"))
        assert np.longdouble(row["speed_one"]) == sweep_hooks.speed_of_taon_one(scene)
        # A fault at step 1 leaves step 0 alone in the trajectory.
        assert row["frames"] == ("1.0" if row["fault_kind"] else str(float(PASSES // EVERY + 1)))
        assert {k: v for k, v in row.items() if k not in measures} == before
    # The API takes functions themselves; a function that gives no number fails its point.
    from kestower2.sweep import load, run

    table = run(with_measures, out=str(tmp_path / "api"), serial=True, progress=False,
                measures={"twice_a1": lambda scene: 2 * scene.A1})
    assert [a.tobytes()[:10] for a in table["twice_a1"]] == [a.tobytes()[:10] for a in 2 * load(out)["A1"]]
    assert table.drop(columns="twice_a1").equals(load(out))
    table = run(SWEEP, out=str(tmp_path / "word"), serial=True, progress=False,
                measures={"word": lambda scene: "many"})
    assert set(table["status"]) == {"failed"}
    assert set(table["error"]) == {"ExtraMeasureError: measure word gave str, not a number"}


# The sweep keeping each point's run archive, checkpoints at 0, 1000, 2000 and the end.
ARCHIVE_SWEEP = dict(SWEEP, passes=2500, record={"archive": True})


@pytest.fixture(scope="module")
def archive_folder(tmp_path_factory):
    out = str(tmp_path_factory.mktemp("archives") / "out")
    run_sweep(parse_sweep(json.dumps(ARCHIVE_SWEEP), "."), out, serial=True, quiet=True)
    return out


def test_point_archives_are_kes2s_byte_for_byte(archive_folder, tmp_path, kes2):
    from kestower2.sweep import load

    table = load(archive_folder)
    assert list(table["archive"]) == [
        os.path.join(archive_folder, "archives", f"{i:04d}.kesrun") for i in range(POINTS)]
    umask = os.umask(0)
    os.umask(umask)
    for row in summary_rows(archive_folder):
        scene = k2.Scene.square()
        for name, text in (("dt", "0.002"), ("A1", row["A1"]), ("B1", row["B1"])):
            scene.set_parameter(name, text)
        source, archive = tmp_path / f"{row['point']}.kes2", tmp_path / f"{row['point']}.kesrun"
        scene.save(str(source))
        done = kes2("run", source, "--steps", 2500, *KES2_OPTIONS, "--quiet", "--archive", archive,
                    "--checkpoint-every", 1000)
        assert done.returncode == (3 if row["B1"] == "0.0" else 0), done.stderr
        point = os.path.join(archive_folder, "archives", f"{row['point']}.kesrun")
        assert open(point, "rb").read() == archive.read_bytes(), row["point"]
        assert os.stat(point).st_mode & 0o777 == 0o666 & ~umask
    assert k2.RunArchive(table["archive"][1]).checkpoints == [0, 1000, 2000, 2500]


def test_point_archives_of_a_cluster_interrupted_and_resumed_equal_serial(archive_folder,
                                                                          tmp_path):
    out = str(tmp_path / "resumed")
    definition = parse_sweep(json.dumps(ARCHIVE_SWEEP), ".")
    with pytest.raises(KeyboardInterrupt):
        run_sweep(definition, out, workers=2, quiet=True, on_record=stop_after_two())
    done = {row["point"] for row in summary_rows(out)}
    redone = min({f"{i:04d}" for i in range(POINTS)} - done)
    # What a kill leaves: a temporary archive, and an archive renamed into place whose
    # point's record was never written; that point runs again and rewrites it whole.
    open(os.path.join(out, "archives", f".{redone}.kesrun.tmp"), "wb").write(b"KES2RUN")
    open(os.path.join(out, "archives", f"{redone}.kesrun"), "wb").write(b"stale")
    run_sweep(definition, out, workers=2, quiet=True)
    assert folder_contents(out) == folder_contents(archive_folder)
