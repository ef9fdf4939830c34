/*
 * Builds bash and zsh completion scripts as text from the command table. The first word completes
 * to a command name, --help or --version. Later words complete to the command's options, to the
 * listed choices of an option's value, or to file names. The zsh script wraps the bash one through
 * bashcompinit.
 */
#include "cli/shell_completion.h"

#include "cli/commands.h"

namespace {

// Turns a choice list such as "E|PE|PES" into "E PE PES", the space-separated word list that
// compgen -W takes.
std::string Words(const std::string& choices) {
  std::string words = choices;
  for (auto& c : words)
    if (c == '|') c = ' ';
  return words;
}

}  // namespace

std::string BashCompletion() {
  // help and version lead the list and each table command is appended to it; the same list
  // completes both the first word and the argument of help.
  std::string commands = "help version";
  for (const auto& command : AllCommands()) commands += std::string(" ") + command.name;

  std::string script =
      "# bash completion for kes2, made from its command table\n"
      "_kes2() {\n"
      "  local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
      "  local command=\"${COMP_WORDS[1]}\" options='' files=''\n"
      "  if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
      "    COMPREPLY=($(compgen -W '" +
      commands +
      " --help --version' -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  case \"$command\" in\n"
      "    help) [ \"$COMP_CWORD\" -eq 2 ] && COMPREPLY=($(compgen -W '" +
      commands + "' -- \"$cur\")); return ;;\n";
  // Each command becomes one branch of the case on the first word. Inside it, the previous word
  // decides how an option's value completes, and options holds the words offered when the current
  // word starts with a dash.
  for (const auto& command : AllCommands()) {
    std::string options = "--help", choices;
    for (const auto& option : command.options) {
      options += std::string(" ") + option.name;
      if (option.alias) options += std::string(" ") + option.alias;
      // An option without a value takes no argument, so it gets no branch in the inner case.
      if (!option.value) continue;
      const std::string value = option.value;
      // A value containing '|' lists its choices; any other value completes to file names.
      choices += std::string("        ") + option.name + ") " +
                 (value.find('|') != std::string::npos
                      ? "COMPREPLY=($(compgen -W '" + Words(value) + "' -- \"$cur\"))"
                      : "COMPREPLY=($(compgen -f -- \"$cur\"))") +
                 "; return ;;\n";
    }
    script += std::string("    ") + command.name + ")\n      case \"$prev\" in\n" + choices +
              "      esac\n      options='" + options + "' ;;\n";
  }
  // A first word that names no known command is offered nothing.
  script +=
      "    *) return ;;\n"
      "  esac\n"
      "  if [[ \"$cur\" == -* ]]; then\n"
      "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
      "  else\n"
      "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
      "  fi\n"
      "}\n"
      "complete -o filenames -F _kes2 kes2\n";
  return script;
}

std::string ZshCompletion() {
  return "#compdef kes2\n"
         "# zsh completion for kes2: the bash completion, through bashcompinit\n"
         "autoload -U +X bashcompinit && bashcompinit\n" +
         BashCompletion() + "_kes2 \"$@\"\n";
}
