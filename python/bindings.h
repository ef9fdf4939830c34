#pragma once
// The parts of the extension kestower2._core, each binding one concept.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "engine/engine_settings.h"

namespace py = pybind11;

void BindSettings(py::module_& m);
void BindFiles(py::module_& m);
void BindScene(py::module_& m);
void BindRuns(py::class_<struct SceneBox>& scene);
void BindPictures(py::class_<struct SceneBox>& scene);
void BindMovies(py::class_<struct SceneBox>& scene);

// settings=None means the defaults of kes2 run.
EngineSettings SettingsOrDefault(const py::object& settings);
