#include "engine/helper_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Runs passes of one kind whose pair phase takes `helpers` or `alone` seconds, and
// returns the way chosen for each, 'H' or 'A'.
std::string Choices(HelperChoice& choice, int passes, double helpers, double alone,
                    std::int64_t kind = 1) {
  std::string chosen;
  for (int n = 0; n < passes; ++n) {
    const bool withHelpers = choice.UseHelpers(kind);
    choice.Record(withHelpers, withHelpers ? helpers : alone);
    chosen += withHelpers ? 'H' : 'A';
  }
  return chosen;
}

const std::string Trial = std::string(8, 'H') + std::string(8, 'A');

TEST(HelperChoice, TriesBothWaysThenKeepsTheFasterUntilTheNextTrial) {
  HelperChoice choice;
  EXPECT_EQ(Choices(choice, 16, 1.0, 2.0), Trial);
  EXPECT_EQ(Choices(choice, 240, 1.0, 2.0), std::string(240, 'H'));
  // The machine got busy: the next trial finds working alone faster.
  EXPECT_EQ(Choices(choice, 16, 3.0, 2.0), Trial);
  EXPECT_EQ(Choices(choice, 240, 3.0, 2.0), std::string(240, 'A'));
}

// One pass of a trial: the helpers were asked for but still busy (the pass ran alone,
// taking `alone`), or the pass ran the way it was asked in `seconds`.
struct TrialPass {
  bool helpersBusy = false;
  double seconds = 0;
};
constexpr TrialPass Busy{true, 0};
constexpr TrialPass Took(double seconds) {
  return {false, seconds};
}

struct TrialCase {
  const char* name;
  std::vector<TrialPass> helperTrial;  // the 8 passes that ask for the helpers
  double alone;                        // every pass of the lone trial
  char expected;                       // the way of the steady stretch after the trial
};

class HelperChoiceTrial : public ::testing::TestWithParam<TrialCase> {};

TEST_P(HelperChoiceTrial, CountsEachPassForTheWayItRan) {
  const TrialCase& c = GetParam();
  ASSERT_EQ(c.helperTrial.size(), 8u);
  HelperChoice choice;
  std::string chosen;
  for (int n = 0; n < 16; ++n) {
    const bool asked = choice.UseHelpers(1);
    chosen += asked ? 'H' : 'A';
    if (n < 8) {
      const TrialPass pass = c.helperTrial[n];
      choice.Record(!pass.helpersBusy, pass.helpersBusy ? c.alone : pass.seconds);
    } else {
      choice.Record(false, c.alone);
    }
  }
  EXPECT_EQ(chosen, Trial);
  EXPECT_EQ(Choices(choice, 3, 1.0, 1.0), std::string(3, c.expected));
}

const TrialCase TrialCases[] = {
    // A slow first pass (helpers starting) and one preempted pass do not decide.
    {"OneSlowPassDoesNotDecide",
     {Took(50), Took(1), Took(1), Took(40), Took(1), Took(1), Took(1), Took(1)},
     2.0,
     'H'},
    // Helpers preempted in three passes of seven: quick in most passes, slower on the whole.
    {"PreemptionsCostMoreThanTheQuickPassesSave",
     {Took(1), Took(1), Took(1), Took(5), Took(1), Took(5), Took(1), Took(5)},
     2.0,
     'A'},
    {"HelpersSlower",
     {Took(3), Took(3), Took(3), Took(3), Took(3), Took(3), Took(3), Took(3)},
     2.0,
     'A'},
    // Busy helpers made most passes run alone; the few that had them were slow. Before, the
    // lone passes filled the lone slots and the stale helper slots (zero) won.
    {"HelpersWantedButBusy", {Took(1), Busy, Busy, Took(3), Busy, Busy, Took(3), Busy}, 2.0, 'A'},
    {"HelpersBusyForTheWholeTrial", {Busy, Busy, Busy, Busy, Busy, Busy, Busy, Busy}, 2.0, 'A'},
    // The passes that did have the helpers decide, however few.
    {"BusyPassesDropped", {Busy, Busy, Busy, Busy, Busy, Took(1), Took(1), Busy}, 2.0, 'H'},
};

