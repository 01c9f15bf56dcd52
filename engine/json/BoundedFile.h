#pragma once
// Reading a whole file the game takes from outside (a scene, an animator, the catalogue, settings) with a cap on its
// size, so a wrong file is refused before it is read rather than filling memory.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The file's bytes, or nullopt with one line in *error (without the file's name; callers put their label first):
//   "cannot be read (No such file or directory)", "is 5000000 bytes, larger than 4194304 bytes".
std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, size_t maxBytes, std::string* error);

}  // namespace engine
