// Plays one scenario script through `kalimor --headless` and checks its replies.
//
//   scenario_runner KALIMOR SCRIPT [PROBE_DRIVER]
//
// A script is the driver's JSON Lines with expectations in comment lines right after a command:
//   #expect {json}          the reply holds these keys with these values (objects recursively, arrays exactly)
//   #expect-error TEXT      the reply is an error whose message contains TEXT
//   #expect-exact {json}    the reply is exactly this (every key, nothing more)
//   #expect-text TEXT       the reply's JSON text contains TEXT (for values that hold machine-specific parts)
// A command with neither must succeed. Header comments (before the first command) set up the run:
//   #seed N                 pass --seed N
//   #scene-dir DIR          pass --scene-dir DIR (relative to the script's folder)
//   #driver probe           run PROBE_DRIVER (the driver with the test components registered) instead of KALIMOR
//   #stdin                  feed the script on standard input instead of --script FILE
//   #render                 pass --render (frames drawn to pixels; `screenshot` paths are relative to the build's
//                           tests folder)
//   #exit N                 the expected exit status of the session it stands in (default 0; may also come last)
//   #damage FILE            play on a copy of the assets folder with FILE (relative to it, "sounds/coins.ogg") cut
//                           off after its first bytes, as a disk or a download that gave up part-way leaves it
//   #remove FILE            play on a copy of the assets folder without FILE
// Every non-comment line must get exactly one reply, in order, until the session ends (`quit`, or frames that reply
// "quit": true); nothing after that is answered, and standard output holds nothing but replies.
//
// A script may play several sessions one after the other on the same saved data, as a player who quits and comes
// back: each `#session` line ends the session before it (if it has commands) and starts a new one. Every session of
// such a script runs its own driver with the header's options and --data-dir set to one folder that the runner makes
// for the script and removes at the end.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/TempFolder.h"

namespace {

using nlohmann::json;

struct Expectation {
    enum class Kind { Subset, Exact, Error, Text };
    int line = 0;
    Kind kind = Kind::Subset;
    json value;        // Subset, Exact
    std::string text;  // Error, Text
};

struct Command {
    int line = 0;
    std::string text;
    std::vector<Expectation> expectations;
};

// One run of the driver.
struct Session {
    int line = 0;  // where it starts
    std::vector<Command> commands;
    int exitStatus = 0;
    std::string text;  // its own lines (comments too), as the driver reads them
};

struct Script {
    std::vector<Session> sessions;
    std::vector<std::string> extraArgs;
    bool probe = false;
    bool viaStdin = false;
    bool sharedData = false;  // `#session` was used: every session gets the same data folder
    std::vector<std::string> damaged, removed;  // asset files, relative to the assets folder
};

struct Failures {
    std::string file;
    int count = 0;
    void Add(int line, const std::string& message) {
        ++count;
        std::cerr << file << ":" << line << ": " << message << "\n";
    }
};

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The argument of a directive "#name ARG", or nullopt when the line is not that directive.
std::optional<std::string> Directive(const std::string& line, const std::string& name) {
    const std::string head = "#" + name;
    if (line.rfind(head, 0) != 0) return std::nullopt;
    if (line.size() > head.size() && line[head.size()] != ' ' && line[head.size()] != '\t') return std::nullopt;
    return Trim(line.substr(head.size()));
}

bool LoadScript(const std::filesystem::path& file, Script& script, Failures& failures) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        failures.Add(0, "cannot read the script");
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::istringstream lines(buffer.str());
    std::string raw;
    int number = 0;
    bool ok = true;
    bool anyCommand = false;  // header directives stop at the script's first command
    script.sessions.push_back({1, {}, 0, {}});
    while (std::getline(lines, raw)) {
        ++number;
        const std::string line = Trim(raw);
        if (Directive(line, "session")) {
            script.sharedData = true;
            if (!script.sessions.back().commands.empty()) script.sessions.push_back({number, {}, 0, {}});
            continue;
        }
        Session& session = script.sessions.back();
        session.text += raw + "\n";
        if (line.empty()) continue;
        if (line[0] != '#') {
            session.commands.push_back({number, raw, {}});
            anyCommand = true;
            continue;
        }
        using Kind = Expectation::Kind;
        const std::pair<const char*, Kind> kinds[] = {
            {"expect", Kind::Subset}, {"expect-exact", Kind::Exact}, {"expect-error", Kind::Error}, {"expect-text", Kind::Text}};
        bool isExpectation = false;
        for (const auto& [name, kind] : kinds) {
            const auto arg = Directive(line, name);
            if (!arg) continue;
            isExpectation = true;
            if (session.commands.empty()) {
                failures.Add(number, std::string("#") + name + " before any command" +
                                         (anyCommand ? " of its session" : ""));
                ok = false;
                break;
            }
            Expectation e{number, kind, {}, *arg};
            if (kind == Kind::Subset || kind == Kind::Exact) {
                try {
                    e.value = json::parse(*arg);
                } catch (const json::exception& error) {
                    failures.Add(number, std::string("#") + name + " is not JSON: " + error.what());
                    ok = false;
                    break;
                }
            }
            session.commands.back().expectations.push_back(std::move(e));
            break;
        }
        if (isExpectation) {
            continue;
        } else if (auto status = Directive(line, "exit")) {
            session.exitStatus = std::atoi(status->c_str());
        } else if (anyCommand) {
            continue;  // a plain comment between commands
        } else if (auto seed = Directive(line, "seed")) {
            script.extraArgs.insert(script.extraArgs.end(), {"--seed", *seed});
        } else if (auto dir = Directive(line, "scene-dir")) {
            script.extraArgs.insert(script.extraArgs.end(), {"--scene-dir", (file.parent_path() / *dir).string()});
        } else if (auto driver = Directive(line, "driver")) {
            if (*driver != "probe") {
                failures.Add(number, "unknown #driver " + *driver + " (only \"probe\")");
                ok = false;
            }
            script.probe = true;
        } else if (Directive(line, "stdin")) {
            script.viaStdin = true;
        } else if (Directive(line, "render")) {
            script.extraArgs.push_back("--render");
        } else if (auto damaged = Directive(line, "damage")) {
            script.damaged.push_back(*damaged);
        } else if (auto removed = Directive(line, "remove")) {
            script.removed.push_back(*removed);
        }
    }
    if (script.sessions.back().commands.empty() && script.sessions.size() > 1) {
        failures.Add(script.sessions.back().line, "#session with no command after it");
        ok = false;
    }
    return ok;
}

