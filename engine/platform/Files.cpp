/*
 * Wraps POSIX calls and std::filesystem so that failures come back as a false or empty result plus
 * a line of text. Durability rests on one helper that fsyncs a single path: it is run on an entry
 * and then on its parent folder, and folder creation repeats that pair for what it made. Appending
 * does not flush, so a caller that needs the bytes to survive a power loss must call
 * SyncFileAndFolder afterwards.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Returns false so that a caller can report and return in one statement; a null `error` drops the
// text.
bool Fail(std::string* error, std::string line) {
    if (error) *error = std::move(line);
    return false;
}

// Opens, flushes and closes one file or folder.
bool Sync(const fs::path& path, std::string* error) {
    // Read-only is enough for fsync, and a folder cannot be opened for writing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail(error, "cannot open " + path.string() + " to flush it: " + std::strerror(errno));
    const bool flushed = ::fsync(fd) == 0;
    // Saved before close, which may overwrite errno.
    const int code = errno;
    ::close(fd);
    if (!flushed) return Fail(error, "cannot flush " + path.string() + " to the disk: " + std::strerror(code));
    return true;
}

}  // namespace

bool SyncFileAndFolder(const fs::path& path, std::string* error) {
    // A bare name such as "save.dat" has no parent part, so its folder is the current one.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    return Sync(path, error) && Sync(folder, error);
}

bool MakeFolders(const fs::path& folder, std::string* error, std::string* unflushed) {
    unflushed->clear();
    std::error_code ec;
    std::vector<fs::path> made;
    // Must run before create_directories, after which nothing would be missing. With only "a"
    // present, "a/b/c" records "a/b/c", then "a/b".
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        made.push_back(p);
        // A root is its own parent, so the walk would never end there.
        if (p == p.parent_path()) break;
    }
    fs::create_directories(folder, ec);
    if (ec) return Fail(error, "cannot make the folder " + folder.string() + ": " + ec.message());
    if (!fs::is_directory(folder, ec)) return Fail(error, folder.string() + " is not a folder");
    // The outermost first: each one is flushed into a parent that is already there for good.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        std::string why;
        // Keeps the first failure but goes on flushing the rest.
        if (!SyncFileAndFolder(*it, &why) && unflushed->empty()) *unflushed = why;
    }
    return true;
}

bool AppendToFile(const fs::path& file, std::string_view bytes, std::string* error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot open " + file.string() + ": " + std::strerror(errno));
    size_t written = 0;
    int code = 0;
    while (written < bytes.size()) {
        // A write may take fewer bytes than asked: if 6 of 10 go, the next call sends the 4 from
        // offset 6.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            code = errno;
            break;
        }
        written += static_cast<size_t>(n);
    }
    ::close(fd);
    if (code != 0) return Fail(error, "cannot write to " + file.string() + ": " + std::strerror(code));
    return true;
}

std::optional<fs::path> MakeTempFolder(std::string_view prefix, std::string* error) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        Fail(error, "no temporary folder: " + ec.message());
        return std::nullopt;
    }
    const std::string pattern = (base / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp overwrites the Xs in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        Fail(error, "cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
        return std::nullopt;
    }
    return fs::path(name.data());
}

std::optional<fs::path> ExecutablePath(std::string* error) {
    std::error_code ec;
    fs::path path = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        Fail(error, "cannot tell where the running program is: " + ec.message());
        return std::nullopt;
    }
    return path;
}

}  // namespace engine
