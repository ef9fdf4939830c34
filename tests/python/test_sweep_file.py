"""Sweep files: the points they describe, every value kept to the bit, and malformed files
refused before anything runs, naming the key and what was expected; the heat map."""

import json
import os
import subprocess
import sys

import numpy as np
import pytest

import kestower2 as k2
from kestower2.sweep import parse_sweep, point_tasks, read_sweep_file
from kestower2.sweep.point_run import point_scene
from kestower2.sweep.runner import base_scene
from kestower2.sweep.__main__ import main

BASE = {"scene": "square", "passes": 10, "grid": {"A1": [1, 2]}}


def bits(value):
    return np.longdouble(value).tobytes()[:10]


def test_grid_points_in_file_order_with_80_bit_values():
    sweep = parse_sweep(
        json.dumps({"scene": "square", "passes": 5, "parameters": {"C2": "1e-3"},
                    "grid": {"B2": [0.001, "2e-3", 7], "dt": {"from": 0, "to": "0.3", "count": 4}}}),
        ".")
    assert sweep.swept == ("B2", "dt")
    assert len(sweep.points) == 12
    # Evenly spaced in 80-bit arithmetic, from "from" to exactly "to".
    to = np.longdouble("0.3")
    assert [bits(p[1]) for p in sweep.points[:4]] == [
        bits(0), bits(to * (np.longdouble(1) / 3)), bits(to * (np.longdouble(2) / 3)), bits(to)]
    # 0.001 is the 80-bit value nearest to 0.001, not the double nearest to it.
    assert bits(sweep.points[0][0]) == bits(sweep.fixed["C2"]) == bits(np.longdouble("0.001"))
    assert bits(sweep.points[0][0]) != bits(0.001)
    assert [p[0] for p in sweep.points[8:]] == [7, 7, 7, 7]


def test_sample_is_seeded_within_ranges():
    def sample(seed):
        text = json.dumps({"scene": "square", "passes": 5, "sample": {
            "seed": seed, "size": 50, "ranges": {"A1": {"from": 1, "to": 2}, "C2": {"from": -1, "to": 0}}}})
        return parse_sweep(text, ".").points

    first = sample(7)
    assert [[bits(v) for v in p] for p in first] == [[bits(v) for v in p] for p in sample(7)]
    assert [[bits(v) for v in p] for p in first] != [[bits(v) for v in p] for p in sample(8)]
    assert all(1 <= a < 2 and -1 <= c < 0 for a, c in first)


def test_scene_file_and_fixed_parameters_reach_every_point(tmp_path):
    scene = k2.Scene.square()
    scene.set_taon(9, position=(1, 2, 3), present=True)
    scene.save(str(tmp_path / "nine.kes2"))
    (tmp_path / "sweep.json").write_text(json.dumps(
        {"scene": "nine.kes2", "passes": 5, "parameters": {"D2": "0.5"}, "grid": {"A1": [1, 2]}}))
    sweep = read_sweep_file(str(tmp_path / "sweep.json"))
    base = base_scene(sweep).to_bytes()
    for task, a1 in zip(point_tasks(sweep), (1, 2)):
        start = point_scene(task, base)
        assert list(start.present_taons()) == [1, 2, 3, 4, 9]
        assert start.D2 == np.longdouble("0.5") and start.A1 == a1
        assert task.parameters == (("A1", a1),)


