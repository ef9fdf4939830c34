"""The README's Python example runs as written and says what kes2 says."""

import os
import pathlib
import shutil
import subprocess
import sys

import matplotlib.image

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "docs" / "examples"


def test_the_python_example_writes_what_kes2_writes(tmp_path, kes2):
    done = subprocess.run([sys.executable, str(EXAMPLES / "from-python.py"), str(tmp_path)],
                          capture_output=True, text=True, env=dict(os.environ), check=False)
    assert done.returncode == 0, done.stderr
    assert done.stdout.splitlines()[0] == "2001 frames, steps 0..20000"

    four = tmp_path / "four.kes2"
    kes2("import", EXAMPLES / "four-taons.json", "--out", four)
    kes2("run", four, "--steps", 20000, "--quiet", "--out", tmp_path / "later.kes2")
    kes2("render", four, "--trail", 20000, "--every", 10, "--scale", 110, "--width", 640,
         "--height", 400, "--teta", "0.35", "--numbers", "--quiet", "--out", tmp_path / "k.png")
    assert (tmp_path / "four-later.kes2").read_bytes() == (tmp_path / "later.kes2").read_bytes()
    assert (tmp_path / "python-orbit.png").read_bytes() == (tmp_path / "k.png").read_bytes()
    assert matplotlib.image.imread(tmp_path / "python-paths.png").shape[:2] == (420, 640)


def readme_python_blocks():
    readme = (EXAMPLES.parents[1] / "README.md").read_text()
    blocks = readme.split("```python\n")[1:]
    return [block[: block.index("```")] for block in blocks]


def test_the_readme_python_blocks_run_as_written(tmp_path):
    blocks = readme_python_blocks()
    assert blocks, "the README has no Python example"
    shutil.copytree(EXAMPLES.parent, tmp_path / "docs")
    env = dict(os.environ, MPLBACKEND="Agg")
    for block in blocks:
        done = subprocess.run([sys.executable, "-c", block], cwd=tmp_path, env=env,
                              capture_output=True, text=True, check=False)
        assert done.returncode == 0, f"{block}\n{done.stderr}"
    assert (tmp_path / "python-orbit.png").read_bytes() == (EXAMPLES.parent / "orbit.png").read_bytes()