struct Run {
    std::string out, err;
    int status = -1;     // exit status, or -1
    int signal = 0;      // the signal that ended it
    bool timedOut = false;
};

Run Execute(const std::vector<std::string>& argv, const std::string* input) {
    Run run;
    int outPipe[2], errPipe[2], inPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0 || pipe(inPipe) != 0) {
        run.err = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        std::fprintf(stderr, "exec %s: %s\n", args[0], std::strerror(errno));
        _exit(127);
    }
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    // Standard input is written from a thread so a driver that answers while reading never deadlocks with us.
    std::thread feeder([fd = inPipe[1], input] {
        signal(SIGPIPE, SIG_IGN);
        if (input) {
            size_t done = 0;
            while (done < input->size()) {
                const ssize_t n = write(fd, input->data() + done, input->size() - done);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
        }
        close(fd);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    char buffer[4096];
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? run.out : run.err).append(buffer, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (auto& fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    feeder.join();
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}

bool NumbersEqual(const json& a, const json& b) {
    if (a.is_number_integer() && b.is_number_integer()) return a.get<int64_t>() == b.get<int64_t>();
    const double x = a.get<double>(), y = b.get<double>();
    return std::fabs(x - y) <= 1e-6 * std::max({1.0, std::fabs(x), std::fabs(y)});
}

bool Equal(const json& expected, const json& actual) {
    if (expected.is_number() && actual.is_number()) return NumbersEqual(expected, actual);
    if (expected.type() != actual.type()) return false;
    if (expected.is_array()) {
        if (expected.size() != actual.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (!Equal(expected[i], actual[i])) return false;
        return true;
    }
    if (expected.is_object()) {
        if (expected.size() != actual.size()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (!actual.contains(it.key()) || !Equal(it.value(), actual.at(it.key()))) return false;
        return true;
    }
    return expected == actual;
}

// Objects are matched by the keys the expectation names; arrays and everything else exactly.
bool Contains(const json& expected, const json& actual, const std::string& where, std::string& why) {
    if (expected.is_object()) {
        if (!actual.is_object()) {
            why = where + " is " + actual.dump() + ", not an object";
            return false;
        }
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const std::string at = where + "." + it.key();
            if (!actual.contains(it.key())) {
                why = at + " is missing";
                return false;
            }
            if (!Contains(it.value(), actual.at(it.key()), at, why)) return false;
        }
        return true;
    }
    if (!Equal(expected, actual)) {
        why = where + " is " + actual.dump() + ", expected " + expected.dump();
        return false;
    }
    return true;
}

bool EndsSession(const Command& command, const json& reply) {
    if (reply.value("quit", false) == true) return true;
    if (!reply.value("ok", false)) return false;
    const json parsed = json::parse(command.text, nullptr, false);
    return parsed.is_object() && parsed.value("do", json()) == "quit";
}

// Runs one session's driver and checks its replies; returns how many replies it checked.
size_t PlaySession(const Session& session, const std::vector<std::string>& args, bool viaStdin, Failures& failures) {
    const Run run = Execute(args, viaStdin ? &session.text : nullptr);
    auto dumpStderr = [&] {
        std::cerr << "--- driver standard error (session from line " << session.line << ") ---\n"
                  << run.err << (run.err.empty() || run.err.back() == '\n' ? "" : "\n");
    };
    const int before = failures.count;
    if (run.timedOut) {
        failures.Add(session.line, "the driver did not finish within 120 s");
        dumpStderr();
        return 0;
    }
    if (run.signal) failures.Add(session.line, "the driver was ended by signal " + std::to_string(run.signal));

    std::vector<std::string> lines;
    {
        std::istringstream out(run.out);
        std::string line;
        while (std::getline(out, line)) lines.push_back(line);
        if (!run.out.empty() && run.out.back() != '\n')
            failures.Add(session.line, "standard output does not end with a newline");
    }

    size_t reply = 0;
    bool ended = false;
    for (const Command& command : session.commands) {
        if (ended) break;
        if (reply >= lines.size()) {
            failures.Add(command.line, "no reply to " + command.text);
            break;
        }
        const std::string& text = lines[reply++];
        json actual = json::parse(text, nullptr, false);
        if (actual.is_discarded() || !actual.is_object() || !actual.contains("ok") || !actual["ok"].is_boolean()) {
            failures.Add(command.line, "the reply to " + command.text + " is not a driver reply: " + text);
            continue;
        }
        const bool ok = actual["ok"].get<bool>();
        if (!ok && (!actual.contains("error") || !actual["error"].is_string() ||
                    actual["error"].get<std::string>().find('\n') != std::string::npos)) {
            failures.Add(command.line, "an error reply needs a one-line \"error\" text: " + text);
        }
        using Kind = Expectation::Kind;
        // An error reply is a failure unless an expectation asks for it or names "ok" itself.
        const bool errorAllowed = std::any_of(command.expectations.begin(), command.expectations.end(), [](const Expectation& e) {
            return e.kind == Kind::Error || ((e.kind == Kind::Subset || e.kind == Kind::Exact) && e.value.is_object() &&
                                             e.value.contains("ok"));
        });
        if (!ok && !errorAllowed)
            failures.Add(command.line, "command: " + command.text + "\n  expected: success\n  actual:   " + text);
        for (const Expectation& e : command.expectations) {
            std::string why;
            std::string expected;
            bool met = true;
            switch (e.kind) {
                case Kind::Error:
                    met = !ok && actual.value("error", std::string()).find(e.text) != std::string::npos;
                    expected = "an error containing \"" + e.text + "\"";
                    break;
                case Kind::Text:
                    met = text.find(e.text) != std::string::npos;
                    expected = "a reply containing " + e.text;
                    break;
                case Kind::Exact:
                    met = Equal(e.value, actual);
                    expected = "exactly " + e.value.dump();
                    break;
                case Kind::Subset:
                    met = Contains(e.value, actual, "reply", why);
                    expected = e.value.dump();
                    break;
            }
            if (!met)
                failures.Add(e.line, "command: " + command.text + "\n  expected: " + expected + "\n  actual:   " + text +
                                         (why.empty() ? "" : "\n  because:  " + why));
        }
        ended = EndsSession(command, actual);
    }
    for (size_t extra = reply; extra < lines.size(); ++extra)
        failures.Add(session.line, std::string(ended ? "a line after the session ended: " : "a line that answers no command: ") +
                                       lines[extra]);
    if (!run.signal && run.status != session.exitStatus)
        failures.Add(session.line, "exit status " + std::to_string(run.status) + ", expected " +
                                       std::to_string(session.exitStatus));
    if (failures.count > before) dumpStderr();
    return reply;
}

// A copy of the game's assets in `folder` with the script's files damaged or removed; "" with a failure when one of
// them is not there to damage.
std::string DamagedAssets(const Script& script, const std::filesystem::path& folder, Failures& failures) {
    namespace fs = std::filesystem;
    const fs::path assets = folder / "assets";
    std::error_code ec;
    fs::copy(KALIMOR_SOURCE_ASSETS, assets, fs::copy_options::recursive, ec);
    if (ec) {
        failures.Add(0, "cannot copy the assets folder: " + ec.message());
        return {};
    }
    constexpr size_t kKeptBytes = 60;
    for (const auto& [files, remove] : {std::pair{&script.damaged, false}, std::pair{&script.removed, true}}) {
        for (const std::string& relative : *files) {
            const fs::path file = assets / relative;
            if (!fs::is_regular_file(file, ec)) {
                failures.Add(0, std::string(remove ? "#remove " : "#damage ") + relative + ": no such file in assets/");
                return {};
            }
            if (remove) {
                fs::remove(file, ec);
            } else if (const uintmax_t size = fs::file_size(file, ec); !ec) {
                fs::resize_file(file, std::min<uintmax_t>(kKeptBytes, size), ec);
            }
            if (ec) {
                failures.Add(0, relative + ": " + ec.message());
                return {};
            }
        }
    }
    return assets.string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: scenario_runner KALIMOR SCRIPT [PROBE_DRIVER]\n";
        return 2;
    }
    const std::filesystem::path scriptFile = argv[2];
    Failures failures{scriptFile.filename().string()};
    Script script;
    if (!LoadScript(scriptFile, script, failures)) return 1;
    if (script.probe && argc < 4) {
        failures.Add(0, "the script wants the probe driver, and none was given");
        return 1;
    }

    std::vector<std::string> args = {script.probe ? argv[3] : argv[1], "--headless"};
    args.insert(args.end(), script.extraArgs.begin(), script.extraArgs.end());
    // The folder a multi-session script's sessions share, removed when the run is over.
    std::optional<engine::TempFolder> shared;
    if (script.sharedData) {
        std::string error;
        shared = engine::TempFolder::Create("kalimor-scenario-", &error);
        if (!shared) {
            failures.Add(0, "cannot make a folder for the sessions' data: " + error);
            return 1;
        }
        args.insert(args.end(), {"--data-dir", (shared->path() / "data").string()});
    }

    // Damaged assets are a copy of the shipped ones, removed with the run.
    std::optional<engine::TempFolder> assets;
    if (!script.damaged.empty() || !script.removed.empty()) {
        std::string error;
        assets = engine::TempFolder::Create("kalimor-assets-", &error);
        if (!assets) {
            failures.Add(0, "cannot make a folder for the damaged assets: " + error);
            return 1;
        }
        const std::string folder = DamagedAssets(script, assets->path(), failures);
        if (folder.empty()) return 1;
        args.insert(args.end(), {"--assets", folder});
    }

    size_t replies = 0;
    for (size_t i = 0; i < script.sessions.size(); ++i) {
        const Session& session = script.sessions[i];
        std::vector<std::string> sessionArgs = args;
        if (!script.viaStdin) {
            // One session is the script itself; several each get a file of their own lines.
            std::filesystem::path file = scriptFile;
            if (script.sharedData) {
                file = shared->path() / ("session-" + std::to_string(i + 1) + ".jsonl");
                std::ofstream(file, std::ios::binary) << session.text;
            }
            sessionArgs.insert(sessionArgs.end(), {"--script", file.string()});
        }
        replies += PlaySession(session, sessionArgs, script.viaStdin, failures);
    }

    if (failures.count > 0) {
        std::cerr << failures.count << " failure(s)\n";
        return 1;
    }
    std::cout << scriptFile.filename().string() << ": " << replies << " replies as expected";
    if (script.sessions.size() > 1)
        std::cout << " in " << script.sessions.size() << " sessions\n";
    else
        std::cout << ", exit status " << script.sessions.front().exitStatus << "\n";
    return 0;
}
