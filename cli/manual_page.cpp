#include "cli/manual_page.h"

#include "cli/careful_output.h"
#include "cli/commands.h"

namespace {

// Text as roff shows it: backslashes and minus signs escaped, and a line that would read
// as a request ("." or "'" first) kept as text.
std::string Roff(const std::string& text) {
  std::string out;
  bool lineStart = true;
  for (const char c : text) {
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
    lineStart = c == '\n';
  }
  return out;
}

// The help's paragraphs run on in roff; its line breaks are only the terminal's.
std::string Paragraph(const std::string& text) {
  std::string joined = text;
  for (auto& c : joined)
    if (c == '\n') c = ' ';
  while (!joined.empty() && joined.back() == ' ') joined.pop_back();
  return Roff(joined) + "\n";
}

}  // namespace

std::string ManualPage() {
  std::string page = ".TH KES2 1 \"\" \"kes2 " KES_VERSION "\" \"KesTower2\"\n";
  page += ".SH NAME\nkes2 \\- run, inspect, convert and render KesTower2 scene files\n";
  page += ".SH SYNOPSIS\n";
  for (const auto& command : AllCommands()) page += ".nf\n" + Roff(command.usage) + "\n.fi\n";
  page += ".nf\nkes2 help [COMMAND] | kes2 version | kes2 \\-\\-help | kes2 \\-\\-version\n.fi\n";
  page += ".SH DESCRIPTION\n";
  page +=
      "kes2 runs, inspects, converts and renders the scene files (*.kes2) of KesTower2 "
      "without a window.\n";
  page += ".SH COMMANDS\n";
  for (const auto& command : AllCommands()) {
    page += ".SS " + Roff(command.name) + "\n.nf\n" + Roff(command.usage) + "\n.fi\n.PP\n";
    page += Paragraph(command.summary);
    for (const auto& option : command.options) {
      // The name in bold, the value's placeholder in italics: ".BI "--steps " N".
      std::string names = Roff(option.name);
      if (option.alias) names += ", " + Roff(option.alias);
      page += option.value ? ".TP\n.BI \"" + names + " \" " + Roff(option.value)
                           : ".TP\n.B \"" + names + "\"";
      page += "\n" + Roff(option.help) + "\n";
    }
    page += ".PP\nExample:\n.RS\n.nf\n" + Roff(command.example) + "\n.fi\n.RE\n";
  }
  page += ".SH NOTES\n" + Paragraph(ToolNotes());
  page += ".SH FILES\n" + Paragraph(OutputsHelp);
  page += ".SH EXIT STATUS\n" + Paragraph(ExitStatusNotes());
  return page;
}
