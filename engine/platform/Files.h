#pragma once
// The file-system calls the standard library does not offer, in one place: making what was written survive a power
// loss, appending whole lines that several writers share, a private temporary folder, and where the running program
// lives. Each failure is one line in *error, naming
// the path and the reason; nothing here throws.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Flushes `path` (a file or a folder) to the disk, then the folder that holds it, so that a file just written, created
// or renamed into place survives a power loss. False when either cannot be flushed.
bool SyncFileAndFolder(const std::filesystem::path& path, std::string* error);

// Makes `folder` with every missing folder above it, and flushes each new one into the folder holding it, so the chain
// survives a power loss. False with one line in *error when a folder cannot be made (or `folder` is not one). Folders
// that were made but could not be flushed still work: that is one line in *unflushed, empty when all went well.
bool MakeFolders(const std::filesystem::path& folder, std::string* error, std::string* unflushed);

// Appends `bytes` at the end of `file` (made if missing, readable by all) in one write where the system allows it,
// so that lines appended by several writers at once never interleave. False when the file cannot be opened or written.
bool AppendToFile(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// Makes a new folder "<system temporary folder>/<prefix>XXXXXX" that only this user can enter; the Xs become a name
// no other folder there has.
std::optional<std::filesystem::path> MakeTempFolder(std::string_view prefix, std::string* error);

// The absolute path of the running program's file.
std::optional<std::filesystem::path> ExecutablePath(std::string* error);

}  // namespace engine
