// kestower2.Scene: a scene with its files, its JSON, its values and its arrays as views.

#include <cstring>
#include <limits>
#include <string>

#include "bindings.h"
#include "errors.h"
#include "figures/build_figure.h"
#include "float80_convert.h"
#include "fp_environment.h"
#include "model/scene_file.h"
#include "path_convert.h"
#include "scene_access.h"
#include "scene_box.h"
#include "scene_json/scene_json.h"
#include "whole_number_convert.h"

namespace {

// Added to index errors so that the message states how 1-based taons map to 0-based rows.
constexpr const char* TaonMapping = "row i of the arrays is taon i + 1";

}  // namespace

// exchange sets running and returns its old value, so only one claimant sees false; a claimant
// that finds the box taken compares the stored thread id to tell a re-entry from a callback or
// signal handler in the running thread from use by another thread.
SceneInUse::SceneInUse(SceneBox& box) : box_(box) {
  const unsigned long thread = PyThread_get_thread_ident();
  if (box_.running.exchange(true)) {
    if (box_.user.load() == thread)
      throw std::runtime_error(
          "the scene is in use by a run in this same thread (a signal handler or callback "
          "cannot use it until the run returns)");
    throw std::runtime_error("the scene is in use by a run in another thread");
  }
  // Stored only after the exchange is won, for the messages above.
  box_.user = thread;
}

// The full int32 range lets any int32 value reach CheckedTaon and get its taon IndexError, e.g. 0
// or 61; only values beyond int32 fail in the conversion.
int TaonFrom(py::handle k) {
  return CheckedTaon(static_cast<int>(WholeNumberFrom(k, "taon", INT32_MIN, INT32_MAX)));
}

// Valid taons are 1 to TaonCount inclusive.
int CheckedTaon(int k) {
  if (k < 1 || k > Scene::TaonCount)
    throw py::index_error("taon numbers run from 1 to " + std::to_string(Scene::TaonCount) +
                          ", not " + std::to_string(k) + " (" + TaonMapping + ")");
  return k;
}

