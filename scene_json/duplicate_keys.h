#pragma once
// JSON readers keep the last of two equal keys in one object; a scene must not depend on
// which of two values was meant.

#include <optional>
#include <string>

// The place of the first key given twice in one object ("dt", "slots[3].presence"), in
// the order of the text. text must be valid JSON.
std::optional<std::string> FirstDuplicateKey(const std::string& text);
