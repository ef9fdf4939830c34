// Scene.movie: the frames of a recorded Trajectory as a movie, drawn and encoded as kes2
// movie draws and encodes a run, without a display.

#include <string>

#include "bindings.h"
#include "errors.h"
#include "model/atomic_file_write.h"
#include "model/io_error.h"
#include "offscreen_drawing.h"
#include "path_convert.h"
#include "render/movie_frames.h"
#include "render/picture_limits.h"
#include "run_progress.h"
#include "scene_access.h"
#include "scene_box.h"
#include "signal_check.h"
#include "video/movie_encoder.h"

namespace {

// The movie is encoded in memory and written whole: a movie that cannot be made, or one
// stopped by Ctrl-C, leaves no file, and an existing one is replaced only by a complete
// movie. Drawing and encoding go on without the interpreter lock.
int Movie(SceneBox& box, py::object pathArg, py::object trajectory, int framesPerSecond,
          bool trails, int width, int height, py::object teta, py::object psi, py::object phi,
          py::object scale, py::object panX, py::object panY, bool numbers, py::object settings,
          py::object progressArg) {
  const std::string path = PathFrom(pathArg, "path");
  const std::optional<MovieFormat> format = MovieFormatForName(path);
  if (!format)
    throw py::value_error("path names a .mp4 (H.264) or .webm (VP9) movie, not " +
                          std::string(py::str(PathText(path))));
  if (framesPerSecond < 1 || framesPerSecond > MaxFramesPerSecond)
    throw py::value_error("fps takes a whole number from 1 to " +
                          std::to_string(MaxFramesPerSecond));
  const PictureSettings p = PictureSettingsFrom(width, height, teta, psi, phi, scale, panX, panY,
                                                numbers, settings, MaxMovieSide);
  Scene scene;
  {
    SceneInUse use(box);
    scene = box.scene;  // the frames are laid onto a copy: the user's scene stays
  }
  const TrajectoryFrames frames(trajectory, "trajectory", scene);
  if (frames.Count() == 0) throw py::value_error("the trajectory has no frames");
  RunProgress progress(progressArg, std::int64_t(frames.Count()), "frames");
  EnsureGuiApplication();
  SignalCheck signals;
  try {
    py::gil_scoped_release unlocked;
    ReplacingFile file(path);  // a name that cannot be written is known before any drawing
    MovieEncoder encoder(
        MovieShape{*format, EvenSide(p.width), EvenSide(p.height), framesPerSecond});
    SetFramePositions(scene, frames, 0);
    MovieFrames movie(p, trails, scene);
    for (std::size_t f = 0; f < frames.Count(); ++f) {
      signals.Poll();
      SetFramePositions(scene, frames, f);
      if (f > 0) movie.AfterPass(scene);
      const QImage& frame = movie.Draw(scene);
      encoder.AddFrame(frame.constBits(), static_cast<int>(frame.bytesPerLine()));
      progress.Passed(std::int64_t(f) + 1);
    }
    const std::vector<std::uint8_t>& bytes = encoder.Finish();
    signals.Poll();
    file.Write(bytes.data(), bytes.size());
    file.Commit();
  } catch (const Interrupted&) {
    throw py::error_already_set();
  } catch (const InOutError& e) {
    RaiseFileWriteError(e, path);
  } catch (const MovieError& e) {
    throw std::runtime_error("cannot make the movie: " + std::string(e.what()));
  }
  progress.Finish();
  return static_cast<int>(frames.Count());
}

}  // namespace

void BindMovies(py::class_<SceneBox>& scene) {
  scene.def("movie", &Movie, py::arg("path"), py::arg("trajectory"), py::kw_only(),
            py::arg("fps") = DefaultFramesPerSecond, py::arg("trails") = false,
            py::arg("width") = DefaultPictureWidth, py::arg("height") = DefaultPictureHeight,
            py::arg("teta") = 0, py::arg("psi") = 0, py::arg("phi") = 0, py::arg("scale") = 120,
            py::arg("pan_x") = 0, py::arg("pan_y") = 0, py::arg("numbers") = false,
            py::arg("settings") = py::none(), py::arg("progress") = false,
            R"(Writes the frames of trajectory, a Trajectory from record(), as a movie: H.264 in
MP4 for a path ending in .mp4, VP9 in WebM for .webm, fps frames per second. Each frame
is the scene area drawn as render() draws the scene with that frame's positions (the
scene gives everything else: which taons, their colours); trails draws each taon's path
through the frames before it under the marks. The view options are those of render().
The same frames as kes2 movie (a trajectory recorded with every=K over N passes from step
0, and kes2 movie --steps N --every K) give the same movie; kes2 movie's trails follow
every pass, these every recorded frame. The file is written whole or not at all; returns
the number of frames. Raises ValueError for a path without .mp4 or .webm, OSError when
the file cannot be written. The interpreter lock is released while drawing and encoding;
in the main thread, Ctrl-C stops between two frames with KeyboardInterrupt and leaves
the file as it was. progress as for run(). The path is a str, bytes or os.PathLike.)");
}
