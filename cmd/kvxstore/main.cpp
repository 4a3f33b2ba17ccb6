// SPDX-License-Identifier: Apache-2.0
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "kvx/storetool/store_tool.h"

namespace {

// The failure status a command documents: complete's and verify's are kvxchain's (6 out of
// memory, 8 any other failure), create's and list's 2.
int failureStatus(int argc, char** argv, bool outOfMemory) {
    if (argc > 1 && (std::strcmp(argv[1], "complete") == 0 || std::strcmp(argv[1], "verify") == 0))
        return outOfMemory ? 6 : 8;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Nothing may end the program unannounced: whatever escapes the commands is said in one
    // sentence and ends it with the command's failure status.
    try {
        std::setlocale(LC_ALL, "");
        // A file size limit then fails the write with EFBIG, which is reported and cleaned up,
        // instead of ending the process with a temporary file left behind.
        std::signal(SIGXFSZ, SIG_IGN);
        const std::vector<std::string> args(argv + 1, argv + argc);
        return kvx::storetool::runStoreTool(args, std::cout, std::cerr,
                                            kvx::text::CodeSet::fromCurrentLocale());
    } catch (const std::bad_alloc&) {
        std::fputs("kvxstore: stopped because memory ran out.\n", stderr);
        return failureStatus(argc, argv, true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvxstore: stopped by an unexpected error: %s.\n", e.what());
    } catch (...) {
        std::fputs("kvxstore: stopped by an unexpected error.\n", stderr);
    }
    return failureStatus(argc, argv, false);
}
