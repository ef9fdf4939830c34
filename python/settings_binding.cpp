// kestower2.Settings: the law's controls under the names of kes2 run's options.

#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "arguments/law_options.h"
#include "bindings.h"
#include "engine/law_words.h"
#include "whole_number_convert.h"

namespace {

// Every read and write of the EngineSettings fields is here.
std::string FormulaName(const EngineSettings& s) {
  // Each name comes from the same word table that ChoiceFrom reads when setting, so any name the
  // getter returns can be set again as it is.
  return WordOf(FormulaWords, s.Formula);
}

std::string ScopeName(const EngineSettings& s) {
  return WordOf(ScopeWords, s.Scope);
}

std::string ChoiceList(const std::vector<std::string>& choices) {
  std::string list;
  // Quotes each choice and joins them with commas; for example {"E", "PE"} gives "'E', 'PE'", and
  // an empty list gives "".
  for (const auto& choice : choices) list += (list.empty() ? "'" : ", '") + choice + "'";
  return list;
}

// Error messages name the value's type, not its repr, so formula=1.5 is reported as "float".
std::string TypeName(py::object value) {
  return py::str(py::type::handle_of(value).attr("__name__"));
}

// Non-str values get TypeError naming their type; a str that is not in words gets ValueError
// quoting it; both messages list every choice, so formula='X' reads "formula takes one of ..., not
// 'X'".
template <typename Choice, std::size_t N>
Choice ChoiceFrom(py::object value, const char* what, const std::array<LawWord<Choice>, N>& words) {
  const std::vector<std::string> choices = WordList(words);
  if (!py::isinstance<py::str>(value))
    throw py::type_error(std::string(what) + " takes one of " + ChoiceList(choices) + ", not " +
                         TypeName(value));
  const auto text = value.cast<std::string>();
  if (const auto choice = ChoiceOf(words, text)) return *choice;
  throw py::value_error(std::string(what) + " takes one of " + ChoiceList(choices) + ", not '" +
                        text + "'");
}

void SetFormula(EngineSettings& s, py::object value) {
  s.Formula = ChoiceFrom(value, "formula", FormulaWords);
}

void SetSplit(EngineSettings& s, py::object value) {
  // One message for every way split can fail, so the accepted sizes are always shown.
  const char* allowed =
      "split takes one of 30, 15, 10 (taons 31..60, 46..60 or 51..60 act with "
      "group 2)";
  std::int64_t size = 0;
  try {
    // The full int64 range means only a wrong type or a number beyond int64 fails here; both
    // errors are raised again with split's own message, so split=1.5 ends "not float" and
    // split=2**70 ends with the number.
    size = WholeNumberFrom(value, "split", INT64_MIN, INT64_MAX);
  } catch (const py::type_error&) {
    throw py::type_error(std::string(allowed) + ", not " + TypeName(value));
  } catch (const py::value_error&) {
    throw py::value_error(std::string(allowed) + ", not " + std::string(py::str(value)));
  }
  // The user gives the group 2 size (30, 15, 10), but a Split is stored; any other whole number,
  // such as 20, has no Split and ends "not 20".
  const std::optional<Split> split = SplitOfSize(size);
  if (!split) throw py::value_error(std::string(allowed) + ", not " + std::to_string(size));
  s.Split = *split;
}

void SetScope(EngineSettings& s, py::object value) {
  s.Scope = ChoiceFrom(value, "scope", ScopeWords);
}

// Starts from the defaults and checks the arguments in order: formula, split, scope, then the four
// switches. The first bad one raises, and no object is made.
EngineSettings MakeSettings(py::object formula, py::object split, py::object scope, py::object t1,
                            py::object t2, py::object t3, py::object blockade) {
  EngineSettings s = DefaultEngineSettings();
  SetFormula(s, formula);
  SetSplit(s, split);
  SetScope(s, scope);
  s.T1Off = SwitchFrom(t1, "t1_off");
  s.T2Off = SwitchFrom(t2, "t2_off");
  s.T3Off = SwitchFrom(t3, "t3_off");
  s.Blockade = SwitchFrom(blockade, "blockade");
  return s;
}

// Formula, split and scope are always written, even at their defaults; the switches appear only
// when on. Same compares these lists, so a field left out here would be ignored by ==.
std::vector<std::string> ToArgs(const EngineSettings& s) {
  std::vector<std::string> args = {
      "--formula", FormulaName(s), "--split", WordOf(SplitWords, s.Split), "--scope", ScopeName(s)};
  if (s.T1Off) args.push_back("--t1-off");
  if (s.T2Off) args.push_back("--t2-off");
  if (s.T3Off) args.push_back("--t3-off");
  if (s.Blockade) args.push_back("--blockade");
  return args;
}

EngineSettings FromArgs(const std::vector<std::string>& words) {
  // Built on the first call and shared by every later call.
  static const std::vector<CliOption> options = LawOptions();  // CliArgs keeps a reference
  try {
    CliArgs args(words, options);  // reads (and may refuse) the words at once
    // A help request is refused as well, so from_args always returns real settings or raises.
    if (args.HelpAsked())
      throw py::value_error("from_args takes the law options of kes2 run, not a request for help");
    // TakeEngineSettings takes the law options; ExpectNothingLeft then turns any leftover word
    // into a UsageError, which becomes ValueError below.
    EngineSettings s = TakeEngineSettings(args);
    args.ExpectNothingLeft();
    return s;
  } catch (const UsageError& e) {
    // kes2's own usage message becomes the ValueError text unchanged.
    throw py::value_error(e.what());
  }
}

// Split is given as the group 2 size, as Settings() takes it, so Settings(**s.as_dict()) rebuilds
// equal settings.
py::dict AsDict(const EngineSettings& s) {
  py::dict d;
  d["formula"] = FormulaName(s);
  d["split"] = Group2Size(s.Split);
  d["scope"] = ScopeName(s);
  d["t1_off"] = s.T1Off;
  d["t2_off"] = s.T2Off;
  d["t3_off"] = s.T3Off;
  d["blockade"] = s.Blockade;
  return d;
}

std::string Repr(const EngineSettings& s) {
  const auto yes = [](bool b) { return b ? "True" : "False"; };
  return "Settings(formula='" + FormulaName(s) + "', split=" + WordOf(SplitWords, s.Split) +
         ", scope='" + ScopeName(s) + "', t1_off=" + yes(s.T1Off) + ", t2_off=" + yes(s.T2Off) +
         ", t3_off=" + yes(s.T3Off) + ", blockade=" + yes(s.Blockade) + ")";
}

// Each tuple follows its table's order. The py::arg defaults in BindSettings take entry [0] of
// each table, so the table order sets which value is the default and comes first.
py::dict Choices() {
  py::dict d;
  d["formula"] = py::tuple(py::cast(WordList(FormulaWords)));
  py::list splits;
  for (const auto& entry : SplitWords) splits.append(Group2Size(entry.choice));
  d["split"] = py::tuple(splits);
  d["scope"] = py::tuple(py::cast(WordList(ScopeWords)));
  return d;
}

// Equal exactly when the kes2 run option lists are equal, field by field in the same order.
bool Same(const EngineSettings& a, const EngineSettings& b) {
  return ToArgs(a) == ToArgs(b);
}

}  // namespace

