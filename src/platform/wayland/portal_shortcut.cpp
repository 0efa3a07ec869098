/*
 * Marshals a shortcut to and from the D-Bus structure (sa{sv}), id first, then properties.
 * Registration of the type and its list with QtDBus runs once per process, and containsShortcut()
 * relies on it to read a portal's list.
 */
#include "platform/wayland/portal_shortcut.h"

#include <QDBusMetaType>

#include <algorithm>

namespace tolvan {

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

void registerPortalShortcutType()
{
    // A function-local static is initialised only once, even under concurrent calls, so the
    // registration runs once.
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        return true;
    }();
    (void)registered;
}

bool containsShortcut(const QVariant &shortcuts, const QString &id)
{
    registerPortalShortcutType();
    // qdbus_cast needs the registration above to read the list; an empty list gives false.
    const auto list = qdbus_cast<QList<PortalShortcut>>(shortcuts);
    return std::any_of(list.begin(), list.end(), [&](const PortalShortcut &shortcut) { return shortcut.id == id; });
}

} // namespace tolvan
