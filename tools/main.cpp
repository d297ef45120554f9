/*
 * Hands the command-line arguments, without the program name, to RunPadsim and returns its result
 * as the exit code.
 */
#include <iostream>

#include "CommandRegistry.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return padsim::RunPadsim(arguments, std::cout, std::cerr);
}
