// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/program_guard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace kvx::engine {
namespace {

// Lets unique_ptr close the temporary stream when RunBody returns, whether the body returned or
// threw.
struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

struct Guarded {
    int status;
    std::string printed;
};

// Runs body under RunGuarded with a fresh temporary file as its error stream, then rewinds the
// file and reads back all that was written, so a test sees the status and the message together.
Guarded RunBody(const std::function<int()>& body) {
    const std::unique_ptr<std::FILE, FileCloser> err(std::tmpfile());
    Guarded result{RunGuarded("kvxprepw", body, err.get()), {}};
    std::rewind(err.get());
    for (int c = std::fgetc(err.get()); c != EOF; c = std::fgetc(err.get()))
        result.printed += static_cast<char>(c);
    return result;
}

TEST(RunGuarded, AnyExceptionBecomesOneSentenceAndAFailureStatusAfterCleanUp) {
    struct Case {
        const char* name;
        std::function<void()> thrower;
        const char* printed;
    };
    const Case cases[] = {
        {"memory", [] { throw std::bad_alloc(); }, "kvxprepw: stopped because memory ran out.\n"},
        {"standard", [] { throw std::runtime_error("no such thing"); },
         "kvxprepw: stopped by an unexpected error: no such thing.\n"},
        {"anything else", [] { throw 42; }, "kvxprepw: stopped by an unexpected error.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool cleanedUp = false;
        const Guarded guarded = RunBody([&] {
            // A shared_ptr holding null still calls its deleter when destroyed, so cleanedUp turns
            // true only if the body's stack was unwound before RunGuarded reported.
            const std::shared_ptr<void> cleanUp(nullptr, [&](void*) { cleanedUp = true; });
            c.thrower();
            return 0;
        });
        EXPECT_EQ(guarded.status, 1);
        EXPECT_EQ(guarded.printed, c.printed);
        EXPECT_TRUE(cleanedUp);
    }

    // A body that returns normally keeps its own status and prints nothing.
    const Guarded normal = RunBody([] { return 3; });
    EXPECT_EQ(normal.status, 3);
    EXPECT_EQ(normal.printed, "");
}

} // namespace
} // namespace kvx::engine
