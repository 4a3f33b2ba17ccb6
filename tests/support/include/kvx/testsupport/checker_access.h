// SPDX-License-Identifier: Apache-2.0
#pragma once

// Tests that run the real kvxchain need a user it serves: root or a member of tesseladm.

#include <optional>
#include <string>

#include "kvx/testsupport/ci.h"

namespace kvx::testsupport {

/// Why kvxchain would refuse the user running the tests, asked the way kvxchain asks it; empty
/// when it serves this user.
std::optional<std::string> whyCheckerRefusesThisUser();

} // namespace kvx::testsupport

/// Skips the current test, with the reason, when kvxchain would refuse this user (fails it in CI).
#define KVX_SKIP_UNLESS_CHECKER_SERVES_THIS_USER()                                                 \
    do {                                                                                           \
        if (const auto kvxRefusal = ::kvx::testsupport::whyCheckerRefusesThisUser()) {             \
            KVX_SKIP_OUTSIDE_CI(*kvxRefusal);                                                      \
        }                                                                                          \
    } while (false)
