// SPDX-License-Identifier: Apache-2.0
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "kvx/storetool/store_tool.h"

// Adopts the user's locale before anything else, so the code set taken from it fits the
// environment, then runs the store tool on the arguments after the program name.
int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kvx::storetool::runStoreTool(args, std::cout, std::cerr,
                                        kvx::text::CodeSet::fromCurrentLocale());
}
