#pragma once
// The C++ side of a kestower2.Scene: one Scene, and whether a run uses it right now (the
// interpreter lock is released during runs, so another thread could reach the same scene).

#include <pybind11/pybind11.h>

#include <atomic>
#include <utility>

#include "model/scene.h"

struct SceneBox {
  SceneBox() = default;
  SceneBox(const SceneBox& other) : scene(other.scene) {}

  Scene scene;
  std::atomic<bool> running{false};
  std::atomic<unsigned long> user{0};  // the thread whose run or change holds the scene
};

// Held while a run or a change uses box.scene; raises RuntimeError when a run has it:
// one in another thread, or one this thread is in (a signal handler or a callback that
// reaches the scene mid-run).
class SceneInUse {
 public:
  explicit SceneInUse(SceneBox& box);
  ~SceneInUse() {
    box_.user = 0;
    box_.running = false;
  }
  SceneInUse(const SceneInUse&) = delete;
  SceneInUse& operator=(const SceneInUse&) = delete;

 private:
  SceneBox& box_;
};

// A kestower2.Scene: the package's subclass of this extension's class, which adds the methods
// written in Python. Named so in the signatures of the functions that return one.
class PackageSceneObject : public pybind11::object {
 public:
  explicit PackageSceneObject(pybind11::object scene) : pybind11::object(std::move(scene)) {}
};

template <>
struct pybind11::detail::handle_type_name<PackageSceneObject> {
  static constexpr auto name = const_name("kestower2.Scene");
};

// A new kestower2.Scene holding a copy of box's scene: what every function that makes a
// scene returns.
PackageSceneObject PackageScene(const SceneBox& box);

// k when it is a taon number (1..60); IndexError otherwise.
int CheckedTaon(int k);
// The same from Python: int or a numpy integer; TypeError for anything else (1.5, True).
int TaonFrom(pybind11::handle k);
