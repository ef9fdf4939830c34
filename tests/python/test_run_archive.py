"""Run archives from Python: written by a run or a recording, read by RunArchive, and the
same bytes as kes2 reads and writes them."""

import numpy as np
import pytest

import kestower2 as k2
from conftest import approaching_pair, random_scene


def test_every_step_of_a_python_archive_is_the_plain_runs_scene(tmp_path, kes2):
    path = tmp_path / "r.kesrun"
    settings = k2.Settings(formula="PE", split=15)
    random_scene(4, 12).run(300, settings, archive=str(path))
    archive = k2.RunArchive(str(path))
    assert (len(archive), archive.steps, archive.fault) == (301, 300, None)
    assert archive.checkpoints[0] == 0 and archive.checkpoints[-1] == 300
    assert archive.changes == [(0, settings)]
    assert archive.settings_at(123) == settings
    plain = random_scene(4, 12)
    for step in (0, 1, 77, 299, 300):
        plain.run(step - plain.step_number, settings)
        assert archive.scene_at(step).to_bytes() == plain.to_bytes(), step
        assert archive.scene_at(step).step_number == step
        # kes2 reads the same archive to the same bytes.
        out = tmp_path / f"at-{step}.kes2"
        assert kes2("run", path, "--at", step, "--out", out).returncode == 0
        assert out.read_bytes() == plain.to_bytes()
    with pytest.raises(IndexError):
        archive.scene_at(301)


def test_a_fault_leaves_a_closed_archive_at_the_last_complete_pass(tmp_path):
    path = tmp_path / "f.kesrun"
    with pytest.raises(k2.FaultError) as raised:
        approaching_pair().record(1000, every=200, archive=str(path))
    archive = k2.RunArchive(str(path))
    assert archive.steps == 512
    assert archive.fault == raised.value.fault
    trajectory = archive.trajectory(0, None, 200)
    assert trajectory.steps.tolist() == [0, 200, 400]
    assert np.array_equal(trajectory.frames, raised.value.result.frames[:3])
    steps = [step for step, scene in archive]
    assert steps == archive.checkpoints and steps[-1] == 512


def test_a_kes2_archive_reads_in_python(tmp_path, kes2):
    scene_file, path = tmp_path / "sq.kes2", tmp_path / "sq.kesrun"
    k2.Scene.square().save(str(scene_file))
    assert kes2("run", scene_file, "--steps", 500, "--archive", path,
                "--checkpoint-every", 100).returncode == 0
    archive = k2.RunArchive(str(path))
    assert archive.checkpoints == [0, 100, 200, 300, 400, 500]
    plain = k2.Scene.load(str(scene_file))
    plain.run(250)
    assert archive.scene_at(250).to_bytes() == plain.to_bytes()


def test_what_is_no_archive_is_refused(tmp_path):
    (tmp_path / "x.kesrun").write_bytes(b"KES2RUN\n\x02\x00\x00\x00")
    with pytest.raises(ValueError, match="version 2; this program reads version 1"):
        k2.RunArchive(str(tmp_path / "x.kesrun"))
    with pytest.raises(OSError):
        k2.RunArchive(str(tmp_path / "missing.kesrun"))
    with pytest.raises(OSError):
        k2.Scene.square().run(1, archive=str(tmp_path / "no" / "r.kesrun"))
