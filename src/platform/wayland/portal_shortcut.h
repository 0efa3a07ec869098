#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace tolvan {

// One shortcut as the desktop portal's GlobalShortcuts interface sends it: (sa{sv}), an id and
// its properties (description, preferred_trigger, trigger_description).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut);
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut);

// Makes PortalShortcut and lists of it known to QtDBus; safe to call more than once.
void registerPortalShortcutType();

// Whether a portal answer's list of shortcuts (a(sa{sv})) holds the given id.
bool containsShortcut(const QVariant &shortcuts, const QString &id);

} // namespace tolvan

Q_DECLARE_METATYPE(tolvan::PortalShortcut)
