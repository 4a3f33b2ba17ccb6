// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/desktop_accessibility.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QVariant>

#include <optional>

namespace kvx::ui {

namespace {

constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
// A page activation waits for the answer; a portal that does not answer soon counts as none.
constexpr int kPortalTimeoutMs = 250;

// True when the session has a bus to ask; without one, asking would start a bus of its own.
bool HasSessionBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

// The session bus when the settings portal is on it: asked once for all settings read.
std::optional<QDBusConnection> PortalBus() {
    if (!HasSessionBus())
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(QLatin1String(kPortalService)).value()) {
        return std::nullopt;
    }
    return bus;
}

// One setting read through the portal; an invalid variant when it cannot be read.
QVariant ReadPortalSetting(QDBusConnection& bus, const QString& settingsNamespace,
                           const QString& key) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(kPortalService), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << settingsNamespace << key;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kPortalTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // The value comes wrapped in a variant, and older portals wrap it twice.
    QVariant value = reply.arguments().constFirst();
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

bool CDesktopAccessibility::IsHighContrast() const {
    std::optional<QDBusConnection> bus = PortalBus();
    if (!bus)
        return false;
    const QVariant contrast = ReadPortalSetting(*bus, QStringLiteral("org.freedesktop.appearance"),
                                                QStringLiteral("contrast"));
    if (contrast.isValid())
        return contrast.toUInt() == 1;
    const QVariant highContrast = ReadPortalSetting(
        *bus, QStringLiteral("org.gnome.desktop.a11y.interface"), QStringLiteral("high-contrast"));
    return highContrast.isValid() && highContrast.toBool();
}

bool CDesktopAccessibility::IsScreenReader() const {
    return QAccessible::isActive();
}

} // namespace kvx::ui
