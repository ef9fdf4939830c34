/*
 * Rewrites the docstrings of a module's or class's built-in functions so that they begin with a
 * plain signature line that inspect can read. AddTextSignatures walks owner's __dict__ and unwraps
 * instance and static methods to their C function. It passes each function's name and pybind11
 * docstring to TextSignature, which finds the typed line by matching brackets. PlainParameters
 * then strips the types with SplitTopLevel and Trimmed. A function whose line cannot be turned
 * into a plain one keeps its docstring as it was.
 */
#include "text_signatures.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// The top-level parts of text between separators, brackets and quotes respected.
std::vector<std::string> SplitTopLevel(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  int depth = 0;
  char quote = 0;
  for (const char c : text) {
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      --depth;
    } else if (c == ',' && depth == 0) {
      parts.push_back(part);
      part.clear();
      continue;
    }
    part += c;
  }
  // A trailing empty part is dropped, so empty text gives no parts and "f()" gives "f()".
  if (!part.empty()) parts.push_back(part);
  return parts;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// "passes: int, settings: object = None" -> "passes, settings=None"; nothing for a
// default inspect could not read back (an object's repr).
std::optional<std::string> PlainParameters(const std::string& typed) {
  std::string plain;
  for (const std::string& raw : SplitTopLevel(typed)) {
    const std::string parameter = Trimmed(raw);
    const auto colon = parameter.find(':');
    const auto equals = parameter.find(" = ");
    // The name ends at the colon or at " = ", whichever comes first; with neither, npos keeps the
    // whole parameter.
    std::string item = Trimmed(parameter.substr(0, std::min(colon, equals)));
    if (equals != std::string::npos) {
      const std::string value = parameter.substr(equals + 3);
      // A default starting with '<' is a repr such as "<object ...>". Giving up leaves that
      // function without a text signature.
      if (value.empty() || value[0] == '<') return std::nullopt;
      item += "=" + value;
    }
    plain += (plain.empty() ? "" : ", ") + item;
  }
  return plain;
}

// The signature line inspect reads, or nothing when pybind11's line is not one to read
// (overloads).
std::optional<std::string> TextSignature(const std::string& name, const std::string& doc) {
  if (doc.rfind(name + "(", 0) != 0 || doc.find("Overloaded function") != std::string::npos)
    return std::nullopt;
  int depth = 0;
  std::size_t end = name.size();
  // Counts brackets from the name's '(' so that nested ones are skipped: in "f(a: tuple = (1, 2))
  // -> None" the loop stops at the ')' that closes the first '('. A line that never closes gives
  // nothing.
  for (; end < doc.size(); ++end) {
    if (doc[end] == '(') ++depth;
    if (doc[end] == ')' && --depth == 0) break;
  }
  if (end == doc.size()) return std::nullopt;
  const auto plain = PlainParameters(doc.substr(name.size() + 1, end - name.size() - 1));
  if (!plain) return std::nullopt;
  return name + "(" + *plain + ")\n--\n\n";
}

PyObject* BuiltinOf(PyObject* attribute) {
  if (PyInstanceMethod_Check(attribute)) return PyInstanceMethod_GET_FUNCTION(attribute);
  if (PyObject_TypeCheck(attribute, &PyStaticMethod_Type)) {
    // GetAttr returns a new reference; dropping it at once leaves a borrowed pointer that stays
    // valid while the staticmethod lives. A failed lookup is cleared and gives nullptr, so the
    // function is skipped.
    PyObject* function = PyObject_GetAttrString(attribute, "__func__");
    Py_XDECREF(function);  // the staticmethod keeps it
    PyErr_Clear();
    return function;
  }
  return attribute;
}

}  // namespace

void AddTextSignatures(py::handle owner) {
  const py::dict attributes = owner.attr("__dict__");
  for (const auto& [key, value] : attributes) {
    PyObject* function = BuiltinOf(value.ptr());
    if (function == nullptr || !PyCFunction_Check(function)) continue;
    auto* builtin = reinterpret_cast<PyCFunctionObject*>(function);
    const char* doc = builtin->m_ml->ml_doc;
    if (doc == nullptr) continue;
    const std::string name = py::str(key);
    const auto line = TextSignature(name, doc);
    if (!line) continue;
    // The new line goes in front of pybind11's docstring, which is kept whole after it.
    const std::string full = *line + doc;
    // Replaced as pybind11 itself installs docstrings: its own copy, freed with free().
    std::free(const_cast<char*>(builtin->m_ml->ml_doc));
    builtin->m_ml->ml_doc = strdup(full.c_str());
  }
}
