#pragma once
// The C++ side of a kestower2.Scene: one Scene, and whether a run uses it right now (the
// interpreter lock is released during runs, so another thread could reach the same scene).

#include <atomic>

#include "model/scene.h"

struct SceneBox {
  SceneBox() = default;
  SceneBox(const SceneBox& other) : scene(other.scene) {}

  Scene scene;
  std::atomic<bool> running{false};
};

// Held while a run or a change uses box.scene; raises RuntimeError when a run in another
// thread has it.
class SceneInUse {
 public:
  explicit SceneInUse(SceneBox& box);
  ~SceneInUse() { box_.running = false; }
  SceneInUse(const SceneInUse&) = delete;
  SceneInUse& operator=(const SceneInUse&) = delete;

 private:
  SceneBox& box_;
};

// k when it is a taon number (1..60); IndexError otherwise.
int CheckedTaon(int k);
