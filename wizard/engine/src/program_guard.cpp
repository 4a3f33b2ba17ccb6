// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/program_guard.h"

#include <cstdlib>
#include <exception>
#include <new>

namespace kvx::engine {

// Returns body's result, or EXIT_FAILURE after an escaping exception is reported on err with the
// program name. bad_alloc derives from std::exception, so it must be caught first to get its own
// message.
int RunGuarded(const char* program, const std::function<int()>& body, std::FILE* err) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        std::fprintf(err, "%s: stopped because memory ran out.\n", program);
    } catch (const std::exception& e) {
        std::fprintf(err, "%s: stopped by an unexpected error: %s.\n", program, e.what());
    } catch (...) {
        std::fprintf(err, "%s: stopped by an unexpected error.\n", program);
    }
    std::fflush(err);
    return EXIT_FAILURE;
}

} // namespace kvx::engine
