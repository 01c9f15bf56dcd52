// A preload library that kills its process with SIGKILL at a chosen write, flush or rename of a file in one folder:
// a crash at an exact moment of a save, for the kill soak (scripts/soak). It counts write, pwrite (and pwrite64),
// fsync, fdatasync and rename (and renameat, renameat2) of files in the folder, in the order the process makes them,
// from any thread.
//
//   SOAK_KILL_DIR    the folder whose files count (an absolute path; files below it count too). Unset: none count.
//   SOAK_KILL_AT     the counted call to die at, from 1; unset or 0: the calls are only counted
//   SOAK_KILL_CALLS  the kinds that count, a comma list of write, sync and rename (default: all three)
//   SOAK_KILL_HOW    before: die instead of making the call (the default); after: make it, then die; torn: make the
//                    first half of a write, then die (a write cut short, as a process killed in the middle of a
//                    large one leaves it; for a flush or a rename, the same as before)
//   SOAK_KILL_TALLY  a file that always holds the count so far and the last counted call, as one line
//                    "12 fdatasync before preferences.sqlite-wal" (the middle word names how the process died, "-"
//                    while it lives), so whoever started the process learns where it died, or how many calls it made
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

enum Kind { kWrite = 1, kSync = 2, kRename = 4 };
enum How { kBefore, kAfter, kTorn };
// What a wrapper does with the call in hand.
enum Verdict { kGoOn, kDieBefore, kDieAfter, kDieTorn };

static struct {
    char folder[PATH_MAX];  // with a trailing '/', so a sibling "data2" of "data" never counts
    size_t folderLength;
    long killAt;
    int kinds;
    enum How how;
    int tally;
} settings;
static atomic_int settingsState;  // 0 unread, 1 being read, 2 read
static atomic_long counted;

static void ReadSettings(void) {
    int unread = 0;
    if (!atomic_compare_exchange_strong(&settingsState, &unread, 1)) {
        while (atomic_load(&settingsState) != 2) {
        }
        return;
    }
    settings.tally = -1;
    const char* folder = getenv("SOAK_KILL_DIR");
    if (folder && folder[0] == '/' && strlen(folder) + 2 < sizeof settings.folder) {
        size_t length = strlen(folder);
        memcpy(settings.folder, folder, length);
        while (length > 1 && settings.folder[length - 1] == '/') --length;
        settings.folder[length++] = '/';
        settings.folder[length] = '\0';
        settings.folderLength = length;
    }
    const char* at = getenv("SOAK_KILL_AT");
    settings.killAt = at ? strtol(at, NULL, 10) : 0;
    const char* kinds = getenv("SOAK_KILL_CALLS");
    settings.kinds = kinds ? 0 : kWrite | kSync | kRename;
    if (kinds && strstr(kinds, "write")) settings.kinds |= kWrite;
    if (kinds && strstr(kinds, "sync")) settings.kinds |= kSync;
    if (kinds && strstr(kinds, "rename")) settings.kinds |= kRename;
    const char* how = getenv("SOAK_KILL_HOW");
    settings.how = !how ? kBefore : strcmp(how, "after") == 0 ? kAfter : strcmp(how, "torn") == 0 ? kTorn : kBefore;
    const char* tally = getenv("SOAK_KILL_TALLY");
    if (tally && folder) settings.tally = open(tally, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    atomic_store(&settingsState, 2);
}

// Any function; cast to its real type to call it.
typedef void (*AnyFunction)(void);

// The C library's own function of that name, found once.
static AnyFunction Next(_Atomic(AnyFunction)* slot, const char* name) {
    AnyFunction next = atomic_load(slot);
    if (!next) {
        void* found = dlsym(RTLD_NEXT, name);
        if (!found) abort();  // nothing to pass the call on to: better a clear crash than a silent wrong answer
        memcpy(&next, &found, sizeof next);  // dlsym's object pointer to a function pointer, as POSIX allows
        atomic_store(slot, next);
    }
    return next;
}

static ssize_t (*NextPwrite(void))(int, const void*, size_t, off_t) {
    static _Atomic(AnyFunction) slot;
    return (ssize_t(*)(int, const void*, size_t, off_t))Next(&slot, "pwrite");
}

// The name of `path` within the folder, or NULL when it is outside. A relative path is taken from the directory
// `dirfd` names (AT_FDCWD: the working directory).
static const char* InFolder(int dirfd, const char* path, char* buffer, size_t size) {
    if (!settings.folderLength || !path) return NULL;
    if (path[0] != '/') {
        char link[64];
        ssize_t length;
        if (dirfd == AT_FDCWD) {
            if (!getcwd(buffer, size)) return NULL;
            length = (ssize_t)strlen(buffer);
        } else {
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            length = readlink(link, buffer, size - 1);
            if (length <= 0) return NULL;
        }
        if ((size_t)length + strlen(path) + 2 > size) return NULL;
        buffer[length] = '/';
        strcpy(buffer + length + 1, path);
        path = buffer;
    }
    return strncmp(path, settings.folder, settings.folderLength) == 0 ? path + settings.folderLength : NULL;
}

// The name within the folder of the file an open descriptor is on, or NULL. A descriptor on no file (a pipe, a
// socket: "pipe:[1234]") is in no folder.
static const char* FileInFolder(int fd, char* buffer, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, buffer, size - 1);
    if (length <= 0 || buffer[0] != '/') return NULL;
    buffer[length] = '\0';
    return InFolder(AT_FDCWD, buffer, buffer, size);
}