namespace {

// The path is converted before the box is made, so a non-path raises TypeError; read failures
// become SceneFileError carrying the path.
SceneBox LoadScene(py::object pathArg) {
  const std::string path = PathFrom(pathArg, "path");
  SceneBox box;
  try {
    LoadSceneFile(box.scene, path);
  } catch (const InOutError& e) {
    RaiseSceneFileError(e, path);
  }
  return box;
}

// Claiming the scene for the copy makes copy raise while a run has the scene, instead of catching
// it between two passes.
SceneBox CopyScene(SceneBox& box) {
  SceneInUse use(box);
  return SceneBox(box);
}

// Builds the square figure, then sets dt: None gives SquareSceneTimeStep, and any other value goes
// through LongDoubleFrom under the name dt.
SceneBox SquareScene(const py::object& dt) {
  SceneBox box;
  BuildSquareScene(box.scene, box.scene);
  box.scene.dt = dt.is_none() ? SquareSceneTimeStep : LongDoubleFrom(dt, "dt");
  return box;
}

// The record is placed in the scene's buffer and unpacked into its arrays; the JSON and bytes
// constructors both take this path.
SceneBox SceneFromRecord(const TSceneRecord& record) {
  SceneBox box;
  box.scene.SceneBuffer = record;
  UnpackSceneRecord(box.scene);
  return box;
}

// The floating-point environment covers both the parse and the unpack, since both run inside its
// scope.
SceneBox SceneFromJson(const std::string& text) {
  try {
    EngineFpEnvironment nearest;  // its numbers read as the nearest 80-bit values
    return SceneFromRecord(SceneRecordFromJson(text));
  } catch (const SceneJsonError& e) {
    RaiseSceneJsonError(e.what());
  }
}

// Any buffer of bytes: bytes, bytearray, memoryview, a uint8 array.
SceneBox SceneFromBytes(py::object data) {
  // str and anything without the buffer protocol raise TypeError naming the argument's type.
  if (py::isinstance<py::str>(data) || !PyObject_CheckBuffer(data.ptr()))
    throw py::type_error("from_bytes takes bytes (or bytearray, memoryview, a uint8 array), not " +
                         std::string(py::str(py::type::handle_of(data).attr("__name__"))));
  // A cast to 'B' flattens the buffer to its bytes in order, e.g. a uint8 array of any shape, and
  // tobytes copies them.
  const std::string bytes = py::bytes(
      py::module_::import("builtins").attr("memoryview")(data).attr("cast")("B").attr("tobytes")());
  // Only exactly SceneRecordSize bytes are accepted; shorter or longer data raises ValueError
  // giving both sizes.
  if (bytes.size() != SceneRecordSize)
    throw py::value_error("a scene record is " + std::to_string(SceneRecordSize) + " bytes, not " +
                          std::to_string(bytes.size()));
  // The bytes are copied into a local record, so the alignment of the string's storage does not
  // matter.
  TSceneRecord record;
  std::memcpy(&record, bytes.data(), SceneRecordSize);
  return SceneFromRecord(record);
}

// The path is converted before the claim; the claim then keeps any run from changing the scene
// while the file is written.
void SaveScene(SceneBox& box, py::object pathArg) {
  const std::string path = PathFrom(pathArg, "path");
  SceneInUse use(box);
  try {
    WriteSceneFile(box.scene, box.scene, path);
  } catch (const InOutError& e) {
    RaiseSceneFileError(e, path, true);
  }
}

py::bytes SceneBytes(SceneBox& box) {
  SceneInUse use(box);
  // Packing refreshes SceneBuffer from the current arrays; without it, the bytes would be those of
  // the last load or pack.
  PackSceneRecord(box.scene, box.scene);
  return py::bytes(reinterpret_cast<const char*>(&box.scene.SceneBuffer), SceneRecordSize);
}

// Packs first for the same reason as SceneBytes, so the JSON follows edits made through the
// arrays.
std::string SceneJson(SceneBox& box) {
  SceneInUse use(box);
  PackSceneRecord(box.scene, box.scene);
  return SceneRecordToJson(box.scene.SceneBuffer);
}

// Gives a reference into the scene, used for both reading and writing; an unknown name raises
// ValueError listing every StoredScalarNames entry, comma-separated.
long double& NamedValue(SceneBox& box, const std::string& name) {
  long double* value = StoredScalar(box.scene, name);
  if (value != nullptr) return *value;
  std::string names;
  for (const char* known : StoredScalarNames)
    names += (names.empty() ? "" : ", ") + std::string(known);
  throw py::value_error("unknown parameter '" + name + "': the names are " + names);
}

// The name and the value are checked before the claim, so a bad value leaves the scene unchanged;
// the claim covers only the store.
void SetNamedValue(SceneBox& box, const std::string& name, py::object value) {
  long double& target = NamedValue(box, name);
  const long double newValue = LongDoubleFrom(value, name.c_str());
  SceneInUse use(box);
  target = newValue;
}

// Keys follow StoredScalarNames' order, which the dict keeps.
py::dict NamedValues(SceneBox& box) {
  py::dict values;
  for (const char* name : StoredScalarNames) values[name] = ToLongDouble(NamedValue(box, name));
  return values;
}

// self is the array's base, so the scene object stays alive while any view of it exists; a layout
// without a single stride raises RuntimeError.
py::array MatrixView(py::object self, std::optional<SlotMatrix> matrix) {
  if (!matrix) throw std::runtime_error("this build's scene layout gives no array view");
  // The strides come from the real layout, so writes through the view land in the scene's own
  // arrays.
  return py::array(py::dtype::of<long double>(), {Scene::TaonCount, 3},
                   {matrix->rowStride, matrix->columnStride}, matrix->first, self);
}

py::array PositionsView(py::object self) {
  return MatrixView(self, PositionMatrix(self.cast<SceneBox&>().scene));
}

py::array VelocitiesView(py::object self) {
  return MatrixView(self, VelocityMatrix(self.cast<SceneBox&>().scene));
}

// The 60 presence bytes lie one after another from slot 1, so the stride is one byte; self keeps
// them alive.
py::array PresenceView(py::object self) {
  return py::array_t<std::uint8_t>({Scene::TaonCount}, {1},
                                   PresenceBytes(self.cast<SceneBox&>().scene), self);
}

// Refused while a run has the scene, as a copy is: a state no pass produced otherwise.
py::array Frame(SceneBox& box) {
  // Unlike the views, this makes a fresh (60, 6) array: row k - 1 holds taon k's six values in
  // ReadTaonState's order.
  SceneInUse use(box);
  py::array_t<long double> frame({Scene::TaonCount, 6});
  long double* out = frame.mutable_data();
  for (int k = 1; k <= Scene::TaonCount; ++k) ReadTaonState(box.scene, k, out + 6 * (k - 1));
  return frame;
}

// Only slots that Present reports are listed, in increasing taon number.
py::array PresentTaons(const SceneBox& box) {
  std::vector<std::int64_t> taons;
  for (int k = 1; k <= Scene::TaonCount; ++k)
    if (box.scene.Present(k)) taons.push_back(k);
  return py::array_t<std::int64_t>(static_cast<py::ssize_t>(taons.size()), taons.data());
}

void SetTaon(SceneBox& box, py::object taon, py::object position, py::object velocity,
             py::object present) {
  // Every argument is converted before the claim, so a bad one raises with the taon unchanged; a
  // None argument leaves its part as it is.
  const int k = TaonFrom(taon);
  long double xyz[3], uxyz[3];
  if (!position.is_none()) ThreeLongDoublesFrom(position, "position", xyz);
  if (!velocity.is_none()) ThreeLongDoublesFrom(velocity, "velocity", uxyz);
  const bool isPresent = !present.is_none() && SwitchFrom(present, "present");
  SceneInUse use(box);
  if (!position.is_none()) WriteTaonPosition(box.scene, k, xyz);
  if (!velocity.is_none()) WriteTaonVelocity(box.scene, k, uxyz);
  // Presence is stored as 1 or 0, whatever truthy value was given.
  if (!present.is_none()) box.scene.Exists[k] = isPresent ? 1 : 0;
  // Brings slot k's next-step and drawing copies in line with what was just written, so a later
  // run or drawing starts from it.
  AlignCopies(box.scene, box.scene, k);
}

std::string Repr(const SceneBox& box) {
  int present = 0;
  for (int k = 1; k <= Scene::TaonCount; ++k) present += box.scene.Present(k) ? 1 : 0;
  return "<kestower2.Scene: " + std::to_string(present) + " taons present, step " +
         std::to_string(box.scene.StepNumber) + ", dt " +
         std::string(py::str(ToLongDouble(box.scene.dt))) + ">";
}

// Each name gets a property whose getter and setter capture its key as a string; the doc text is
// built per name, with its own wording for dt.
void BindScalars(py::class_<SceneBox>& scene) {
  for (const char* name : StoredScalarNames) {
    const std::string key = name;
    const std::string doc =
        key == "dt" ? "The time step, np.longdouble." : "Law parameter " + key + ", np.longdouble.";
    scene.def_property(
        name, [key](SceneBox& box) { return ToLongDouble(NamedValue(box, key)); },
        [key](SceneBox& box, py::object value) { SetNamedValue(box, key, value); },
        (doc + " Set from np.longdouble (every bit kept), float, int or decimal text such as "
               "'0.001' (read as kes2 reads --dt).")
            .c_str());
  }
}

}  // namespace

