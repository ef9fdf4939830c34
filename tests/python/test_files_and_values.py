"""Files written whole and named as Python names them; numbers read from text to
nearest whatever rounding the caller left; scenes, pictures and trails as values."""

import ctypes
import ctypes.util
import os
import pathlib
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import kestower2 as k2
from conftest import random_scene


def test_a_picture_that_cannot_be_written_whole_leaves_the_old_file(tmp_path):
    # A file size limit stands in for a full disk: the write fails part way through.
    old = tmp_path / "old.png"
    old.write_bytes(b"the old picture")
    code = textwrap.dedent(f"""
        import resource, signal, kestower2 as k2
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        picture = k2.Scene.square().render(width=800, height=600, numbers=True)
        half = len(picture.png) // 2
        resource.setrlimit(resource.RLIMIT_FSIZE, (half, half))
        try:
            picture.save({str(old)!r})
        except OSError as e:
            print("OSError", e.errno)
        """)
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          timeout=300, check=False)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith("OSError")
    assert old.read_bytes() == b"the old picture"
    assert [p.name for p in tmp_path.iterdir()] == ["old.png"]


def test_paths_are_str_bytes_or_pathlike_as_open_takes_them(tmp_path):
    scene = k2.Scene.square()
    odd = os.fsencode(tmp_path) + b"/sc\xe8ne"  # not UTF-8
    names = [tmp_path / "a.kes2", os.fsencode(tmp_path / "b.kes2"), odd + b".kes2"]
    for name in names:
        scene.save(name)
        assert k2.Scene.load(name) == scene
    assert os.path.exists(odd + b".kes2")
    trajectory = scene.record(3)
    scene.movie(odd + b".webm", trajectory, fps=5)
    scene.render().save(tmp_path / "p.png")
    trajectory.to_csv(pathlib.Path(os.fsdecode(odd + b".csv")))
    assert os.path.getsize(odd + b".webm") > 0 and (tmp_path / "p.png").stat().st_size > 0
    with pytest.raises(FileNotFoundError) as missing:
        k2.Scene.load(odd + b".missing")
    assert missing.value.filename == os.fsdecode(odd + b".missing")
    with pytest.raises(TypeError, match="path takes a path"):
        scene.save(3)


def test_text_is_read_to_nearest_whatever_rounding_the_caller_left():
    libm = ctypes.CDLL(ctypes.util.find_library("m"))
    toward_zero = 0xC00
    expected = k2.Scene.square(dt="0.1")
    dec_only = expected.to_json().replace('"dt": {"dec": "0.1", "hex": "CDCCCCCCCCCCCCCCFB3F"}',
                                          '"dt": {"dec": "0.1"}')
    assert dec_only != expected.to_json()
    libm.fesetround(toward_zero)
    try:
        scene = k2.Scene.square()
        scene.dt = "0.1"
        from_json = k2.Scene.from_json(dec_only)
        mode_after = libm.fegetround()
    finally:
        libm.fesetround(0)
    assert scene == expected and from_json == expected
    assert mode_after == toward_zero  # the caller's mode comes back


def test_scenes_pictures_and_trails_as_values():
    scene = random_scene(9, 5)
    twin = scene.copy()
    assert twin == scene and not (twin != scene)
    twin.run(1)
    assert twin != scene and scene != "a scene"
    data = scene.to_bytes()
    for buffer in (bytearray(data), memoryview(data), np.frombuffer(data, dtype=np.uint8)):
        assert k2.Scene.from_bytes(buffer) == scene
    with pytest.raises(TypeError, match="from_bytes takes bytes"):
        k2.Scene.from_bytes("text")

    picture = scene.render()
    assert repr(picture) == f"<kestower2.Picture 604x195, {len(picture.png)} bytes of PNG>"

    other = random_scene(10, 6)
    with pytest.raises(ValueError, match="trail was recorded from a scene with other taons "
                                         "present \\(taon 6 differs\\)"):
        scene.render(trail=other.record(3))
