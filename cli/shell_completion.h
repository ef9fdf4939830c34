#pragma once
// Completion of kes2's command lines in bash and zsh, made from the same command table as
// the help: the commands, each command's options, the choices of an option with choices
// ("--formula E|PE|PES") and file names for the rest.

#include <string>

std::string BashCompletion();
// For zsh: the bash completion through zsh's bashcompinit.
std::string ZshCompletion();