MALFORMED = [
    ("not JSON", "{", "not JSON: Expecting property name"),
    ("a list", "[]", '"the file": expected a JSON object'),
    ("no scene", {"passes": 1, "grid": {"A1": [1]}}, 'missing key "scene"'),
    ("unknown key", dict(BASE, pases=3), 'unknown key "pases": expected only scene, settings'),
    ("negative passes", dict(BASE, passes=-1), '"passes": expected a whole number from 0'),
    ("fractional passes", dict(BASE, passes=1.5), '"passes": expected a whole number from 0'),
    ("missing scene file", dict(BASE, scene="gone.kes2"), '"scene": expected an existing scene file'),
    ("scene a number", dict(BASE, scene=3), '"scene": expected "square" or the name'),
    ("short scene file", dict(BASE, scene="short.kes2"),
     '"scene": cannot read short.kes2: Read beyond end of file'),
    ("formula", dict(BASE, settings={"formula": "X"}), '"settings.formula": expected "E" or "PE" or "PES", got "X"'),
    ("split as text", dict(BASE, settings={"split": "30"}), '"settings.split": expected 30 or 15 or 10'),
    ("flag not bool", dict(BASE, settings={"t1-off": 1}), '"settings.t1-off": expected true or false'),
    ("unknown setting", dict(BASE, settings={"t4-off": True}), 'unknown key "settings.t4-off"'),
    ("unknown parameter", dict(BASE, grid={"Z1": [1]}), 'unknown parameter "grid.Z1": expected one of dt, A1'),
    ("empty values", dict(BASE, grid={"A1": []}), '"grid.A1": expected a list of at least one number'),
    ("value not a number", dict(BASE, grid={"A1": [1, "1,5"]}), '"grid.A1[1]": expected a number, got "1,5"'),
    ("range without count", dict(BASE, grid={"A1": {"from": 1, "to": 2}}), 'missing key "grid.A1.count"'),
    ("count zero", dict(BASE, grid={"A1": {"from": 1, "to": 2, "count": 0}}), '"grid.A1.count": expected a whole number from 1'),
    ("grid and sample", dict(BASE, sample={}), 'expected exactly one of "grid" and "sample"'),
    ("sample size", {"scene": "square", "passes": 1, "sample": {"seed": 1, "size": 0, "ranges": {"A1": {"from": 0, "to": 1}}}},
     '"sample.size": expected a whole number from 1'),
    ("sample range", {"scene": "square", "passes": 1, "sample": {"seed": 1, "size": 3, "ranges": {"A1": [0, 1]}}},
     '"sample.ranges.A1": expected {"from": number, "to": number}'),
    ("fixed and swept", dict(BASE, parameters={"A1": 1}), '"parameters.A1": A1 is also swept'),
    ("trajectory every 0", dict(BASE, record={"trajectory_every": 0}), '"record.trajectory_every": expected a whole number from 1'),
    ("archive not a switch", dict(BASE, record={"archive": 1}), '"record.archive": expected true or false, got 1'),
    ("unknown recording", dict(BASE, record={"frames": True}), 'unknown key "record.frames"'),
    ("damaged JSON scene", dict(BASE, scene="bad-scene.json"),
     '"scene": bad-scene.json is not a scene in JSON: '),
    ("key twice", '{"scene": "square", "passes": 10, "passes": 20, "grid": {"A1": [1]}}',
     '"passes": given twice'),
    ("parameter twice", '{"scene": "square", "passes": 1, "grid": {"A1": [1], "A1": [2, 3]}}',
     '"grid.A1": given twice'),
    ("range key twice", '{"scene": "square", "passes": 1, "grid": {"A1": {"from": 1, "to": 2, "to": 3, "count": 2}}}',
     '"grid.A1.to": given twice'),
    ("value twice", dict(BASE, grid={"A1": [1, "0.5", "1.0"]}), '"grid.A1": the value 1.0 comes twice'),
    ("range of repeats", dict(BASE, grid={"A1": {"from": 2, "to": 2, "count": 3}}), '"grid.A1": the value 2.0 comes twice'),
    ("count 1 drops to", dict(BASE, grid={"A1": {"from": 1, "to": 2, "count": 1}}),
     '"grid.A1": a range of count 1 holds "from" alone'),
    ("ten million points", dict(BASE, grid={"A1": {"from": 0, "to": 1, "count": 10000},
                                            "B1": {"from": 0, "to": 1, "count": 1000}}),
     '10000000 points, more than 1000000: give --yes to run them all'),
    ("above max_points", dict(BASE, max_points=1), '"max_points": the sweep has 2 points, more than 1'),
    ("measure not importable", dict(BASE, measures={"e": "no_such_module:energy"}),
     "cannot import no_such_module"),
    ("measure not a function", dict(BASE, measures={"e": "json:no_such_function"}), "json has no function no_such_function"),
    ("measure named as a column", dict(BASE, measures={"step": "json:dumps"}),
     '"measures.step": a measure needs a name'),
    ("measure not a reference", dict(BASE, measures={"e": 3}), 'expected a function or "module:function"'),
]


@pytest.mark.parametrize("name,content,message", MALFORMED, ids=[m[0] for m in MALFORMED])
def test_malformed_file_is_named_before_any_run(tmp_path, capsys, name, content, message):
    (tmp_path / "short.kes2").write_bytes(bytes(3775))
    (tmp_path / "bad-scene.json").write_text('{"format": "kes2-scene", "dt": "x", "slots": []}' + " " * 4000)
    path = tmp_path / "bad.json"
    path.write_text(content if isinstance(content, str) else json.dumps(content))
    out = tmp_path / "out"
    assert main(["run", str(path), "--out", str(out), "--serial", "--quiet"]) == 2
    error = capsys.readouterr().err
    assert error.startswith(f"kes2 sweep: {path}: ") and message in error, error
    assert not out.exists()


