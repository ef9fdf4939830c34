#pragma once
// The ten parameter fields as both windows lay them out: EditA1..EditF1 on lime and
// EditA2..EditF2 on yellow, in two columns of five rows 24 pixels apart, each with its
// label "A1".."F2" to its left, and the design texts "1", "1", "2", "3", "4".

#include <array>
#include <cstddef>
#include <optional>

struct TaonState;
class QLineEdit;
class QObject;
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

// The eleven number fields of both windows: EditDT, then EditA1..EditF1 and EditA2..EditF2,
// the order of TaonState::StoredScalars. A field is read back only when the user edited it since
// it was filled, so an untouched field keeps the exact value it shows.
class ParameterFieldSet {
 public:
  static constexpr std::size_t Count = 11;
  using Values = std::array<std::optional<long double>, Count>;

  ParameterFieldSet() = default;
  ParameterFieldSet(QLineEdit* dt, const std::array<QLineEdit*, 10>& parameters);

  QLineEdit* Field(std::size_t i) const { return fields_[i]; }
  // The index of field, or Count when it is none of them.
  std::size_t IndexOf(const QObject* field) const;

  // Fills every field with its value of the taon state.
  void Show(const TaonState& taons) const;
  // The number of field i when it was edited; raises ConvertError when it does not convert.
  std::optional<long double> Edited(std::size_t i) const;
  // The numbers of all edited fields, all converted before any is used: the first that does
  // not convert raises its ConvertError.
  Values Edited() const;
  // Stores each number given into the taon state.
  static void Apply(const Values& values, TaonState& taons);
  // The fields of the numbers given count as showing the state again.
  void MarkShown(const Values& values) const;
  // Apply, then MarkShown.
  void Store(const Values& values, TaonState& taons) const;

 private:
  std::array<QLineEdit*, Count> fields_{};
};
