// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdio>
#include <functional>

namespace kvx::engine {

/// Runs a program's body so that no exception ends the process unannounced. Whatever escapes
/// `body` (after the destructors of everything it made have run, so the log's temporary file is
/// gone) is told as one sentence on `err`, "<program>: stopped ...", and gives exit status 1.
/// Otherwise the body's own status is returned.
int RunGuarded(const char* program, const std::function<int()>& body, std::FILE* err = stderr);

} // namespace kvx::engine
