/*
 * Reads a whole file into memory without ever holding more than one byte beyond the cap. The
 * reported size gives an early refusal and a first buffer, but the bytes actually read decide the
 * result.
 */
#include "engine/json/BoundedFile.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

std::optional<std::string> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

std::string TooLarge(uintmax_t size, size_t maxBytes) {
    return "is " + std::to_string(size) + " bytes, larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, size_t maxBytes, std::string* error) {
    std::error_code code;
    const uintmax_t size = std::filesystem::file_size(file, code);
    if (code) return Fail(error, "cannot be read (" + code.message() + ")");
    if (size > maxBytes) return Fail(error, TooLarge(size, maxBytes));
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(error, "cannot be read (it cannot be opened)");
    // Read to the end, whatever the size said: a file that grew since is still read whole or refused.
    std::string bytes(static_cast<size_t>(size) + 1, '\0');
    size_t used = 0;
    for (;;) {
        in.read(bytes.data() + used, static_cast<std::streamsize>(bytes.size() - used));
        used += static_cast<size_t>(in.gcount());
        // Checked before the short count below, which would otherwise take a failed read for the
        // end of the file.
        if (in.bad()) return Fail(error, "cannot be read (a read failed)");
        // The spare byte reveals the end: a 10-byte file leaves an 11-byte buffer unfilled. If it
        // fills, the file has grown and the loop goes on.
        if (used < bytes.size()) break;
        if (used > maxBytes) return Fail(error, TooLarge(used, maxBytes));
        bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
    }
    bytes.resize(used);
    return bytes;
}

}  // namespace engine
