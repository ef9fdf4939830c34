"""Plots of a sweep's summary: failed points show, a logarithmic scale skips them, the PNG
is the file named, and a sweep of one parameter is drawn as a line."""

import csv

import matplotlib.image
import numpy as np
import pytest

from kestower2.sweep.__main__ import main
from kestower2.sweep.heat_map import FAILED_COLOUR
from kestower2.sweep.results_folder import summary_columns


def write_summary(folder, swept, rows):
    """A summary.csv of rows (dicts of the swept values, status, fault_kind, mean_speed)."""
    folder.mkdir()
    with open(folder / "summary.csv", "w", newline="") as file:
        writer = csv.DictWriter(file, summary_columns(swept), restval="")
        writer.writeheader()
        for i, row in enumerate(rows):
            writer.writerow(dict(row, point=f"{i:04d}", step="10" if row["status"] == "done" else ""))


def done(speed, fault="", **values):
    return dict(values, status="done", fault_kind=fault, mean_speed=speed)


def failed(**values):
    return dict(values, status="failed", error="MemoryError: no room")


@pytest.fixture
def grid_with_failure(tmp_path):
    folder = tmp_path / "grid"
    write_summary(folder, ["A1", "B1"], [
        done("0.5", A1="1", B1="1"), done("2.0", A1="1", B1="2"),
        failed(A1="2", B1="1"), done("30.0", fault="overflow", A1="2", B1="2")])
    return folder


def has_colour(png, colour):
    """Whether a patch of png (30 pixels at least) is colour ("#rrggbb")."""
    pixels = (matplotlib.image.imread(str(png))[:, :, :3] * 255).round().astype(int)
    wanted = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    return int(np.sum(np.all(pixels == wanted, axis=2))) >= 30


@pytest.mark.parametrize("log", [False, True], ids=["linear", "log"])
def test_failed_points_show_on_the_map(grid_with_failure, tmp_path, capsys, log):
    png = tmp_path / "map.png"
    args = ["plot", str(grid_with_failure), "--x", "A1", "--y", "B1", "--value", "mean_speed",
            "--png", str(png)] + (["--log"] if log else [])
    assert main(args) == 0, capsys.readouterr().err
    assert has_colour(png, FAILED_COLOUR)


def test_map_without_failures_has_no_failed_colour(tmp_path):
    folder = tmp_path / "clean"
    write_summary(folder, ["A1", "B1"], [done(str(v), A1=str(v), B1="1") for v in (1, 2)])
    assert main(["plot", str(folder), "--x", "A1", "--y", "B1", "--value", "mean_speed"]) == 0
    assert not has_colour(folder / "map-mean_speed-A1-B1.png", FAILED_COLOUR)


@pytest.mark.parametrize("png,written,code,message", [
    ("x.txt", None, 2, "--png {png}: expected a file name ending in .png"),
    ("x", "x.png", 0, ""),
    ("x.PNG", "x.PNG", 0, ""),
])
def test_png_name(grid_with_failure, tmp_path, capsys, png, written, code, message):
    path = tmp_path / png
    assert main(["plot", str(grid_with_failure), "--x", "A1", "--y", "B1", "--png", str(path)]) == code
    out, err = capsys.readouterr()
    if written is None:
        assert err.strip() == f"kes2 sweep: {message.format(png=path)}"
        assert not path.exists()
    else:
        assert out.strip() == str(tmp_path / written)
        assert (tmp_path / written).read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def test_one_parameter_is_drawn_as_a_line(tmp_path, capsys):
    folder = tmp_path / "line"
    write_summary(folder, ["A1"], [done("1.0", A1="1"), failed(A1="2"), done("4.0", A1="3")])
    assert main(["plot", str(folder), "--x", "A1", "--value", "mean_speed", "--log"]) == 0
    png = folder / "line-mean_speed-A1.png"
    assert capsys.readouterr().out.strip() == str(png)
    assert has_colour(png, FAILED_COLOUR)
    # Two parameters need both axes named.
    two = tmp_path / "two"
    write_summary(two, ["A1", "B1"], [done("1.0", A1="1", B1="1")])
    assert main(["plot", str(two), "--x", "A1"]) == 2
    assert "--y: the sweep varies A1, B1" in capsys.readouterr().err
