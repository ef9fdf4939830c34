#pragma once
// The four distance calculators on the taon editor's left side, one under the other, with
// their headings and lines of asterisks. The builder only lays them out; the editor
// connects the buttons.

#include <array>

class QLineEdit;
class QPushButton;
class QWidget;

struct DistanceCalculator {
  QLineEdit* First = nullptr;   // EditCal<n>First: number of the first taon
  QLineEdit* Second = nullptr;  // EditCal<n>Second: number of the second taon
  QLineEdit* Result = nullptr;  // EditResult<n>: the distance
  QPushButton* Calculate = nullptr;
  QPushButton* Reset = nullptr;
};

inline constexpr int CalculatorCount = 4;

// Calculators 1..4 in the editor's client area, below y = 40.
std::array<DistanceCalculator, CalculatorCount> BuildDistanceCalculators(QWidget* dialog);
