// SPDX-License-Identifier: Apache-2.0
#include <clocale>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "kvx/storetool/store_tool.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    // A file size limit then fails the write with EFBIG, which is reported and cleaned up,
    // instead of ending the process with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kvx::storetool::runStoreTool(args, std::cout, std::cerr,
                                        kvx::text::CodeSet::fromCurrentLocale());
}