def test_json_scene_is_read_through_the_json_import(tmp_path):
    # As kes2 export writes it, and long enough to pass for the bytes of a scene file.
    scene = k2.Scene.square()
    scene.set_taon(7, position=(0.25, 0.5, 1), present=True)
    (tmp_path / "seven.json").write_text(scene.to_json() + " " * 4000)
    (tmp_path / "sweep.json").write_text(json.dumps(dict(BASE, scene="seven.json")))
    assert base_scene(read_sweep_file(str(tmp_path / "sweep.json"))).to_bytes() == scene.to_bytes()


def test_points_are_made_when_read():
    # Ten million points with --yes: nothing is built until a point is read.
    grid = {"A1": {"from": 0, "to": 9999, "count": 10000}, "B1": {"from": 0, "to": 999, "count": 1000}}
    sweep = parse_sweep(json.dumps(dict(BASE, grid=grid)), ".", allow_many=True)
    assert len(sweep.points) == 10**7
    assert [tuple(map(float, sweep.points[i])) for i in (0, 1, 1000, 1234567, -1)] == [
        (0, 0), (0, 1), (1, 0), (1234, 567), (9999, 999)]
    # A sample read a block at a time equals one drawn whole from the same seed.
    size = 5000
    sample = parse_sweep(json.dumps({"scene": "square", "passes": 1, "sample": {
        "seed": 3, "size": size, "ranges": {"A1": {"from": 1, "to": 2}, "B1": {"from": -1, "to": 1}}}}), ".")
    draws = np.random.default_rng(3).random((size, 2))
    expected = [(1 + np.longdouble(a), -1 + 2 * np.longdouble(b)) for a, b in draws]
    assert [[bits(v) for v in p] for p in sample.points] == [[bits(v) for v in p] for p in expected]


def test_command_line_runs_and_plots(tmp_path):
    sweep = tmp_path / "sweep.json"
    sweep.write_text(json.dumps({"scene": "square", "passes": 50,
                                 "grid": {"A1": [1, 2, 3], "B1": [0, 1, 2], "C2": [5, 6]}}))
    out = tmp_path / "out"
    env = dict(os.environ, MPLBACKEND="Agg")
    command = [sys.executable, "-m", "kestower2.sweep"]
    done = subprocess.run(command + ["run", str(sweep), "--out", str(out), "--serial"],
                          capture_output=True, text=True, env=env)
    assert done.returncode == 0, done.stderr
    assert "18/18 points, 0 failed" in done.stderr

    plot = subprocess.run(command + ["plot", str(out), "--x", "A1", "--y", "B1"],
                          capture_output=True, text=True, env=env)
    assert plot.returncode == 2 and "the sweep also varies C2" in plot.stderr

    # Two parameters that tell the points apart: a map of cells.
    sweep.write_text(json.dumps({"scene": "square", "passes": 50, "grid": {"A1": [1, 2, 3], "B1": [0, 1, 2]}}))
    out = tmp_path / "two"
    subprocess.run(command + ["run", str(sweep), "--out", str(out), "--serial", "--quiet"], check=True, env=env)
    plot = subprocess.run(command + ["plot", str(out), "--x", "A1", "--y", "B1", "--value", "mean_speed"],
                          capture_output=True, text=True, env=env)
    assert plot.returncode == 0, plot.stderr
    png = out / "map-mean_speed-A1-B1.png"
    assert plot.stdout.strip() == str(png)
    assert png.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"

    wrong = subprocess.run(command + ["plot", str(out), "--x", "D1", "--y", "B1"],
                           capture_output=True, text=True, env=env)
    assert wrong.returncode == 2 and "--x D1: the sweep varies A1, B1" in wrong.stderr


def test_readme_example_sweeps_through_a_fault():
    here = os.path.dirname(os.path.abspath(__file__))
    example = os.path.join(here, "..", "..", "docs", "examples", "sweep-square.json")
    sweep = read_sweep_file(example)
    assert sweep.swept == ("A1", "B1") and len(sweep.points) == 16 * 21
    # B1 = 0 exactly in the middle of its range: the row of faults on the README's map.
    assert sum(1 for a1, b1 in sweep.points if b1 == 0) == 16


@pytest.mark.parametrize("settings,expected", [
    ({}, k2.Settings()),
    ({"formula": "PES", "split": 10, "scope": "tao", "t1-off": True, "t2-off": True,
      "t3-off": True, "blockade": True},
     k2.Settings(formula="PES", split=10, scope="tao", t1_off=True, t2_off=True, t3_off=True,
                 blockade=True)),
    ({"formula": "PE", "t2-off": True, "blockade": False},
     k2.Settings(formula="PE", t2_off=True)),
])
def test_settings_reach_kes2_options(settings, expected):
    sweep = parse_sweep(json.dumps(dict(BASE, settings=settings)), ".")
    assert k2.Settings.from_args(sweep.settings_args()).as_dict() == expected.as_dict()
