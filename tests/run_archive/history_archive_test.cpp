// The window's history as a run archive: every position of a history with setting changes
// and an edit between passes reads back from the archive, and from a history restored from
// it, as the history gave it, even when the restored history thins its checkpoints.

#include "run_archive/history_archive.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/time_step.h"
#include "tests/support/recorded_passes.h"
#include "tests/support/scene_builders.h"

namespace {

constexpr double PassSeconds = 0.001;

HistoryClock TestClock() {
  auto now = std::make_shared<double>(0);
  return [now] { return *now += PassSeconds; };
}

// A history of 150 passes checkpointed about every ten, with dt changed before pass 40,
// the formula before pass 70, and taon 2 moved before pass 90 (a position no pass made).
struct RecordedHistory {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>(RandomScene(5, 9));
  SceneHistory history{HistoryLimits{std::size_t{64} << 20, 9.5 * PassSeconds}, TestClock()};
  std::vector<Recorded> expected;  // every position as the history gives it

  RecordedHistory() {
    Scene& s = *scene;
    EngineSettings engine;
    history.Start(s, s, engine);
    for (int pass = 1; pass <= 150; ++pass) {
      if (pass == 40) s.dt = 0.0007L;
      if (pass == 70) engine.Formula = Formula::PE;
      if (pass == 90) {
        s.X[2] += 0.01L;
        AlignCopies(s, s, 2);
      }
      history.BeforePass(s, s, engine);
      StepScene(s, s, engine);
      s.StepNumber += 1;
      history.AfterPass(s, s);
    }
    for (std::int64_t p = 0; p <= history.Last(); ++p)
      expected.push_back({history.At(p).state, history.At(p).settings});
  }
};

template <typename Reader>
void ExpectEveryPosition(Reader& reader, const std::vector<Recorded>& expected) {
  for (std::size_t p = 0; p < expected.size(); ++p)
    ASSERT_EQ(Difference(reader.At(std::int64_t(p)), expected[p]), "") << "position " << p;
}

TEST(HistoryArchive, EveryPositionReadsBackFromTheArchiveAndFromAHistoryRestoredFromIt) {
  RecordedHistory recorded;
  ASSERT_EQ(recorded.history.Last(), 151);  // 150 passes and the edit
  RunArchive archive(HistoryArchiveBytes(recorded.history, *recorded.scene));
  EXPECT_TRUE(archive.Closed());
  EXPECT_FALSE(archive.Damage().has_value());
  EXPECT_EQ(archive.Last(), 151);
  EXPECT_EQ(archive.Changes().size(), 3u);
  EXPECT_EQ(archive.Header().startStep, 0);
  ExpectEveryPosition(archive, recorded.expected);

  // A budget of a few checkpoints thins them; the edit's state is never given up.
  for (const std::size_t budget : {std::size_t{64} << 20, std::size_t{60000}}) {
    SceneHistory restored(HistoryLimits{budget, 0.15});
    RestoreHistory(archive, restored);
    EXPECT_EQ(restored.Last(), 151);
    if (budget < 100000) {
      EXPECT_LT(restored.CheckpointCount(), archive.CheckpointOffsets().size());
    }
    ExpectEveryPosition(restored, recorded.expected);
  }
}

TEST(HistoryArchive, ARestoredHistoryGoesOnAsTheOriginalWould) {
  RecordedHistory recorded, original;
  RunArchive archive(HistoryArchiveBytes(recorded.history, *recorded.scene));
  SceneHistory restored;
  RestoreHistory(archive, restored);
  auto scene = std::make_unique<Scene>();
  archive.PutAt(archive.Last(), *scene);
  EngineSettings engine;
  engine.Formula = Formula::PE;
  for (int pass = 1; pass <= 30; ++pass) {
    for (Scene* s : {scene.get(), original.scene.get()}) {
      SceneHistory& history = s == scene.get() ? restored : original.history;
      history.BeforePass(*s, *s, engine);
      StepScene(*s, *s, engine);
      s->StepNumber += 1;
      history.AfterPass(*s, *s);
    }
  }
  ASSERT_EQ(restored.Last(), original.history.Last());
  for (std::int64_t p = 0; p <= restored.Last(); p += 7)
    ASSERT_EQ(Difference(restored.At(p),
                         Recorded{original.history.At(p).state, original.history.At(p).settings}),
              "")
        << "position " << p;
}

}  // namespace
