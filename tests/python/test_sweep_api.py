"""Sweeps from Python: a plain script without `if __name__ == "__main__":` and a
notebook's cell run a sweep on a local cluster, and get the folder's table as a pandas
DataFrame with every value exact."""

import json
import os
import subprocess
import sys
import textwrap

import numpy as np
import pandas as pd
import pytest

import kestower2
import kestower2.sweep as ks
from test_sweep_runs import SWEEP, definition, folder_contents


@pytest.fixture(scope="module")
def serial_folder(tmp_path_factory):
    out = str(tmp_path_factory.mktemp("serial") / "out")
    ks.run_sweep(definition(), out, serial=True, quiet=True)
    return out


def run_python(args, cwd):
    # A worker that ran the script again would hit the folder's lock, die and be started
    # again for ever: the timeout shows that hang.
    package = os.path.dirname(os.path.dirname(os.path.abspath(kestower2.__file__)))
    env = dict(os.environ, PYTHONPATH=package)
    return subprocess.run([sys.executable, *args], cwd=cwd, env=env, capture_output=True,
                          text=True, timeout=240)


@pytest.mark.parametrize("args", [["sweep_job.py"], ["-m", "sweep_job"]], ids=["script", "module"])
def test_script_without_main_guard_runs_on_a_local_cluster(serial_folder, tmp_path, args):
    (tmp_path / "sweep.json").write_text(json.dumps(SWEEP))
    (tmp_path / "sweep_job.py").write_text(textwrap.dedent("""\
        from kestower2.sweep import read_sweep_file, run_sweep
        run_sweep(read_sweep_file("sweep.json"), "out", workers=2, quiet=True)
        """))
    done = run_python(args, tmp_path)
    assert done.returncode == 0, done.stderr
    assert folder_contents(str(tmp_path / "out")) == folder_contents(serial_folder)


@pytest.mark.parametrize("how", ["script", "notebook cell"])
def test_run_gives_the_table_of_the_folder(serial_folder, tmp_path, how):
    code = textwrap.dedent(f"""\
        import kestower2.sweep as ks
        table = ks.run({SWEEP!r}, out="out", workers=2)
        table.to_pickle("table.pickle")
        """)
    if how == "script":
        (tmp_path / "script.py").write_text(code)
        done = run_python(["script.py"], tmp_path)
    else:  # what Jupyter does with a cell: its __main__ names no file
        done = run_python(["-c", f"exec(compile({code!r}, '<cell>', 'exec'))"], tmp_path)
    assert done.returncode == 0, done.stderr
    assert "kes2 sweep: 6/6 points, 0 failed" in done.stderr  # the bar's last word
    assert folder_contents(str(tmp_path / "out")) == folder_contents(serial_folder)
    table = pd.read_pickle(tmp_path / "table.pickle")
    pd.testing.assert_frame_equal(table, ks.load(serial_folder), check_exact=True)


def test_loaded_table_holds_exact_values(serial_folder):
    table = ks.load(serial_folder)
    sweep = definition()
    assert list(table["point"]) == [f"{i:04d}" for i in range(6)]
    for column in ("A1", "B1", "max_distance_from_centre", "mean_speed"):
        assert table[column].dtype == np.longdouble
    assert [(a.tobytes()[:10], b.tobytes()[:10]) for a, b in zip(table["A1"], table["B1"])] == [
        (a.tobytes()[:10], b.tobytes()[:10]) for a, b in sweep.points]
    # B1 = 0 faults at step 1 (the state kept is step 0): whole numbers where there is a
    # fault, missing elsewhere.
    faults = table[table["B1"] == 0]
    assert list(faults["fault_kind"]) == ["division by zero"] * 3
    assert list(faults["fault_step"]) == [1, 1, 1] and list(faults["step"]) == [0, 0, 0]
    assert table[table["B1"] != 0]["fault_step"].isna().all()
    assert set(table["status"]) == {"done"}


def test_load_of_a_folder_without_a_sweep_is_refused(tmp_path):
    with pytest.raises(ks.ResultsFolderError, match="holds no sweep"):
        ks.load(str(tmp_path))
