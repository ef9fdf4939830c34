"""Draws a kes2 trajectory as x against z per taon: plot-trajectory.py four.csv four.png"""

import csv
import sys

import matplotlib

matplotlib.use("Agg")  # no display needed
import matplotlib.pyplot as plt

source, picture = sys.argv[1], sys.argv[2]
paths: dict[int, tuple[list[float], list[float]]] = {}
with open(source, newline="") as rows:
    for row in csv.DictReader(rows):
        x, z = paths.setdefault(int(row["taon"]), ([], []))
        x.append(float(row["x"]))
        z.append(float(row["z"]))

figure, axes = plt.subplots(figsize=(6.4, 4.2), dpi=100)
for taon, (x, z) in sorted(paths.items()):
    axes.plot(x, z, linewidth=1, label=f"taon {taon}")
axes.set_xlabel("x")
axes.set_ylabel("z")
axes.set_aspect("equal", adjustable="datalim")
axes.legend(loc="center left", bbox_to_anchor=(1.02, 0.5))
figure.tight_layout()
figure.savefig(picture)
