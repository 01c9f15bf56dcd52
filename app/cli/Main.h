#pragma once
// The whole of `kalimor`'s main(): reads the command line and runs what it asks for. Test programs call it with more
// component types registered, so scenario tests can drive components that ship only with the tests.
#include <functional>
#include <iosfwd>
#include <span>
#include <string_view>

namespace app {

class Runtime;

struct MainHooks {
    // Runs when the session's runtime is made, before any scene loads (see RuntimeSettings::extend).
    std::function<void(Runtime&)> extend;
};

// The process exit status: 0 done, 1 a fault of the driver, 2 unusable arguments.
int RunMain(std::span<const std::string_view> args, std::ostream& out, std::ostream& err, const MainHooks& hooks = {});
int RunMain(int argc, char** argv, const MainHooks& hooks = {});

}  // namespace app
