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


def test_a_run_in_several_calls_with_changed_settings_makes_one_archive(tmp_path, kes2):
    """Three calls (dt changed, then the formula) continue one archive; every step of it is
    the plain kes2 run's with the same changes, and kes2 continuing its own archive the same
    way makes the same passes and changes."""
    start, path = tmp_path / "start.kes2", tmp_path / "py.kesrun"
    scene = random_scene(6, 10)
    scene.save(str(start))
    legs = [(200, [], None), (150, ["--dt", "0.0007"], "0.0007"), (170, ["--formula", "PE"], None)]
    settings = k2.Settings()
    for passes, options, dt in legs:
        if dt:
            scene.dt = dt
        if "PE" in options:
            settings = k2.Settings(formula="PE")
        scene.run(passes, settings, archive=str(path))
    archive = k2.RunArchive(str(path))
    assert archive.steps == 520
    assert [step for step, _ in archive.changes] == [0, 201, 351]
    assert archive.settings_at(351) == k2.Settings(formula="PE")
    assert archive.scene_at(520).to_bytes() == scene.to_bytes()

    # The plain runs: each leg from the scene file the one before wrote.
    first, leg_start, plain = 0, str(start), {}
    for number, (passes, options, _) in enumerate(legs):
        steps = {first + 1, first + passes // 3, first + passes} | ({0} if number == 0 else set())
        for step in sorted(steps):
            out = tmp_path / f"plain-{step}.kes2"
            r = kes2("run", leg_start, "--steps", step - first, "--out", out, *options)
            assert r.returncode == 0, r.stderr
            plain[step] = out.read_bytes()
        first += passes
        leg_start = str(tmp_path / f"plain-{first}.kes2")
    for step, expected in plain.items():
        assert archive.scene_at(step).to_bytes() == expected, step

    # kes2 continuing its own archive with the same changes.
    own = tmp_path / "kes2.kesrun"
    for number, (passes, options, _) in enumerate(legs):
        source = start if number == 0 else own
        r = kes2("run", source, "--steps", passes, "--archive", own, *options)
        assert r.returncode == 0, r.stderr
    theirs = k2.RunArchive(str(own))
    assert theirs.changes == archive.changes
    for step in range(0, 521):
        assert theirs.scene_at(step).to_bytes() == archive.scene_at(step).to_bytes(), step
        assert theirs.settings_at(step) == archive.settings_at(step)


def test_a_file_the_run_cannot_continue_is_kept_and_the_run_refused(tmp_path):
    path = tmp_path / "r.kesrun"
    k2.Scene.square().run(50, archive=str(path))
    other = tmp_path / "notes.txt"
    other.write_text("a kept file\n")
    damaged = tmp_path / "damaged.kesrun"
    scene = k2.Scene.square()
    scene.run(300, archive=str(damaged))
    cut = bytearray(damaged.read_bytes())
    cut[-200] ^= 0xFF
    damaged.write_bytes(bytes(cut))
    cases = [
        (k2.Scene.square(), path, FileExistsError, r"another run: its last pass, 50 \(step 50\), "
         r"is not this scene \(step 0\)"),
        (k2.Scene.square(), other, FileExistsError, r"cannot be continued \(not a run archive\)"),
        (scene, damaged, ValueError, "only an undamaged archive can be continued"),
    ]
    for target, file, error, message in cases:
        held = file.read_bytes()
        before = target.to_bytes()
        with pytest.raises(error, match=message):
            target.run(10, archive=str(file))
        assert file.read_bytes() == held
        assert target.to_bytes() == before
