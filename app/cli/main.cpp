// vtsk: the command-line companion and headless scheduler.
#include "app/cli/command_table.h"

int main(int argc, char** argv) { return vtsk::cli::Main(argc, argv); }
