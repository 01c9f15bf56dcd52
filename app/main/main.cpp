// kalimor: the game. See `kalimor --help`.
#include "app/cli/Main.h"

int main(int argc, char** argv) { return app::RunMain(argc, argv); }
