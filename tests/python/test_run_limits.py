"""What a run refuses before its first pass (frames that cannot fit, a step counter past
2147483647, arguments that are not what they say), present-only frames, and what
record() and frames() keep when a run ends early."""


import numpy as np
import pytest

import kestower2 as k2
from conftest import approaching_pair, ctrl_c_once_running, random_scene


def test_frames_that_cannot_fit_are_refused_before_the_first_pass():
    scene = k2.Scene.square()
    with pytest.raises(MemoryError, match=r"1000000001 frames, 5768000005768 bytes.*every=.*"
                                          r"frames\(\).*disk"):
        scene.record(10**9)
    assert scene.step_number == 0 and scene == k2.Scene.square()
    with pytest.raises(MemoryError, match="1000000001 frames, 392000000392 bytes"):
        scene.record(10**9, present_only=True)
    assert scene.step_number == 0


def test_present_only_keeps_the_present_taons_rows_of_the_full_frames():
    scene = random_scene(5, 7, spread=True)
    full = scene.copy().record(40, every=7)
    kept = scene.record(40, every=7, present_only=True)
    taons = scene.present_taons()
    assert kept.taons.tolist() == taons.tolist() and kept.frames.shape == (len(full), 7, 6)
    assert np.array_equal(kept.steps, full.steps)
    assert np.array_equal(kept.frames, full.frames[:, taons - 1, :])
    assert np.array_equal(kept.taon(taons[3]), full.taon(taons[3]))
    assert full.frames.nbytes / kept.frames.nbytes == 60 / 7
    with pytest.raises(KeyError, match="was not recorded"):
        kept.taon(next(k for k in range(1, 61) if k not in taons))
    # Drawn as the full frames draw.
    assert scene.render(trail=kept).png == scene.render(trail=full).png


def test_the_step_counter_stops_at_2147483647_for_every_door():
    scene = k2.Scene.square()
    scene.step_number = 2**31 - 3
    before = scene.to_bytes()
    for run in (lambda: scene.run(5), lambda: scene.record(5), lambda: scene.frames(5)):
        with pytest.raises(ValueError, match="would end at step 2147483650, past 2147483647"):
            run()
        assert (scene.step_number, scene.to_bytes()) == (2**31 - 3, before)
    assert scene.record(2).steps.tolist() == [2**31 - 3, 2**31 - 2, 2**31 - 1]
    with pytest.raises(ValueError, match="step_number takes a whole number from 0 to "
                                         "2147483647, not 2147483648"):
        scene.step_number = 2**31


@pytest.mark.parametrize("call, error, message", [
    (lambda s: s.run(2**63), ValueError, "passes takes a whole number from 0 to 2147483647"),
    (lambda s: s.run(1.0), TypeError, "passes takes a whole number .*, not float"),
    (lambda s: s.run(True), TypeError, "passes takes a whole number .*, not bool"),
    (lambda s: s.record(3, every=0), ValueError, "every takes a whole number from 1"),
    (lambda s: s.frames(-1), ValueError, "passes takes a whole number from 0 to 2147483647, "
                                         "not -1"),
    (lambda s: s.frames(3, every=2**31), ValueError, "every takes a whole number from 1 to "
                                                     "2147483647"),
    (lambda s: s.frames(3, every=1.5), TypeError, "every takes a whole number"),
    (lambda s: k2.taon_of(1.5), TypeError, "taon_of takes a whole number"),
    (lambda s: k2.row_of(1.5), TypeError, "taon takes a whole number"),
    (lambda s: s.set_taon(2.0, present=True), TypeError, "taon takes a whole number"),
    (lambda s: k2.Settings(split=2**70), ValueError, "split takes one of 30, 15, 10"),
    (lambda s: k2.Settings.from_args(["--nonsense"]), ValueError, "--nonsense"),
    (lambda s: k2.Settings.from_args(["--help"]), ValueError, "not a request for help"),
])
def test_wrong_arguments_are_refused_at_the_call_in_plain_words(call, error, message):
    scene = k2.Scene.square()
    with pytest.raises(error, match=message) as raised:
        call(scene)
    assert "PYBIND11" not in str(raised.value) and "incompatible" not in str(raised.value)
    assert scene.step_number == 0


def test_numpy_numbers_and_switches_are_taken():
    settings = k2.Settings(split=np.int64(15), t1_off=np.True_, blockade=np.bool_(False))
    assert settings.to_args()[:4] == ["--formula", "E", "--split", "15"] and settings.t1_off
    scene = k2.Scene.square()
    scene.set_taon(np.int32(9), position=(1, 2, 3), present=np.True_)
    assert scene.present_taons().tolist() == [1, 2, 3, 4, 9]
    assert k2.taon_of(np.int64(8)) == 9 and scene.run(np.uint8(3)).step == 3


@pytest.mark.parametrize("start", [0, 7, 30])
def test_frames_yields_the_steps_record_keeps(start):
    for passes, every in [(0, 1), (0, 4), (5, 1), (23, 3), (23, 10), (9, 40)]:
        scene = random_scene(5, 3)
        scene.step_number = start
        expected = scene.copy().record(passes, every=every).steps.tolist()
        assert [step for step, _ in scene.frames(passes, every)] == expected, (passes, every)
        assert scene.step_number == start + passes


def test_frames_count_every_pass_of_the_run_and_copy_their_settings():
    pair = approaching_pair()
    frames = pair.frames(600, every=100)
    with pytest.raises(k2.FaultError) as fault:
        steps = [step for step, _ in frames]
    assert fault.value.result.passes_done == 512 and fault.value.step == 513

    scene = random_scene(8, 6)
    settings = k2.Settings(formula="PE")
    expected = scene.copy().record(30, every=10, settings=settings)
    frames = scene.frames(30, every=10, settings=settings)
    settings.formula = "E"  # after the call: the run keeps the settings it was given
    steps = [step for step, _ in frames]
    assert steps == expected.steps.tolist()
    assert np.array_equal(scene.frame(), expected.frames[-1])


def test_ctrl_c_during_record_keeps_the_frames_so_far():
    scene = random_scene(41, 60, spread=True)
    start = scene.copy()

    interrupter = ctrl_c_once_running(scene)
    with pytest.raises(KeyboardInterrupt) as interrupt:
        scene.record(10**6, every=3)
    interrupter.join()
    partial = interrupt.value.trajectory
    assert 0 < scene.step_number < 10**6 and partial.steps[-1] == scene.step_number
    assert np.array_equal(partial.frames[-1], scene.frame())
    assert np.array_equal(partial.frames[1], start.record(3).frames[-1])
