"""Runs from Python: faults as exceptions, several threads at once, Ctrl-C between
passes, and changes made through the arrays."""

import threading

import numpy as np
import pytest

import kestower2 as k2
from conftest import approaching_pair, ctrl_c_once_running, random_scene


def test_a_fault_raises_with_kind_step_and_taon_and_leaves_the_last_complete_pass():
    scene = approaching_pair()
    with pytest.raises(k2.FaultError) as raised:
        scene.run(1000)
    error = raised.value
    assert isinstance(error, ArithmeticError)
    assert (error.kind, error.step, error.taon) == ("division by zero", 513, 1)
    assert str(error) == "Floating point division by zero at step 513, taon 1"
    assert error.result == k2.RunResult(512, 512, error.fault)
    assert scene.step_number == 512
    assert scene.positions[0, 0] == 0 and scene.positions[1, 0] == 0  # they met

    # Running on repeats the faulting pass from the last complete one, as a run of the
    # file kes2 wrote would.
    with pytest.raises(k2.FaultError) as again:
        scene.step()
    assert again.value.fault == error.fault and scene.step_number == 512

    with pytest.raises(k2.FaultError) as recorded:
        approaching_pair().record(1000, every=200)
    assert recorded.value.result.steps.tolist() == [0, 200, 400, 512]


def test_stale_fault_flags_of_the_interpreter_do_not_fault_a_pass():
    huge = np.array([1e308])
    with np.errstate(all="ignore"):
        _ = huge * 10, huge - np.inf + np.inf, huge / 0  # numpy leaves its flags alone
    _ = 1e308 * 10.0  # Python's float overflow raises the flag and nothing else
    scene = k2.Scene.square()
    scene.run(10)
    assert scene.step_number == 10


def test_changes_through_the_arrays_take_part_in_the_next_run(tmp_path):
    scene = k2.Scene.square()
    scene.run(5)
    scene.positions[k2.row_of(3)] = [np.longdouble("0.3"), 0, 0]
    scene.velocities[:, 2] = np.longdouble("0.01")
    saved = tmp_path / "edited.kes2"
    scene.save(str(saved))
    scene.run(100)
    from_file = k2.Scene.load(str(saved))
    from_file.run(100)
    assert scene.to_bytes() == from_file.to_bytes()


def test_scenes_run_in_several_threads_at_once():
    scenes = [random_scene(30 + n, 60, spread=True) for n in range(2)]
    expected = [s.copy() for s in scenes]
    for s in expected:
        s.run(300)

    seen_running = []

    def watch(scene, runner):
        # Python code runs in this thread while the run holds the scene: the interpreter
        # lock is free during passes.
        while runner.is_alive():
            try:
                scene.dt = scene.dt
            except RuntimeError as e:
                seen_running.append(str(e))
                return

    runners = [threading.Thread(target=s.run, args=(300,)) for s in scenes]
    for r in runners:
        r.start()
    watch(scenes[0], runners[0])
    for r in runners:
        r.join()
    assert seen_running == ["the scene is in use by a run in another thread"]
    assert [s.to_bytes() for s in scenes] == [s.to_bytes() for s in expected]


def test_ctrl_c_ends_a_run_between_two_passes():
    scene = random_scene(40, 60, spread=True)
    start = scene.copy()

    interrupter = ctrl_c_once_running(scene)
    with pytest.raises(KeyboardInterrupt):
        scene.run(10**8)
    interrupter.join()
    assert 0 < scene.step_number < 10**8
    start.run(scene.step_number)
    assert scene.to_bytes() == start.to_bytes()
