/*
 * Reads and sets the law's controls through one table that pairs each radio button and check box
 * with the setting it stands for. TableOf builds that table afresh from the stored panel structs
 * on every Read or Put, so both directions share one list of pairings. Radio groups go through
 * Checked and Check, and the four check boxes through pointers to EngineSettings members.
 */
#include "ui/engine_settings_controls.h"

#include <QCheckBox>
#include <QRadioButton>
#include <array>
#include <utility>

namespace {

template <typename Value, std::size_t N>
using Choices = std::array<std::pair<Value, QRadioButton*>, N>;

// Each control with the value it stands for; the first of a group is the default.
struct SettingsTable {
  Choices<Formula, 3> formulas;
  Choices<int, 3> splits;
  Choices<Scope, 2> scopes;
  std::array<std::pair<bool EngineSettings::*, QCheckBox*>, 4> switches;
};

// Every button pointer in panel, bottom and blockade must be set before Read or Put, since
// Checked, Check and the switch loops call through each of them.
SettingsTable TableOf(const ControlPanel& panel, const BottomPanel& bottom, QCheckBox* blockade) {
  return {{{{Formula::E, panel.Exponential},
            {Formula::PE, panel.PolyExpon},
            {Formula::PES, panel.PolyExpSum}}},
          {{{30, bottom.Ak}, {15, bottom.Bk}, {10, bottom.Ck}}},
          {{{Scope::Gravoscope, bottom.Gravoscope}, {Scope::Taoscope, bottom.Taoscope}}},
          {{{&EngineSettings::T1Off, panel.CheckBox1},
            {&EngineSettings::T2Off, panel.CheckBox2},
            {&EngineSettings::T3Off, panel.CheckBox3},
            {&EngineSettings::Blockade, blockade}}}};
}

template <typename Value, std::size_t N>
Value Checked(const Choices<Value, N>& choices) {
  for (const auto& [value, button] : choices)
    if (button->isChecked()) return value;
  // With no button of the group checked, the first pair's value stands, e.g. Formula::E for the
  // formulas or 30 for the splits.
  return choices[0].first;
}

template <typename Value, std::size_t N>
void Check(const Choices<Value, N>& choices, Value value) {
  // A value that no pair holds checks the first button; with duplicate values the last matching
  // pair wins, because the loop keeps overwriting chosen.
  QRadioButton* chosen = choices[0].second;
  for (const auto& [v, button] : choices)
    if (v == value) chosen = button;
  chosen->setChecked(true);
}

}  // namespace

EngineSettings EngineSettingsControls::Read() const {
  const SettingsTable table = TableOf(panel_, bottom_, blockade_);
  EngineSettings settings;
  settings.Formula = Checked(table.formulas);
  settings.Group2Size = Checked(table.splits);
  settings.Scope = Checked(table.scopes);
  // Each pointer to member picks the bool field that the box's state goes into, so T1Off through
  // Blockade are filled in one loop.
  for (const auto& [field, box] : table.switches) settings.*field = box->isChecked();
  return settings;
}

void EngineSettingsControls::Put(const EngineSettings& settings) const {
  const SettingsTable table = TableOf(panel_, bottom_, blockade_);
  Check(table.formulas, settings.Formula);
  Check(table.splits, settings.Group2Size);
  Check(table.scopes, settings.Scope);
  for (const auto& [field, box] : table.switches) box->setChecked(settings.*field);
}
