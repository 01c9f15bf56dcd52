#pragma once
// Address texts the services build and read, through libcurl's URL parser: a name put into an address is always
// percent-encoded (a sponsor code is a plain key, never a path), and file:// addresses turn into paths and back.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// Every byte but the unreserved ones (letters, digits, "-._~") as %XX: "a b/c" -> "a%20b%2Fc".
std::string EscapeUrlPart(std::string_view text);

bool IsHttpUrl(std::string_view url);

// file:///abs/path with the path percent-encoded; `file` must be absolute.
std::string FileUrlOf(const std::filesystem::path& file);
// The absolute path a file:// address names (percent-decoded); nullopt when it is not a local file:// address.
std::optional<std::filesystem::path> PathOfFileUrl(std::string_view url);

}  // namespace services
