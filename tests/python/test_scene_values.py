"""Scenes through numpy and back, every bit kept; taon numbers; files and their errors."""

import copy
import errno
import pickle

import numpy as np
import pytest

import kestower2 as k2
from conftest import random_scene

# Ten bytes each, as in the scene file: significand (bit 63 the integer bit), then the
# sign and exponent word.
ODD_VALUES = {
    "quiet NaN with payload": bytes.fromhex("2301efcdab8967c5ff7f"),
    "signalling NaN": bytes.fromhex("0100000000000080ff7f"),
    "negative NaN": bytes.fromhex("000000000000e0ffffff"),
    "minus zero": bytes.fromhex("00000000000000000080"),
    "denormal": bytes.fromhex("01000000000000000000"),
    "negative denormal": bytes.fromhex("ffffffffffffff7f0080"),
    "pseudo-denormal": bytes.fromhex("00000000000000800000"),
    "unnormal": bytes.fromhex("000000000000004f0140"),
    "infinity": bytes.fromhex("0000000000000080ff7f"),
    "largest": bytes.fromhex("ffffffffffffffff fe7f".replace(" ", "")),
}
X_OFFSET, EXISTS_OFFSET = 112, 3712


def record_with_odd_values():
    """The square scene with the odd values in the absent slots 5..60 (x, y, z, u(x), ...)
    and odd gap bytes."""
    record = bytearray(k2.Scene.square().to_bytes())
    record[110:112] = b"\x5a\xa5"
    record[3772:3776] = b"\x01\x02\x03\x04"
    values = list(ODD_VALUES.values())
    for array in range(6):
        for slot in range(5, 61):
            at = X_OFFSET + 600 * array + 10 * (slot - 1)
            record[at:at + 10] = values[(slot + array) % len(values)]
    return bytes(record)


def ten_bytes(array):
    """The 80-bit values of a long double array as their ten bytes each."""
    return [v.tobytes()[:10] for v in np.asarray(array, dtype=np.longdouble).ravel()]


def test_odd_values_survive_numpy_both_ways():
    record = record_with_odd_values()
    scene = k2.Scene.from_bytes(record)
    positions, velocities, present = (scene.positions.copy(), scene.velocities.copy(),
                                      scene.present.copy())
    assert positions.dtype == np.longdouble and present.dtype == np.uint8
    assert ten_bytes(positions[4:, 0]) == [record[X_OFFSET + 10 * s:X_OFFSET + 10 * s + 10]
                                          for s in range(4, 60)]

    other = k2.Scene.from_bytes(record)
    other.positions[:] = 0
    other.velocities[:] = 0
    other.positions[:] = positions
    other.velocities[:] = velocities
    other.present[:] = present
    assert other.to_bytes() == record
    assert ten_bytes(scene.frame()[:, :3]) == ten_bytes(positions)


def test_odd_values_survive_attributes_and_a_run(tmp_path, kes2):
    record = record_with_odd_values()
    scene = k2.Scene.from_bytes(record)
    for odd in ["minus zero", "denormal", "signalling NaN", "quiet NaN with payload"]:
        value = np.frombuffer(ODD_VALUES[odd] + bytes(6), dtype=np.longdouble)[0]
        scene.set_parameter("A2", value)
        assert scene.parameter("A2").tobytes()[:10] == ODD_VALUES[odd]
        copied = k2.Scene()
        copied.A2 = scene.A2
        assert copied.A2.tobytes()[:10] == ODD_VALUES[odd]

    # A2 acts from taons 31..60 only, which are all absent: the odd values stay still
    # through a run, while the four taons move as kes2 moves them.
    source = tmp_path / "odd.kes2"
    scene.save(str(source))
    kes2("run", source, "--steps", 50, "--quiet", "--out", tmp_path / "k.kes2")
    scene.run(50)
    after = scene.to_bytes()
    assert after == (tmp_path / "k.kes2").read_bytes()
    assert after[:X_OFFSET] != record[:X_OFFSET]  # A2 changed
    assert after[X_OFFSET:X_OFFSET + 40] != record[X_OFFSET:X_OFFSET + 40]  # taons 1..4 moved
    for array in range(6):
        start = X_OFFSET + 600 * array
        assert after[start + 40:start + 600] == record[start + 40:start + 600]


def test_arrays_are_views_that_keep_the_scene_alive():
    scene = k2.Scene.square()
    positions = scene.positions
    assert positions.base is not None and positions.flags.writeable
    positions[k2.row_of(2), 1] = np.longdouble("0.5")
    assert scene.frame()[1, 1] == np.longdouble("0.5")
    del scene
    assert positions[1, 1] == np.longdouble("0.5")  # still the scene's memory, not freed


def test_taon_numbers_run_from_1_to_60():
    scene = k2.Scene()
    scene.set_taon(60, position=("1", 2, np.longdouble(3)), velocity=[0.5, 0, 0], present=True)
    assert scene.present_taons().tolist() == [60]
    assert scene.positions[59].tolist() == [1, 2, 3] and scene.present[59] == 1
    assert k2.row_of(1) == 0 and k2.row_of(60) == 59 and k2.taon_of(59) == 60
    for wrong in (0, 61, -1):
        with pytest.raises(IndexError, match="taon numbers run from 1 to 60"):
            scene.set_taon(wrong, present=True)
        with pytest.raises(IndexError):
            k2.row_of(wrong)
    with pytest.raises(IndexError):
        k2.taon_of(60)


