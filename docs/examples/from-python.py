"""From Python: load a scene, run it recording frames, plot the paths with matplotlib and
render the picture kes2 render draws.

    PYTHONPATH=build/python python3 docs/examples/from-python.py [OUTPUT_FOLDER]

writes four-later.kes2, python-paths.png and python-orbit.png into OUTPUT_FOLDER (the
current folder by default).
"""

import pathlib
import sys

import matplotlib

matplotlib.use("Agg")  # files only, no display needed
import matplotlib.pyplot as plt

import kestower2 as k2

examples = pathlib.Path(__file__).resolve().parent
out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")

# Two pairs of taons circling each other; the same scene as the kes2 examples.
scene = k2.Scene.from_json((examples / "four-taons.json").read_text())
settings = k2.Settings(formula="E")

# 20000 passes, a frame every 10: frames is (frames, 60, 6), np.longdouble, and row i
# of every array is taon i + 1.
trajectory = scene.record(20000, every=10, settings=settings)
print(f"{len(trajectory)} frames, steps {trajectory.steps[0]}..{trajectory.steps[-1]}")
print("taon 4 now at", scene.positions[k2.row_of(4)])
scene.save(str(out / "four-later.kes2"))  # what kes2 run --steps 20000 writes

figure, axes = plt.subplots(figsize=(6.4, 4.2), dpi=100)
for taon in trajectory.present_taons():
    path = trajectory.taon(taon).astype(float)  # matplotlib draws in double precision
    axes.plot(path[:, 0], path[:, 2], label=f"taon {taon}")
axes.set_xlabel("x")
axes.set_ylabel("z")
axes.set_aspect("equal")
axes.legend(loc="center left", bbox_to_anchor=(1, 0.5))
figure.tight_layout()
figure.savefig(out / "python-paths.png")

# The same run drawn as kes2 render --trail 20000 --every 10 draws it.
picture = scene.render(trail=trajectory, settings=settings, width=640, height=400,
                       scale=110, teta="0.35", numbers=True)
picture.save(str(out / "python-orbit.png"))
print("picture", picture.image.shape)
