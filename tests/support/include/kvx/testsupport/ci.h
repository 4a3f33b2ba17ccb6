// SPDX-License-Identifier: Apache-2.0
#pragma once

// Some tests need something of the machine: a user the checker serves, root, a locale. Without it
// they are skipped, except in CI (CI=true): there a test that cannot run is a failure, so that the
// suite never goes green without them.

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace kvx::testsupport {

/// Whether the tests run in CI: the environment variable CI is "true".
inline bool runningInCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::strcmp(ci, "true") == 0;
}

} // namespace kvx::testsupport

/// Skips the current test with `reason` (text that may be streamed, `"a " << b`), or fails it
/// when running in CI.
#define KVX_SKIP_OUTSIDE_CI(reason)                                                                \
    do {                                                                                           \
        if (::kvx::testsupport::runningInCi()) {                                                   \
            GTEST_FAIL() << "CI=true, and this test cannot run: " << reason;                       \
        }                                                                                          \
        GTEST_SKIP() << reason;                                                                    \
    } while (false)
