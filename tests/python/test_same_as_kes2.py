"""The module runs the same engine as kes2: the same scene files byte for byte, the same
faults, the same trajectories and the same pictures."""

import csv

import numpy as np
import pytest

import kestower2 as k2
from conftest import approaching_pair, random_scene


def pair_among_others():
    """The pair of approaching_pair in slots 7 and 9, with a bystander in slot 3: the
    fault is taon 7's."""
    scene = approaching_pair()
    scene.set_taon(7, position=scene.positions[0], velocity=scene.velocities[0], present=True)
    scene.set_taon(9, position=scene.positions[1], velocity=scene.velocities[1], present=True)
    scene.set_taon(1, present=False)
    scene.set_taon(2, present=False)
    scene.set_taon(3, position=(0, 2, 0), present=True)
    return scene


def with_values(build, **values):
    scene = build()
    for name, value in values.items():
        scene.set_parameter(name, value)
    return scene


# name, scene, passes, kes2 run options
CASES = [
    ("square E", k2.Scene.square, 2000, []),
    ("60 spread E", lambda: random_scene(1, 60, spread=True), 40, ["--formula", "E"]),
    ("60 spread PE", lambda: random_scene(2, 60, spread=True), 40, ["--formula", "PE"]),
    ("60 spread PES", lambda: random_scene(3, 60, spread=True), 4, ["--formula", "PES"]),
    ("8 PES tao", lambda: random_scene(4, 8), 300, ["--formula", "PES", "--scope", "tao"]),
    ("8 PES t1 off", lambda: random_scene(5, 8), 300, ["--formula", "PES", "--t1-off"]),
    ("8 PES t2 off", lambda: random_scene(5, 8), 300, ["--formula", "PES", "--t2-off"]),
    ("8 PES t3 off", lambda: random_scene(5, 8), 300, ["--formula", "PES", "--t3-off"]),
    ("8 PES all off", lambda: random_scene(5, 8), 300,
     ["--formula", "PES", "--t1-off", "--t2-off", "--t3-off"]),
    ("20 spread E tao", lambda: random_scene(6, 20, spread=True), 300, ["--scope", "tao"]),
    ("20 spread PE split 15", lambda: random_scene(7, 20, spread=True), 300,
     ["--formula", "PE", "--split", "15"]),
    ("20 spread E split 10", lambda: random_scene(8, 20, spread=True), 300, ["--split", "10"]),
    ("8 E blockade", lambda: random_scene(9, 8), 500, ["--blockade"]),
    ("collision E", approaching_pair, 1000, []),
    ("collision PES", approaching_pair, 1000, ["--formula", "PES"]),
    ("collision taon 7", pair_among_others, 1000, ["--formula", "PE"]),
    ("D2 zero", lambda: with_values(k2.Scene.square, D2=0), 10, []),
    ("PES negative C1", lambda: with_values(lambda: random_scene(10, 5), C1=-1), 10,
     ["--formula", "PES"]),
    ("E overflow", lambda: with_values(k2.Scene.square, dt="1e4000"), 10, []),
]


@pytest.mark.parametrize("name,build,passes,options", CASES, ids=[c[0] for c in CASES])
def test_run_gives_the_file_and_fault_of_kes2_run(tmp_path, kes2, name, build, passes, options):
    source, by_kes2, by_module = tmp_path / "in.kes2", tmp_path / "kes2.kes2", tmp_path / "py.kes2"
    build().save(str(source))
    done = kes2("run", source, "--steps", passes, *options, "--quiet", "--out", by_kes2)

    scene = k2.Scene.load(str(source))
    result = scene.run(passes, k2.Settings.from_args(options), raise_fault=False)
    scene.save(str(by_module))

    assert by_module.read_bytes() == by_kes2.read_bytes()
    assert scene.to_bytes() == by_kes2.read_bytes()
    if result.fault is None:
        assert done.returncode == 0, done.stderr
        assert result.passes_done == passes
    else:
        assert done.returncode == 3
        assert done.stderr.startswith(f"kes2: {result.fault}; ")
        assert result.passes_done == result.fault.step - 1 == scene.step_number


def bits(values):
    """The 80 bits of each np.longdouble, without the padding to 16 bytes."""
    return np.ascontiguousarray(values).view(np.uint8).reshape(-1, 16)[:, :10].tobytes()


def read_trajectory_csv(path):
    rows = list(csv.reader(open(path)))
    assert rows[0] == ["step", "taon", "x", "y", "z", "u(x)", "u(y)", "u(z)"]
    return [(int(r[0]), int(r[1]), [np.longdouble(v) for v in r[2:]]) for r in rows[1:]]


@pytest.mark.parametrize(
    "build,passes,every,options",
    [(k2.Scene.square, 100, 7, []), (approaching_pair, 600, 100, ["--formula", "PE"]),
     (lambda: random_scene(11, 6), 50, 1, ["--formula", "PES"])],
    ids=["square every 7", "collision every 100", "PES every pass"])
