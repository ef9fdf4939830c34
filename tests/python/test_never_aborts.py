"""What used to kill the interpreter (a notebook kernel loses everything) runs in a child
process here: drawing under a Qt platform that cannot start, pickle protocols 0 and 1, a
bare __new__. Each must end in a result or a Python exception, never an abort."""

import os
import subprocess
import sys
import textwrap

import pytest


def run_child(code, **env_changes):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    for name, value in env_changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return subprocess.run([sys.executable, "-c", textwrap.dedent(code)], env=env,
                          capture_output=True, text=True, timeout=300, check=False)


@pytest.mark.parametrize("platform", ["xcb", "wayland", "no-such-platform"])
def test_drawing_works_whatever_platform_the_environment_names(platform, tmp_path):
    done = run_child(f"""
        import os, subprocess, kestower2 as k2
        scene = k2.Scene.square()
        print(scene.render().image.shape)
        scene.movie({str(tmp_path / "m.webm")!r}, scene.record(4), fps=5)
        # The caller's environment, and that of its children, stays as it was.
        print(os.environ["QT_QPA_PLATFORM"])
        print(subprocess.run(["sh", "-c", "echo $QT_QPA_PLATFORM"], capture_output=True,
                             text=True).stdout.strip())
        """, QT_QPA_PLATFORM=platform)
    assert done.returncode == 0, done.stderr
    assert done.stdout.split("\n")[:3] == ["(195, 604, 3)", platform, platform]
    assert (tmp_path / "m.webm").stat().st_size > 0


def test_an_unset_platform_stays_unset():
    done = run_child("""
        import subprocess, kestower2 as k2
        k2.Scene.square().render()
        print(subprocess.run(["sh", "-c", "echo ${QT_QPA_PLATFORM-unset}"],
                             capture_output=True, text=True).stdout.strip())
        """, QT_QPA_PLATFORM=None)
    assert (done.returncode, done.stdout) == (0, "unset\n"), done.stderr


def test_every_pickle_protocol_and_a_bare_new_give_whole_objects():
    done = run_child("""
        import copy, pickle, kestower2 as k2
        scene = k2.Scene.square(dt="0.0003")
        scene.run(7)
        settings = k2.Settings(formula="PES", split=15, t3_off=True)
        for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
            twin = pickle.loads(pickle.dumps(scene, protocol))
            assert twin == scene and twin.step_number == 7, protocol
            assert pickle.loads(pickle.dumps(settings, protocol)) == settings, protocol
        assert copy.copy(settings) == settings and copy.deepcopy(scene) == scene
        # A bare __new__ is a default object, never uninitialised memory.
        print(k2.Settings.__new__(k2.Settings).formula)
        print(k2.Scene.__new__(k2.Scene).to_bytes() == k2.Scene().to_bytes())
        """)
    assert (done.returncode, done.stdout) == (0, "E\nTrue\n"), done.stderr
