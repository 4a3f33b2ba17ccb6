// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/engine/accessibility_settings.h"

namespace kvx::ui {

/// The accessibility settings of the running desktop. High contrast comes from the desktop's
/// settings portal over the session bus ("org.freedesktop.appearance" "contrast", or the
/// desktop's own "org.gnome.desktop.a11y.interface" "high-contrast"); without a portal it reads
/// as off. A screen reader is on while an assistive technology has Qt's accessibility active.
class CDesktopAccessibility final : public kvx::engine::IAccessibilitySettings {
public:
    bool IsHighContrast() const override;
    bool IsScreenReader() const override;
};

} // namespace kvx::ui