def test_record_gives_the_values_of_kes2_trajectory(tmp_path, kes2, build, passes, every, options):
    source, table = tmp_path / "in.kes2", tmp_path / "t.csv"
    build().save(str(source))
    kes2("run", source, "--steps", passes, "--every", every, "--trajectory", table, *options,
         "--quiet", "--out", tmp_path / "out.kes2")
    rows = read_trajectory_csv(table)

    scene = k2.Scene.load(str(source))
    trajectory = scene.record(passes, every, k2.Settings.from_args(options), raise_fault=False)

    assert list(trajectory.steps) == sorted({step for step, _, _ in rows})
    frame_of = {int(step): f for f, step in enumerate(trajectory.steps)}
    for step, taon, values in rows:
        recorded = trajectory.frames[frame_of[step], k2.row_of(taon)]
        assert [v.tobytes()[:10] for v in recorded] == [v.tobytes()[:10] for v in values]
    present = set(trajectory.present_taons())
    assert {taon for _, taon, _ in rows} == present

    # Out as kes2 writes it, byte for byte, and back with every bit.
    trajectory.to_csv(tmp_path / "python.csv")
    assert (tmp_path / "python.csv").read_bytes() == table.read_bytes()
    again = k2.Trajectory.load_csv(table)
    rows_kept = again.taons - 1
    assert np.array_equal(again.steps, trajectory.steps)
    assert bits(again.frames) == bits(trajectory.frames[:, rows_kept])


def test_frames_yields_the_frames_of_record():
    settings = k2.Settings(formula="PE")
    recorded = approaching_pair().record(600, 50, settings, raise_fault=False)
    yielded = []
    with pytest.raises(k2.FaultError) as fault:
        for step, frame in approaching_pair().frames(600, 50, settings):
            yielded.append((step, frame))
    assert fault.value.fault == recorded.fault
    assert [s for s, _ in yielded] == list(recorded.steps)
    assert np.array_equal(np.stack([f for _, f in yielded]), recorded.frames)


def render_options(view):
    """kes2 render's options for Scene.render's keyword arguments."""
    options = []
    for key, value in view.items():
        option = "--" + key.replace("_", "-")
        options += [option] if value is True else [option, value]
    return options


@pytest.mark.parametrize(
    "view,settings,trail",
    [(dict(numbers=True, teta="0.35", width=320, height=240), k2.Settings(), None),
     (dict(scale=60, pan_x="12.5", phi=1), k2.Settings(scope="tao", split=15), None),
     (dict(numbers=True, scale=300, psi="0.4"), k2.Settings(formula="PE"), (3000, 25))],
    ids=["numbers", "tao colours", "trail"])
def test_render_draws_the_picture_of_kes2_render(tmp_path, kes2, view, settings, trail):
    source, picture = tmp_path / "in.kes2", tmp_path / "kes2.png"
    scene = random_scene(12, 40, spread=True) if trail is None else k2.Scene.square()
    scene.save(str(source))
    trail_options = ["--trail", trail[0], "--every", trail[1]] if trail else []
    # Without a trail nothing runs: kes2 render takes only the options the drawing reads.
    law = settings.to_args()
    if trail is None:
        law = [w for i, w in enumerate(law)
               if w in ("--scope", "--split") or (i and law[i - 1] in ("--scope", "--split"))]
    done = kes2("render", source, *render_options(view), *law, *trail_options,
                "--quiet", "--out", picture)
    assert done.returncode == 0, done.stderr

    recorded = scene.record(trail[0], trail[1], settings) if trail else None
    drawn = scene.render(**view, settings=settings, trail=recorded)

    assert drawn.png == picture.read_bytes()
    assert drawn.image.shape == (view.get("height", 195), view.get("width", 604), 3)
    assert drawn.image.any()


@pytest.mark.parametrize(
    "name,passes,every,view,faulting",
    [("run.mp4", 200, 20, {}, False),
     ("run.webm", 40, 1, dict(trails=True, numbers=True, teta="0.5", scale=200), False),
     ("fault.mp4", 100, 10, {}, True)],
    ids=["mp4", "webm with trails", "faulting run"])
def test_movie_of_a_trajectory_is_the_movie_of_kes2(tmp_path, kes2, name, passes, every, view,
                                                     faulting):
    scene = k2.Scene.square()
    if faulting:
        scene.set_parameter("B1", 0)  # a division by zero at the first pass
    source, made = tmp_path / "in.kes2", tmp_path / ("kes2-" + name)
    scene.save(str(source))
    options = ["--trails" if key == "trails" else w for key, value in view.items()
               for w in render_options({key: value})]
    done = kes2("movie", source, "--steps", passes, "--every", every, *options, "--quiet",
                "--out", made)
    assert done.returncode == (3 if faulting else 0), done.stderr

    trajectory = scene.record(passes, every, raise_fault=False)
    assert (trajectory.fault is not None) == faulting
    written = tmp_path / name
    frames = k2.Scene.load(str(source)).movie(str(written), trajectory, **view)

    assert frames == len(trajectory.steps)
    assert written.read_bytes() == made.read_bytes()


def test_movie_that_cannot_be_made_leaves_no_file(tmp_path):
    scene = k2.Scene.square()
    trajectory = scene.record(10, 5)
    kept = tmp_path / "kept.mp4"
    kept.write_bytes(b"an older movie")
    with pytest.raises(ValueError, match=r"\.mp4"):
        scene.movie(str(tmp_path / "run.avi"), trajectory)
    with pytest.raises(ValueError, match="Trajectory"):
        scene.movie(str(kept), "not a trajectory")
    with pytest.raises(OSError):
        scene.movie(str(tmp_path / "missing" / "run.mp4"), trajectory)
    assert sorted(p.name for p in tmp_path.iterdir()) == ["kept.mp4"]
    assert kept.read_bytes() == b"an older movie"
