// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/engine/locale_selection.h"

#include <cstdint>

namespace kvx::testsupport {

/// A user whose locale is the given identifier, on a system without one; every locale counts
/// as installed, and setting the thread's locale changes nothing.
class FixedLocaleSource final : public kvx::engine::ILocaleSource {
public:
    explicit FixedLocaleSource(std::uint32_t user) : m_user(user) {}
    std::uint32_t UserDefaultLocaleId() const override { return m_user; }
    std::uint32_t SystemDefaultLocaleId() const override { return 0; }
    bool IsValidAndInstalled(std::uint32_t) const override { return true; }
    void SetThreadLocale(std::uint32_t) override {}

private:
    std::uint32_t m_user;
};

} // namespace kvx::testsupport
