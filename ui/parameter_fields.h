#pragma once
// The ten parameter fields as both windows lay them out: EditA1..EditF1 on lime and
// EditA2..EditF2 on yellow, in two columns of five rows 24 pixels apart, each with its
// label "A1".."F2" to its left, and the design texts "1", "1", "2", "3", "4".

#include <array>

class QLineEdit;
class QWidget;

struct ParameterGrid {
  int labelX[2];  // group 1, group 2
  int fieldX[2];
  int labelTop, fieldTop;  // of the first row
  int fieldWidth, fieldHeight;
  int labelWidth = 0, labelHeight = 0;  // 0: the label takes the size of its text
};

// EditA1, EditB1, EditC1, EditD1, EditF1, EditA2, EditB2, EditC2, EditD2, EditF2.
std::array<QLineEdit*, 10> BuildParameterFields(QWidget* parent, const ParameterGrid& grid);
