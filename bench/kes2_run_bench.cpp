// `kes2 run` of 10,000 passes of the sixty-taon scene under the default settings, through
// the real kes2 program: reading, the passes, the progress bar code path and writing.

#include <benchmark/benchmark.h>

#include "bench/bench_scenes.h"
#include "model/scene_file.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

void Kes2Run10000(benchmark::State& state) {
  TempDir dir;
  Scene scene = SixtyTaonScene();
  WriteSceneFile(scene, scene, dir.File("sixty.kes2"));
  for (auto _ : state) {
    const CommandResult result =
        RunCommand(KES2_PATH, {"run", dir.File("sixty.kes2"), "--steps", "10000", "--quiet",
                               "--out", dir.File("after.kes2")});
    if (result.status != 0) {
      state.SkipWithError(("kes2 run failed: " + result.err).c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(Kes2Run10000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
