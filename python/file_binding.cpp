// Files and text the Python side writes and reads as kes2 does: a file replaced whole or
// not at all (Picture.save, Trajectory.to_csv), and the trajectory CSV of kes2 run
// --trajectory, written and read with every bit kept.

#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "bindings.h"
#include "errors.h"
#include "fp_environment.h"
#include "model/atomic_file_write.h"
#include "model/io_error.h"
#include "model/number_text.h"
#include "model/scene.h"
#include "path_convert.h"

namespace {

void WriteFileWhole(py::object pathArg, const py::bytes& data) {
  const std::string path = PathFrom(pathArg, "path");
  const std::string bytes = data;
  try {
    py::gil_scoped_release unlocked;
    ReplacingFile file(path);
    file.Write(bytes.data(), bytes.size());
    file.Commit();
  } catch (const InOutError& e) {
    RaiseFileWriteError(e, path);
  }
}

using FrameArray = py::array_t<long double, py::array::c_style | py::array::forcecast>;
using WholeArray = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>;

// The rows of kes2 run --trajectory: per frame, one row per present taon among those
// recorded, "step,taon,x,y,z,u(x),u(y),u(z)", numbers with 21 significant digits.
std::string TrajectoryCsv(const WholeArray& steps, const FrameArray& frames,
                          const WholeArray& taons, const py::array_t<std::uint8_t>& present) {
  if (frames.ndim() != 3 || frames.shape(0) != steps.size() || frames.shape(1) != taons.size() ||
      frames.shape(2) != 6 || present.size() != Scene::TaonCount)
    throw py::value_error("the trajectory's arrays do not fit together");
  std::string text = "step,taon,x,y,z,u(x),u(y),u(z)\n";
  for (py::ssize_t f = 0; f < frames.shape(0); ++f) {
    const std::string step = std::to_string(steps.at(f)) + ',';
    for (py::ssize_t r = 0; r < taons.size(); ++r) {
      const std::int64_t k = taons.at(r);
      if (k < 1 || k > Scene::TaonCount || present.at(k - 1) == 0) continue;
      text += step;
      text += std::to_string(k);
      for (int c = 0; c < 6; ++c) {
        text += ',';
        text += FormatFloatExact(frames.at(f, r, c));
      }
      text += '\n';
    }
  }
  return text;
}

// Decimal texts read as kes2 reads them: the nearest 80-bit value of each.
py::array NumbersFromText(const std::vector<std::string>& texts) {
  py::array_t<long double> numbers(static_cast<py::ssize_t>(texts.size()));
  long double* out = numbers.mutable_data();
  EngineFpEnvironment nearest;
  for (const std::string& text : texts) {
    try {
      *out++ = ParseFloat(text, '.');
    } catch (const UserError& e) {
      throw py::value_error("'" + text + "' is not a number: " + e.what());
    }
  }
  return numbers;
}

}  // namespace

void BindFiles(py::module_& m) {
  m.def("_write_file_whole", &WriteFileWhole, py::arg("path"), py::arg("data"),
        "Writes data to path, replacing the file only once it is complete; OSError saying "
        "why it cannot be written.");
  m.def("_trajectory_csv", &TrajectoryCsv, py::arg("steps"), py::arg("frames"), py::arg("taons"),
        py::arg("present"), "The CSV text of kes2 run --trajectory.");
  m.def("_numbers_from_text", &NumbersFromText, py::arg("texts"),
        "np.longdouble array of the nearest 80-bit values of decimal texts.");
}