// Counts a call of a kind that counts on a file of the folder (`file`, NULL when outside) and says what to do.
static enum Verdict Judge(enum Kind kind, const char* call, const char* file) {
    if (!file || !(settings.kinds & kind)) return kGoOn;
    const long n = atomic_fetch_add(&counted, 1) + 1;
    const int fatal = settings.killAt > 0 && n == settings.killAt;
    const enum How how = settings.how == kTorn && kind != kWrite ? kBefore : settings.how;
    if (settings.tally >= 0) {
        // One fixed-width line written in place: always whole, and never a longer line's tail left after it.
        char line[160];
        const char* fate = !fatal ? "-" : how == kAfter ? "after" : how == kTorn ? "torn" : "before";
        snprintf(line, sizeof line, "%-10ld %-9s %-6s %-.100s", n, call, fate, file);
        const size_t used = strlen(line);
        memset(line + used, ' ', sizeof line - used);
        line[sizeof line - 1] = '\n';
        (void)!NextPwrite()(settings.tally, line, sizeof line, 0);
    }
    if (!fatal) return kGoOn;
    return how == kAfter ? kDieAfter : how == kTorn ? kDieTorn : kDieBefore;
}

static void Die(void) {
    kill(getpid(), SIGKILL);
    for (;;) pause();
}

static enum Verdict JudgeFd(enum Kind kind, const char* call, int fd) {
    ReadSettings();
    char buffer[PATH_MAX];
    return Judge(kind, call, settings.folderLength ? FileInFolder(fd, buffer, sizeof buffer) : NULL);
}

static enum Verdict JudgeRename(int oldDir, const char* oldPath, int newDir, const char* newPath) {
    ReadSettings();
    char oldBuffer[PATH_MAX], newBuffer[PATH_MAX];
    const char* from = InFolder(oldDir, oldPath, oldBuffer, sizeof oldBuffer);
    const char* to = InFolder(newDir, newPath, newBuffer, sizeof newBuffer);
    return Judge(kRename, "rename", to ? to : from);
}

// Each wrapper: judge the call, then make it, or die before, after or halfway through it.
#define KILL_AT_CALL(verdict, make, makeHalf) \
    switch (verdict) {                         \
        case kGoOn: return make;               \
        case kDieTorn: (void)makeHalf; break;  \
        case kDieAfter: (void)make; break;     \
        case kDieBefore: break;                \
    }                                          \
    Die();                                     \
    return -1

ssize_t write(int fd, const void* data, size_t size) {
    static _Atomic(AnyFunction) slot;
    ssize_t (*next)(int, const void*, size_t) = (ssize_t(*)(int, const void*, size_t))Next(&slot, "write");
    KILL_AT_CALL(JudgeFd(kWrite, "write", fd), next(fd, data, size), next(fd, data, size / 2));
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    ssize_t (*next)(int, const void*, size_t, off_t) = NextPwrite();
    KILL_AT_CALL(JudgeFd(kWrite, "pwrite", fd), next(fd, data, size, offset), next(fd, data, size / 2, offset));
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
    static _Atomic(AnyFunction) slot;
    ssize_t (*next)(int, const void*, size_t, off64_t) =
        (ssize_t(*)(int, const void*, size_t, off64_t))Next(&slot, "pwrite64");
    KILL_AT_CALL(JudgeFd(kWrite, "pwrite64", fd), next(fd, data, size, offset), next(fd, data, size / 2, offset));
}

int fsync(int fd) {
    static _Atomic(AnyFunction) slot;
    int (*next)(int) = (int (*)(int))Next(&slot, "fsync");
    KILL_AT_CALL(JudgeFd(kSync, "fsync", fd), next(fd), 0);
}

int fdatasync(int fd) {
    static _Atomic(AnyFunction) slot;
    int (*next)(int) = (int (*)(int))Next(&slot, "fdatasync");
    KILL_AT_CALL(JudgeFd(kSync, "fdatasync", fd), next(fd), 0);
}

int rename(const char* from, const char* to) {
    static _Atomic(AnyFunction) slot;
    int (*next)(const char*, const char*) = (int (*)(const char*, const char*))Next(&slot, "rename");
    KILL_AT_CALL(JudgeRename(AT_FDCWD, from, AT_FDCWD, to), next(from, to), 0);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static _Atomic(AnyFunction) slot;
    int (*next)(int, const char*, int, const char*) =
        (int (*)(int, const char*, int, const char*))Next(&slot, "renameat");
    KILL_AT_CALL(JudgeRename(fromDir, from, toDir, to), next(fromDir, from, toDir, to), 0);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    static _Atomic(AnyFunction) slot;
    int (*next)(int, const char*, int, const char*, unsigned int) =
        (int (*)(int, const char*, int, const char*, unsigned int))Next(&slot, "renameat2");
    KILL_AT_CALL(JudgeRename(fromDir, from, toDir, to), next(fromDir, from, toDir, to, flags), 0);
}