def test_values_by_name_read_decimal_text_as_kes2_does(tmp_path, kes2):
    square = tmp_path / "sq.kes2"
    kes2("figure", "square", "--dt", "0.0003", "--out", square)
    scene = k2.Scene.square(dt="0.0003")
    assert scene.to_bytes() == square.read_bytes()
    assert scene.dt != np.longdouble(0.0003)  # a float would not have been the same value

    scene.set_parameter("A1", "2.5E-7")
    assert scene.A1 == np.longdouble("2.5e-7")
    assert list(scene.parameters()) == ["dt", "A1", "B1", "C1", "D1", "F1",
                                        "A2", "B2", "C2", "D2", "F2"]
    with pytest.raises(ValueError, match="unknown parameter 'a1': the names are dt, A1"):
        scene.set_parameter("a1", 1)
    with pytest.raises(ValueError, match="'0,5' is not a valid floating point value"):
        scene.dt = "0,5"
    with pytest.raises(TypeError, match="dt takes a number"):
        scene.dt = [1]


def test_copies_and_pickles_are_the_same_scene():
    scene = random_scene(20, 10)
    scene.run(25)
    for twin in (scene.copy(), copy.deepcopy(scene), pickle.loads(pickle.dumps(scene))):
        assert twin.to_bytes() == scene.to_bytes() and twin.step_number == 25
        twin.run(10)
        assert twin.to_bytes() != scene.to_bytes()
    settings = k2.Settings(formula="PES", split=10, t2_off=True)
    assert pickle.loads(pickle.dumps(settings)) == settings


def test_json_and_bytes_round_trip_with_gaps(tmp_path, kes2):
    record = bytearray(record_with_odd_values())
    record[EXISTS_OFFSET + 6] = 2  # a presence byte of 2 stays 2
    record = bytes(record)
    scene = k2.Scene.from_bytes(record)
    source = tmp_path / "odd.kes2"
    source.write_bytes(record)
    exported = kes2("export", source).stdout
    assert scene.to_json() == exported
    assert k2.Scene.from_json(exported).to_bytes() == record
    assert k2.Scene.load(str(source)).to_bytes() == record


def test_file_errors_are_the_systems_oserror_with_the_programs_number_and_message(tmp_path):
    short = tmp_path / "short.kes2"
    short.write_bytes(bytes(3775))
    cases = [(tmp_path / "missing.kes2", FileNotFoundError, errno.ENOENT, 2, "File not found"),
             (short, k2.SceneFileError, None, 100, "Read beyond end of file"),
             (tmp_path, PermissionError, errno.EACCES, 5, "File access denied")]
    for path, kind, system_number, number, message in cases:
        with pytest.raises(k2.SceneFileError) as error:
            k2.Scene.load(str(path))
        assert isinstance(error.value, kind)
        assert (error.value.errno, error.value.strerror, error.value.filename) == \
            (system_number, message, str(path))
        assert (error.value.program_errno, error.value.program_message) == (number, message)
        again = pickle.loads(pickle.dumps(error.value))
        assert (type(again), again.program_errno) == (type(error.value), number)
    with pytest.raises(FileNotFoundError) as error:
        k2.Scene().save(str(tmp_path / "no such folder" / "x.kes2"))
    assert (error.value.program_errno, error.value.program_message) == (3, "Invalid filename")
    assert error.value.strerror == f"the folder '{tmp_path / 'no such folder'}' does not exist"
    # A folder that takes no new files: the message says so, not "File not found".
    with pytest.raises(k2.SceneFileError, match="cannot create files in /proc"):
        k2.Scene().save("/proc/version")

    with pytest.raises(k2.SceneJsonError, match="^line 1, column"):
        k2.Scene.from_json("{")
    with pytest.raises(ValueError, match="3776 bytes, not 3775"):
        k2.Scene.from_bytes(bytes(3775))


def test_settings_refuse_what_kes2_run_refuses():
    assert k2.Settings().to_args() == ["--formula", "E", "--split", "30", "--scope", "gravo"]
    with pytest.raises(ValueError, match="formula takes one of 'E', 'PE', 'PES', not 'pes'"):
        k2.Settings(formula="pes")
    with pytest.raises(TypeError, match="split takes one of 30, 15, 10"):
        k2.Settings(split="30")
    with pytest.raises(ValueError, match="split takes one of 30, 15, 10 .*, not 20"):
        k2.Settings().split = 20
    with pytest.raises(TypeError, match="blockade takes True or False, not int"):
        k2.Settings(blockade=1)
    with pytest.raises(ValueError, match="--scope takes one of gravo, tao, not 'taon'"):
        k2.Settings.from_args(["--scope", "taon"])
    with pytest.raises(TypeError, match="settings takes a kestower2.Settings or None, not dict"):
        k2.Scene.square().run(1, {"formula": "PE"})


def test_the_type_stub_names_what_the_module_has():
    import ast
    import pathlib

    stub = ast.parse((pathlib.Path(k2.__file__).parent / "__init__.pyi").read_text())
    declared = {node.name: {item.target.id if isinstance(item, ast.AnnAssign) else item.name
                            for item in node.body
                            if isinstance(item, (ast.FunctionDef, ast.AnnAssign))}
                for node in stub.body if isinstance(node, ast.ClassDef)}
    for cls in (k2.Scene, k2.Settings):
        public = {name for name in dir(cls) if not name.startswith("_")}
        assert declared[cls.__name__] - {"__init__"} == public
    for name in k2.__all__:
        assert getattr(k2, name).__doc__ or name in ("FRAME_COLUMNS", "PARAMETER_NAMES", "TAON_COUNT")
