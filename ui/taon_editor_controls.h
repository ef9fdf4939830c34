#pragma once
// The controls of the taon editor at their design places, with their captions, colours and
// design texts. The builder only lays them out; the editor connects them.

#include <array>

#include "ui/distance_calculators.h"

class EditorTable;
class ListingModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

inline constexpr int EditorClientWidth = 787;
inline constexpr int EditorClientHeight = 449;

struct EditorControls {
  QLineEdit* EditDT = nullptr;
  // EditA1, EditB1, EditC1, EditD1, EditF1, EditA2, EditB2, EditC2, EditD2, EditF2
  std::array<QLineEdit*, 10> Parameters{};
  QLabel* NumberOfTaon = nullptr;
  // EditX, EditY, EditZ, then EditV (u(x)), EditU (u(y)), EditW (u(z))
  std::array<QLineEdit*, 6> TaonFields{};
  QCheckBox* DaoTrue = nullptr;
  QPushButton* Submit = nullptr;
  QPushButton* Saveas = nullptr;
  EditorTable* DaonsTable = nullptr;
  QLineEdit* EditFileName = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  std::array<DistanceCalculator, CalculatorCount> Calculators{};
};

// Lays the controls out in the dialog; the table shows the given model.
EditorControls BuildEditorControls(QWidget* dialog, ListingModel* table);
