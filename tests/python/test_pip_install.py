"""pip installs the module into a fresh virtual environment (Debian's build packages seen
through --system-site-packages, nothing downloaded), and the README's example runs there
from the installed package. The extension is built in the CMake tree of the build under
test (KES_BUILD_DIR), which CTest names."""

import os
import pathlib
import shutil
import subprocess
import sys

import pytest

from test_example import readme_python_blocks

SOURCE = pathlib.Path(__file__).resolve().parents[2]


def test_pip_installs_into_a_fresh_venv_and_the_readme_example_runs(tmp_path):
    build = os.environ.get("KES_BUILD_DIR")
    if not build:
        pytest.fail("KES_BUILD_DIR must name the CMake build tree under test (CTest sets it)")
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)],
                   check=True)
    python = str(venv / "bin" / "python")
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    installed = subprocess.run(
        [python, "-m", "pip", "install", "--no-build-isolation", "--no-deps", "--no-index",
         "--no-cache-dir", str(SOURCE)], env=env, capture_output=True, text=True, check=False)
    assert installed.returncode == 0, installed.stdout[-3000:] + installed.stderr[-3000:]

    where = subprocess.run(
        [python, "-c", "import importlib.metadata as m, kestower2 as k2; "
         "print(k2.__file__); print(k2.__version__, m.version('kestower2'))"],
        env=env, cwd=tmp_path, capture_output=True, text=True, check=True).stdout.split("\n")
    assert where[0].startswith(str(venv)) and where[1] == "2.0.0 2.0.0"

    shutil.copytree(SOURCE / "docs", tmp_path / "docs")
    for block in readme_python_blocks():
        done = subprocess.run([python, "-c", block], env=dict(env, MPLBACKEND="Agg"),
                              cwd=tmp_path, capture_output=True, text=True, check=False)
        assert done.returncode == 0, done.stderr
    assert (tmp_path / "python-orbit.png").read_bytes() == (SOURCE / "docs/orbit.png").read_bytes()
