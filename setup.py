"""pip's build of the module kestower2: CMake builds the extension with the rest of the
project's libraries, for the Python that runs pip, and the package is copied from the
CMake build tree. Settings come from pyproject.toml; the version from CMakeLists.txt.

KES_BUILD_DIR=FOLDER builds in an already configured CMake build tree instead of a fresh
one under build/pip/cmake (its module must be for the same Python version)."""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import sysconfig

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py

SOURCE = pathlib.Path(__file__).resolve().parent


def project_version():
    text = (SOURCE / "CMakeLists.txt").read_text()
    return re.search(r"project\(KesTower2 VERSION ([0-9.]+)", text).group(1)


def cmake_build_of_the_module():
    """Builds the target kestower2_core; returns the built package's folder."""
    given = os.environ.get("KES_BUILD_DIR")
    build_dir = pathlib.Path(given) if given else SOURCE / "build" / "pip" / "cmake"
    if not given:
        subprocess.run(["cmake", "-S", str(SOURCE), "-B", str(build_dir),
                        "-DCMAKE_BUILD_TYPE=Release", f"-DPython3_EXECUTABLE={sys.executable}",
                        "-DKES_BUILD_GUI=OFF", "-DKES_BUILD_BENCH=OFF"], check=True)
    jobs = str(os.cpu_count() or 1)
    subprocess.run(["cmake", "--build", str(build_dir), "--target", "kestower2_core", "-j", jobs],
                   check=True)
    package = build_dir / "python" / "kestower2"
    suffix = sysconfig.get_config_var("EXT_SUFFIX")
    if not (package / f"_core{suffix}").exists():
        sys.exit(f"{build_dir} holds no module for this Python (_core{suffix}): configure it "
                 f"with -DPython3_EXECUTABLE={sys.executable}, or leave KES_BUILD_DIR unset")
    return package


class BuildPyWithCMake(build_py):
    def run(self):
        package = cmake_build_of_the_module()
        target = pathlib.Path(self.build_lib) / "kestower2"
        shutil.rmtree(target, ignore_errors=True)
        shutil.copytree(package, target, ignore=shutil.ignore_patterns("__pycache__"))


class BinaryDistribution(Distribution):
    """A wheel for this platform and Python: the package holds a compiled module."""

    def has_ext_modules(self):
        return True

    def has_pure_modules(self):
        return True  # so that build_py, which brings the package, runs


setup(
    version=project_version(),
    packages=[],
    cmdclass={"build_py": BuildPyWithCMake},
    distclass=BinaryDistribution,
    options={"build": {"build_base": str(SOURCE / "build" / "pip")},
             "egg_info": {"egg_base": str(SOURCE / "build" / "pip")}},
)
