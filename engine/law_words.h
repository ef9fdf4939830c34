#pragma once
// The law's words as people write them (kes2's options, kestower2.Settings, sweep files,
// archive reports): each choice of EngineSettings with its word, listed in the order shown,
// the default first; and the names of dt and the ten law parameters.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_settings.h"

template <typename Choice>
struct LawWord {
  Choice choice;
  const char* word;
};

inline constexpr std::array<LawWord<Formula>, 3> FormulaWords = {
    {{Formula::E, "E"}, {Formula::PE, "PE"}, {Formula::PES, "PES"}}};
inline constexpr std::array<LawWord<Split>, 3> SplitWords = {
    {{Split::Last30, "30"}, {Split::Last15, "15"}, {Split::Last10, "10"}}};
inline constexpr std::array<LawWord<Scope>, 2> ScopeWords = {
    {{Scope::Gravoscope, "gravo"}, {Scope::Taoscope, "tao"}}};

// dt and the ten law parameters, in the scene file's order.
inline constexpr std::array<const char*, 11> ParameterNames = {"dt", "A1", "B1", "C1", "D1", "F1",
                                                               "A2", "B2", "C2", "D2", "F2"};

template <typename Choice, std::size_t N>
const char* WordOf(const std::array<LawWord<Choice>, N>& words, Choice choice) {
  for (const auto& entry : words)
    if (entry.choice == choice) return entry.word;
  return "?";  // only a value no program sets (an enum cast from an unchecked number)
}

template <typename Choice, std::size_t N>
std::optional<Choice> ChoiceOf(const std::array<LawWord<Choice>, N>& words, std::string_view word) {
  for (const auto& entry : words)
    if (word == entry.word) return entry.choice;
  return std::nullopt;
}

// The words alone, in order, as an option reader lists them.
template <typename Choice, std::size_t N>
std::vector<std::string> WordList(const std::array<LawWord<Choice>, N>& words) {
  std::vector<std::string> list;
  for (const auto& entry : words) list.emplace_back(entry.word);
  return list;
}

// The split whose second group has that many taons; none for any other count.
inline std::optional<Split> SplitOfSize(long long size) {
  for (const auto& entry : SplitWords)
    if (Group2Size(entry.choice) == size) return entry.choice;
  return std::nullopt;
}
