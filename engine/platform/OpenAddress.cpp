#include "engine/platform/OpenAddress.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine {

bool OpenWithSystemOpener(std::string_view address, std::string* error) {
    // A shell that starts xdg-open in the background and exits: it is reaped here at once, and the opener, whose
    // parent is then gone, is the system's to reap. The address is an argument, never part of the command text.
    const std::string text(address);
    char shell[] = "/bin/sh";
    char flag[] = "-c";
    char command[] = "command -v xdg-open >/dev/null || exit 127; xdg-open \"$1\" >/dev/null 2>&1 </dev/null &";
    char name[] = "kalimor-open";
    char* argv[] = {shell, flag, command, name, const_cast<char*>(text.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, shell, nullptr, nullptr, argv, environ);
    if (spawned != 0) {
        if (error) *error = std::string("cannot start /bin/sh: ") + std::strerror(spawned);
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (error) *error = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "xdg-open is not installed"
                                                                            : "the opener could not be started";
        return false;
    }
    return true;
}

}  // namespace engine