// None gives the defaults; any other non-Settings gets TypeError. The cast returns a copy, so
// later changes to the Python object do not reach the caller's settings.
EngineSettings SettingsOrDefault(const py::object& settings) {
  if (settings.is_none()) return DefaultEngineSettings();
  if (!py::isinstance<EngineSettings>(settings))
    throw py::type_error("settings takes a kestower2.Settings or None, not " + TypeName(settings));
  return settings.cast<EngineSettings>();
}

void BindSettings(py::module_& m) {
  py::class_<EngineSettings>(m, "Settings",
                             R"(The settings of a run: the options of kes2 run under the same names.

formula: 'E', 'PE' or 'PES' (--formula). Default: 'E'.
split: 30, 15 or 10 (--split): taons 31..60, 46..60 or 51..60 act with the group 2
    parameters. Default: 30.
scope: 'gravo' or 'tao' (--scope): the sign rule of the pairs. Default: 'gravo'.
t1_off, t2_off, t3_off: leave the PES term "(1+6)'", "(2)'" or "(3-:-5)'" out
    (--t1-off, --t2-off, --t3-off). Default: False.
blockade: taons 1..4 are not moved (--blockade). Default: False.)")
      .def(py::init(&MakeSettings), py::kw_only(), py::arg("formula") = FormulaWords[0].word,
           py::arg("split") = Group2Size(SplitWords[0].choice),
           py::arg("scope") = ScopeWords[0].word, py::arg("t1_off") = false,
           py::arg("t2_off") = false, py::arg("t3_off") = false, py::arg("blockade") = false)
      .def_property("formula", &FormulaName, &SetFormula, "'E', 'PE' or 'PES'.")
      .def_property(
          "split", [](const EngineSettings& s) { return Group2Size(s.Split); }, &SetSplit,
          "30, 15 or 10: the number of taons at the end (31..60, 46..60, 51..60) that act with "
          "the group 2 parameters.")
      .def_property("scope", &ScopeName, &SetScope, "'gravo' or 'tao'.")
      .def_property(
          "t1_off", [](const EngineSettings& s) { return s.T1Off; },
          [](EngineSettings& s, py::object v) { s.T1Off = SwitchFrom(v, "t1_off"); },
          "PES term \"(1+6)'\" left out.")
      .def_property(
          "t2_off", [](const EngineSettings& s) { return s.T2Off; },
          [](EngineSettings& s, py::object v) { s.T2Off = SwitchFrom(v, "t2_off"); },
          "PES term \"(2)'\" left out.")
      .def_property(
          "t3_off", [](const EngineSettings& s) { return s.T3Off; },
          [](EngineSettings& s, py::object v) { s.T3Off = SwitchFrom(v, "t3_off"); },
          "PES term \"(3-:-5)'\" left out.")
      .def_property(
          "blockade", [](const EngineSettings& s) { return s.Blockade; },
          [](EngineSettings& s, py::object v) { s.Blockade = SwitchFrom(v, "blockade"); },
          "Taons 1..4 are not moved.")
      .def("to_args", &ToArgs, "The same settings as kes2 run options: ['--formula', 'E', ...].")
      .def_static("from_args", &FromArgs, py::arg("args"),
                  "Settings from kes2 run options (['--formula', 'PES', '--t1-off']), read by "
                  "kes2's own reader; ValueError for anything kes2 run would refuse.")
      .def("as_dict", &AsDict, "The settings as a dict of the keyword arguments of Settings().")
      .def_static("choices", &Choices,
                  "The values formula, split and scope take, the default first: "
                  "{'formula': ('E', 'PE', 'PES'), ...}.")
      .def("__repr__", &Repr)
      .def("__eq__",
           [](const EngineSettings& a, py::object b) {
             // Comparing with anything that is not a Settings gives False instead of raising.
             return py::isinstance<EngineSettings>(b) && Same(a, b.cast<EngineSettings>());
           })
      .def("__copy__", [](const EngineSettings& s) { return s; })
      .def("__deepcopy__", [](const EngineSettings& s, py::object) { return s; });
  // Pickled by kestower2._safe_classes (every protocol, through from_args).
}