void BindScene(py::module_& m) {
  m.attr("TAON_COUNT") = Scene::TaonCount;
  // Goes through TaonFrom, so row_of raises the same IndexError as any other taon argument, e.g.
  // row_of(1) is 0 and row_of(61) raises.
  m.def(
      "row_of", [](py::object k) { return TaonFrom(k) - 1; }, py::arg("taon"),
      "The array row of taon k (1..60): k - 1. IndexError for any other number.");

  py::class_<SceneBox> scene(
      m, "Scene", R"(A scene: 60 taon slots, dt and the ten law parameters, as in a scene file.

Scene() is the empty scene (everything zero). Scene.load(), Scene.square(),
Scene.from_json() and Scene.from_bytes() make the others.

Taon numbers run from 1 to 60; in every array, row i is taon i + 1 (row_of(k) gives
k - 1). positions, velocities and present are views of the scene's memory: writing
them changes the scene. A run starts from the positions and velocities as they are
then, like a run of the scene file saved at that moment.)");
  scene.def(py::init<>(), "The empty scene: no taons, dt and every parameter 0.")
      .def_static("load", &LoadScene, py::arg("path"),
                  "Reads a scene file (*.kes2); path is a str, bytes or os.PathLike. Raises "
                  "SceneFileError, an OSError whose errno is the system's (None for a short "
                  "file) and whose class matches it (FileNotFoundError, PermissionError...); "
                  "program_errno and program_message are the program's own, e.g. 100 "
                  "\"Read beyond end of file\".")
      .def_static("square", &SquareScene, py::arg("dt") = py::none(),
                  "The built-in square scene: four taons at rest (what kes2 figure square "
                  "writes). dt defaults to 0.001.")
      .def_static("from_json", &SceneFromJson, py::arg("text"),
                  "A scene from the JSON of kes2 export. Raises SceneJsonError (a ValueError) "
                  "naming the place of the first error.")
      .def_static("from_bytes", &SceneFromBytes, py::arg("data"),
                  "A scene from the 3776 bytes of a scene file (bytes, bytearray, memoryview or a "
                  "uint8 array).")
      .def("save", &SaveScene, py::arg("path"),
           "Writes the scene file, replacing the file only once it is complete. Raises "
           "SceneFileError (see load), whose message says why the file cannot be written.")
      .def("to_json", &SceneJson, "The scene as the JSON of kes2 export, exact to the bit.")
      .def("to_bytes", &SceneBytes,
           "The 3776 bytes of the scene file (the gap bytes as the last file read held them).")
      .def("copy", &CopyScene,
           "An independent copy. RuntimeError while a run has the scene (a copy then would "
           "mix two passes).")
      .def("__copy__", &CopyScene)
      .def("__deepcopy__", [](SceneBox& box, py::object) { return CopyScene(box); })
      .def_property(
          "step_number", [](const SceneBox& box) { return box.scene.StepNumber; },
          [](SceneBox& box, py::object stepArg) {
            // Checked before the claim; 2147483647 is the largest int32, so the cast below cannot
            // overflow.
            const auto step = WholeNumberFrom(stepArg, "step_number", 0, 2147483647);
            SceneInUse use(box);
            box.scene.StepNumber = static_cast<std::int32_t>(step);
          },
          "Passes done since the scene was made or loaded (as kes2 run counts them), "
          "0 to 2147483647.")
      .def(
          "parameter",
          [](SceneBox& box, const std::string& name) {
            // Read without claiming the scene, as the other getters do.
            return ToLongDouble(NamedValue(box, name));
          },
          py::arg("name"), "dt or a law parameter by name ('dt', 'A1', ..., 'F2').")
      .def("set_parameter", &SetNamedValue, py::arg("name"), py::arg("value"),
           "Sets dt or a law parameter by name; ValueError for an unknown name.")
      .def("parameters", &NamedValues,
           "dt and the ten law parameters by name, in the scene file's order.")
      .def_property_readonly("positions", &PositionsView,
                             "View (60, 3) of the positions, np.longdouble, writable: row i "
                             "is taon i + 1, columns x, y, z.")
      .def_property_readonly("velocities", &VelocitiesView,
                             "View (60, 3) of the velocities, np.longdouble, writable: row i "
                             "is taon i + 1, columns ux, uy, uz.")
      .def_property_readonly("present", &PresenceView,
                             "View (60,) of the presence bytes, uint8, writable: 0 an empty "
                             "slot, anything else a taon (kept as read from the file).")
      .def("present_taons", &PresentTaons, "The numbers (1..60) of the present taons.")
      .def("frame", &Frame,
           "A copy of the positions and velocities as one frame (60, 6): row i is taon i + 1, "
           "columns x, y, z, ux, uy, uz.")
      .def("set_taon", &SetTaon, py::arg("taon"), py::kw_only(), py::arg("position") = py::none(),
           py::arg("velocity") = py::none(), py::arg("present") = py::none(),
           "Sets taon k's (1..60) position, velocity and presence, whichever are given.")
      .def("__repr__", &Repr);
  // The scalar properties, runs, pictures and movies are added to the same class after its core
  // methods.
  BindScalars(scene);
  BindRuns(scene);
  BindPictures(scene);
  BindMovies(scene);
}
