#include "engine/helper_choice.h"

#include <gtest/gtest.h>

#include <string>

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

// A slow first pass (helpers starting) and one preempted pass do not decide the trial.
TEST(HelperChoice, OneSlowPassDoesNotDecide) {
  HelperChoice choice;
  const double helperTimes[8] = {50.0, 1.0, 1.0, 40.0, 1.0, 1.0, 1.0, 1.0};
  std::string chosen;
  for (int n = 0; n < 16; ++n) {
    const bool withHelpers = choice.UseHelpers(1);
    choice.Record(withHelpers, withHelpers ? helperTimes[n] : 2.0);
    chosen += withHelpers ? 'H' : 'A';
  }
  EXPECT_EQ(chosen, Trial);
  EXPECT_EQ(Choices(choice, 3, 1.0, 2.0), "HHH");
}

TEST(HelperChoice, ANewKindOfPassStartsANewTrial) {
  HelperChoice choice;
  Choices(choice, 20, 3.0, 2.0);
  EXPECT_EQ(Choices(choice, 16, 1.0, 2.0, /*kind=*/2), Trial);
  EXPECT_EQ(Choices(choice, 5, 1.0, 2.0, 2), "HHHHH");
}

}  // namespace
