#pragma once
// The inputs of a command: a file, or "-" for standard input, read up to a limit and
// refused with one line in words when they cannot be read or are not what was expected.

#include <cstddef>
#include <string>

#include "model/scene.h"

// A scene's JSON is about 100 KB, a scene file 3776 bytes; nothing near this is either.
inline constexpr std::size_t MaxInputBytes = 16 << 20;

// "standard input" for "-", the name itself otherwise.
std::string InputName(const std::string& path);

// The whole input; raises InputError when it cannot be read or is larger than
// MaxInputBytes, without reading further.
std::string ReadInput(const std::string& path);

// Up to maxBytes of the input, without the limit of ReadInput.
std::string ReadInputStart(const std::string& path, std::size_t maxBytes);

// Whether bytes read as an input are a scene file rather than text: a record's size and
// not the start of JSON.
bool LooksLikeSceneFile(const std::string& bytes);

// Loads a scene file as the window's Open does, from its first 3776 bytes. Raises
// InputError when it cannot be read, is shorter, or is a scene in JSON (with the hint to
// import it, or a run archive with the hint to take a pass from it).
void LoadInputScene(Scene& scene, const std::string& path);
