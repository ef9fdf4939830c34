"""Types as users see them: mypy accepts the README's Python blocks and docs/examples as
written (with the module's stub), and every function and method has a signature that
inspect, help() and IDEs can read."""

import inspect
import pathlib
import subprocess
import sys

import pytest

import kestower2 as k2
from test_example import readme_python_blocks

DOCS = pathlib.Path(__file__).resolve().parents[2] / "docs"


def test_mypy_accepts_the_readme_and_the_examples_as_written(tmp_path):
    pytest.importorskip("mypy", reason="python3-mypy (scripts/install-deps.sh installs it)")
    files = [str(p) for p in sorted((DOCS / "examples").glob("*.py"))]
    for n, block in enumerate(readme_python_blocks()):
        (tmp_path / f"readme_block_{n}.py").write_text(block)
        files.append(str(tmp_path / f"readme_block_{n}.py"))
    # The uses the README's text shows, outside its blocks.
    (tmp_path / "readme_uses.py").write_text(
        "import numpy as np\nimport kestower2 as k2\nscene = k2.Scene.square()\n"
        "scene.dt = \"0.001\"\nscene.dt = 0.001\nscene.A1 = np.longdouble(2)\n"
        "scene.set_parameter(\"A1\", \"2.5E-7\")\nx: np.longdouble = scene.dt\n")
    files.append(str(tmp_path / "readme_uses.py"))
    # A wrong use must be caught, or the check proves nothing.
    (tmp_path / "wrong.py").write_text("import kestower2 as k2\nk2.Scene().dt = [1]\n")
    command = [sys.executable, "-m", "mypy", "--cache-dir", str(tmp_path / "cache"),
               "--ignore-missing-imports", "--check-untyped-defs", "--no-error-summary"]
    # From a folder of its own: mypy takes folders of the current one for packages.
    done = subprocess.run(command + files, capture_output=True, text=True, check=False,
                          cwd=tmp_path)
    assert done.returncode == 0, done.stdout + done.stderr
    wrong = subprocess.run(command + [str(tmp_path / "wrong.py")], capture_output=True,
                           text=True, check=False, cwd=tmp_path)
    assert "wrong.py:2: error: Incompatible types in assignment" in wrong.stdout


def test_every_function_and_method_has_a_readable_signature():
    scene = k2.Scene.square()
    for owner in (k2, k2.Scene, k2.Settings, k2.RunArchive):
        for name in dir(owner):
            value = getattr(owner, name)
            if name.startswith("_") and name != "__init__" or not callable(value) \
                    or isinstance(value, type):
                continue
            inspect.signature(value)  # raises ValueError where there is none
    assert str(inspect.signature(scene.record)) == (
        "(passes, every=1, settings=None, *, raise_fault=True, present_only=False, "
        "progress=False, archive=None, checkpoint_every=None)")
    assert str(inspect.signature(k2.RunArchive)) == "(path)"
    assert str(inspect.signature(k2.Settings)).startswith("(*, formula='E', split=30,")
    assert str(inspect.signature(k2.Scene.load)) == "(path)"
    assert str(inspect.signature(scene.set_taon)) == (
        "(taon, *, position=None, velocity=None, present=None)")
