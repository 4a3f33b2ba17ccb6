// SPDX-License-Identifier: Apache-2.0
#pragma once

namespace kvx::engine {

/// The two desktop settings that make the wizard drop its decoration: each call reads the
/// setting afresh, so a change shows on the next page. Tests replace it.
class IAccessibilitySettings {
public:
    virtual ~IAccessibilitySettings() = default;
    /// True when the desktop's high-contrast setting can be read and is on.
    virtual bool IsHighContrast() const = 0;
    /// True when a screen reader (an assistive technology client) is active.
    virtual bool IsScreenReader() const = 0;
};

} // namespace kvx::engine
