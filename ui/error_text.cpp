/*
 * Builds an error box's text from the exception's message, replacing it with the missing-folder
 * wording when an I/O error carries a path and that wording is not empty, then ending it with a
 * full stop.
 */
#include "ui/error_text.h"

#include "model/io_error.h"
#include "model/path_facts.h"

QString ErrorBoxText(const std::exception& error) {
  std::string text = error.what();
  if (const auto* io = dynamic_cast<const InOutError*>(&error); io && !io->Path().empty()) {
    if (std::string words = MissingFolderText(io->Path(), io->SystemError()); !words.empty())
      text = std::move(words);
  }
  return QString::fromStdString(MessageWithFullStop(text));
}
