"""A scene another thread is running gives no state mixed from two passes; drawing and
encoding leave the interpreter to other threads and stop on Ctrl-C; a signal handler
that reaches a running scene is told why it cannot."""

import os
import signal
import threading
import time

import numpy as np
import pytest

import kestower2 as k2
from conftest import random_scene


def test_copies_and_frames_are_never_taken_mid_run():
    scene = random_scene(3, 60, spread=True)
    start = scene.frame()
    runner = threading.Thread(target=scene.run, args=(400,))
    taken, refused = [], []
    runner.start()
    while runner.is_alive():
        for take in (lambda: scene.copy().frame(), scene.frame):
            try:
                taken.append(take())
            except RuntimeError as e:
                refused.append(str(e))
    runner.join()
    assert refused and set(refused) == {"the scene is in use by a run in another thread"}
    # Whatever was taken is a state no pass was halfway through: the start or the end,
    # since the run held the scene from its first pass to its last.
    end = scene.frame()
    assert all(np.array_equal(frame, start) or np.array_equal(frame, end) for frame in taken)


def test_a_signal_handler_is_told_the_run_is_in_its_own_thread():
    scene = random_scene(4, 60, spread=True)
    told = []

    def handler(signum, frame):
        try:
            scene.copy()
        except RuntimeError as e:
            told.append(str(e))
        raise KeyboardInterrupt

    previous = signal.signal(signal.SIGALRM, handler)
    try:
        signal.setitimer(signal.ITIMER_REAL, 0.2)
        with pytest.raises(KeyboardInterrupt):
            scene.run(10**8)
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)
    assert told and "in use by a run in this same thread" in told[0]


def long_trajectory():
    scene = random_scene(6, 60, spread=True)
    return scene, scene.copy().record(3000, every=5)


def test_other_threads_run_while_a_trail_is_drawn():
    scene, trail = long_trajectory()
    ticks = []
    stop = threading.Event()

    def tick():
        while not stop.is_set():
            ticks.append(time.monotonic())

    ticker = threading.Thread(target=tick)
    ticker.start()
    try:
        start = time.monotonic()
        scene.render(trail=trail, width=1200, height=800)
        end = time.monotonic()
    finally:
        stop.set()
        ticker.join()
    # With the lock held for the whole drawing, the other thread could not tick in the
    # middle of it: count the ticks of its middle half.
    quarter = (end - start) / 4
    assert sum(start + quarter < t < end - quarter for t in ticks) > 100


def test_ctrl_c_stops_a_movie_between_frames_and_keeps_the_old_file(tmp_path):
    scene, trajectory = long_trajectory()
    movie = tmp_path / "old.webm"
    movie.write_bytes(b"the old file")

    def interrupt_soon():
        threading.Event().wait(0.3)
        os.kill(os.getpid(), signal.SIGINT)

    interrupter = threading.Thread(target=interrupt_soon)
    interrupter.start()
    with pytest.raises(KeyboardInterrupt):
        scene.movie(movie, trajectory, width=1200, height=800, trails=True)
    interrupter.join()
    assert movie.read_bytes() == b"the old file"
    assert [p.name for p in tmp_path.iterdir()] == ["old.webm"]
