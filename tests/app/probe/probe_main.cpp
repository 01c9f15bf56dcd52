// kalimor_probe: the game's binary with the test components registered, for scenario scripts that drive them.
#include "app/cli/Main.h"
#include "tests/app/probe/DriverProbe.h"

int main(int argc, char** argv) { return app::RunMain(argc, argv, {app::test::RegisterProbe}); }