INSTANTIATE_TEST_SUITE_P(Sequences, HelperChoiceTrial, ::testing::ValuesIn(TrialCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Stale times of the last cycle do not count in the next: a trial whose helper passes all
// found the helpers busy chooses alone even though the helpers won the trial before.
TEST(HelperChoice, ATrialForgetsTheLastCycle) {
  HelperChoice choice;
  Choices(choice, 16 + 240, 1.0, 2.0);
  std::string chosen;
  for (int n = 0; n < 16; ++n) {
    const bool asked = choice.UseHelpers(1);
    chosen += asked ? 'H' : 'A';
    choice.Record(false, 2.0);  // the helpers are never free
  }
  EXPECT_EQ(chosen, Trial);
  EXPECT_EQ(Choices(choice, 3, 1.0, 2.0), "AAA");
}

// Short passes on a busy machine: the helpers are quick in most passes, but every tenth
// pass one of them is preempted and holds the pass up for milliseconds. A trial of a few
// passes sees only the quick ones; a trial long enough to meet the preemptions chooses
// to work alone.
TEST(HelperChoice, ATrialOfShortPassesLastsLongEnoughToMeetThePreemptions) {
  HelperChoice choice;
  std::string steady;
  for (int n = 0; n < 2000; ++n) {
    const bool withHelpers = choice.UseHelpers(1);
    const double helpers = n % 10 == 9 ? 6e-3 : 0.2e-3;  // a mean of 0.78 ms
    choice.Record(withHelpers, withHelpers ? helpers : 0.5e-3);
    if (n >= 1000) steady += withHelpers ? 'H' : 'A';
  }
  // The trials come back now and then; between them the passes run alone.
  EXPECT_GT(std::count(steady.begin(), steady.end(), 'A'), 900);
}

// A helper that rested while the passes ran alone is favoured for a while once woken (it
// has run little), then preempted like any thread: quick through the trial, slow after.
// The stretch watches the helpers and goes on alone once they lose to the lone trial.
TEST(HelperChoice, AStretchGoesOnAloneWhenTheHelpersTurnSlowerThanTheLoneTrial) {
  HelperChoice choice;
  double credit = 0.03;  // seconds the helper is favoured for, earned while it rests
  int alone = 0;
  const int passes = 6000;
  for (int n = 0; n < passes; ++n) {
    const bool withHelpers = choice.UseHelpers(1);
    double seconds = 0.5e-3;
    if (withHelpers) {
      seconds = credit > 0 ? 0.2e-3 : 1e-3;
      credit -= seconds;
    } else {
      credit = std::min(0.03, credit + seconds);
      ++alone;
    }
    choice.Record(withHelpers, seconds);
  }
  EXPECT_GT(alone, passes * 7 / 10);
}

// A lasting load: each stretch that ended alone makes the next lone one twice as long, up
// to eight times; a stretch the helpers win starts the count again.
TEST(HelperChoice, WhileTheHelpersKeepLosingTheTrialsComeLessOften) {
  HelperChoice choice;
  for (int stretch : {240, 480, 960, 1920, 1920}) {
    EXPECT_EQ(Choices(choice, 16, 3.0, 2.0), Trial);
    EXPECT_EQ(Choices(choice, stretch, 3.0, 2.0), std::string(stretch, 'A')) << stretch;
  }
  // The load is gone: the helpers win and keep the usual stretch.
  EXPECT_EQ(Choices(choice, 16 + 240, 1.0, 2.0), Trial + std::string(240, 'H'));
  // Busy again: the lone stretch starts from the usual length.
  EXPECT_EQ(Choices(choice, 16 + 240 + 16, 3.0, 2.0), Trial + std::string(240, 'A') + Trial);
}

TEST(HelperChoice, ANewKindOfPassStartsANewTrial) {
  HelperChoice choice;
  Choices(choice, 20, 3.0, 2.0);
  EXPECT_EQ(Choices(choice, 16, 1.0, 2.0, /*kind=*/2), Trial);
  EXPECT_EQ(Choices(choice, 5, 1.0, 2.0, 2), "HHHHH");
}

}  // namespace
