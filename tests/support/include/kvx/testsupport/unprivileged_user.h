// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdlib>
#include <stdexcept>

#include <unistd.h>

namespace kvx::testsupport {

/// Runs with the effective user "nobody" while it lives, when the tests run as root, so that
/// file permissions apply.
class AsUnprivilegedUser {
public:
    AsUnprivilegedUser() : m_wasRoot(::geteuid() == 0) {
        if (m_wasRoot && ::seteuid(65534) != 0)
            throw std::runtime_error("seteuid");
    }
    ~AsUnprivilegedUser() {
        if (m_wasRoot && ::seteuid(0) != 0)
            std::abort();
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

private:
    bool m_wasRoot;
};

} // namespace kvx::testsupport
