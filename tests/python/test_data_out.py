"""Data out of a run: pandas frames, the diagnostics of a scene and of a trajectory, and
the progress a long run, record or movie reports."""

import numpy as np
import pytest

import kestower2 as k2
from kestower2 import diagnostics
from conftest import random_scene


def test_to_pandas_is_long_format_with_every_bit_or_floats_when_asked():
    scene = random_scene(21, 5, spread=True)
    trajectory = scene.record(20, every=10)
    table = trajectory.to_pandas()
    assert list(table.columns) == ["step", "taon", "x", "y", "z", "ux", "uy", "uz"]
    assert len(table) == 3 * 5 and table["x"].dtype == np.longdouble
    taon = int(scene.present_taons()[2])
    rows = table[table["taon"] == taon]
    assert rows["step"].tolist() == [0, 10, 20]
    assert np.array_equal(rows[["x", "y", "z", "ux", "uy", "uz"]].to_numpy(dtype=np.longdouble),
                          trajectory.taon(taon))
    floats = trajectory.to_pandas(as_float=True)
    assert floats["uz"].dtype == np.float64
    assert np.array_equal(floats["uz"].to_numpy(), table["uz"].to_numpy().astype(np.float64))
    kept = scene.copy().record(10, every=10, present_only=True).to_pandas()
    assert sorted(set(kept["taon"])) == scene.present_taons().tolist()


def test_diagnostics_of_a_known_scene():
    scene = k2.Scene()
    scene.set_taon(3, position=(0, 0, 0), velocity=(1, 0, 0), present=True)
    scene.set_taon(7, position=(3, 4, 0), velocity=(0, "0.5", 0), present=True)
    scene.set_taon(9, position=(100, 100, 100), velocity=(9, 9, 9), present=False)
    assert diagnostics.min_pair_distance(scene) == 5
    assert diagnostics.max_distance_from_centre(scene) == np.longdouble("2.5")
    assert diagnostics.centre_of_mass(scene).tolist() == [np.longdouble("1.5"), 2, 0]
    assert diagnostics.momentum(scene).tolist() == [1, np.longdouble("0.5"), 0]
    assert diagnostics.mean_speed(scene) == np.longdouble("0.75")
    assert isinstance(diagnostics.mean_speed(scene), np.longdouble)
    lonely = k2.Scene()
    lonely.set_taon(1, present=True)
    assert np.isnan(diagnostics.min_pair_distance(lonely))
    assert np.isnan(diagnostics.mean_speed(k2.Scene()))
    with pytest.raises(TypeError, match="takes a kestower2.Scene or Trajectory"):
        diagnostics.momentum(scene.frame())


def test_diagnostics_of_a_trajectory_are_those_of_each_frames_scene():
    scene = random_scene(22, 8, spread=True)
    trajectory = scene.copy().record(30, every=10)
    every_frame = {name: getattr(diagnostics, name)(trajectory) for name in diagnostics.__all__}
    for f, (step, _) in enumerate(scene.frames(30, every=10)):
        for name, values in every_frame.items():
            assert np.array_equal(values[f], getattr(diagnostics, name)(scene)), (name, step)
    assert every_frame["centre_of_mass"].shape == (4, 3)
    assert every_frame["min_pair_distance"].dtype == np.longdouble


def test_progress_reports_to_a_callable_or_a_bar(tmp_path):
    scene = random_scene(23, 4)
    reports = []
    scene.run(500, progress=lambda done, total: reports.append((done, total)))
    assert reports[-1] == (500, 500)
    scene.record(50, every=10, progress=lambda *report: reports.append(report))
    assert reports[-1] == (50, 50)
    frames = []
    square = k2.Scene.square()
    square.movie(tmp_path / "m.webm", square.copy().record(3), fps=5,
                 progress=lambda *report: frames.append(report))
    assert frames[-1] == (4, 4)
    with pytest.raises(TypeError, match="progress takes True, False or a callable"):
        scene.run(1, progress="yes")


def test_progress_true_draws_a_bar_on_stderr(capfd):
    k2.Scene.square().run(2000, progress=True)
    assert "2000/2000" in capfd.readouterr().err
