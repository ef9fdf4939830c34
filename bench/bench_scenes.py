"""The scene the Python benchmarks run, as bench_scenes.h gives the C++ ones theirs."""

import numpy as np

import kestower2 as k2


def sixty_taon_scene(speed, seed=2026):
    """60 taons over all slots in a ball of radius 3, at least 0.3 apart, velocities up to
    speed in each component, parameters from 0.5 to 3: runs thousands of passes without a
    fault."""
    rng = np.random.default_rng(seed)
    scene = k2.Scene()
    scene.dt = "0.001"
    for name in ("A1", "B1", "C1", "D1", "F1", "A2", "B2", "C2", "D2", "F2"):
        scene.set_parameter(name, float(rng.uniform(0.5, 3)))
    placed = []
    for k in range(1, 61):
        while True:
            p = rng.uniform(-3, 3, 3)
            if np.linalg.norm(p) <= 3 and all(np.linalg.norm(p - q) >= 0.3 for q in placed):
                break
        placed.append(p)
        scene.set_taon(k, position=p, velocity=rng.uniform(-speed, speed, 3), present=True)
    return scene
