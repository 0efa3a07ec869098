#include "ui/tray_menu.h"

#include <QAction>

namespace tolvan {

namespace {

QAction *addItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

TrayMenu::TrayMenu(QWidget *parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("PopupMenu1"));
    Wisselachtergrond1 = addItem(this, "Wisselachtergrond1", QStringLiteral("Wissel achtergrond [Ctrl+Shift+A]"));
    QFont bold = Wisselachtergrond1->font();
    bold.setBold(true);
    Wisselachtergrond1->setFont(bold);
    addSeparator();
    Configuratie1 = addItem(this, "Configuratie1", QStringLiteral("Beheer Fotoalbums"));
    Configuratie2 = addItem(this, "Configuratie2", QStringLiteral("Instellingen"));
    Kalender1 = addItem(this, "Kalender1", QStringLiteral("Kalender"));
    Addon1 = addItem(this, "Addon1", QStringLiteral("Add-on"));
    Info1 = addItem(this, "Info1", QStringLiteral("Info"));
    Afsluiten1 = addItem(this, "Afsluiten1", QStringLiteral("Afsluiten"));
    addSeparator();
    Kijkopdesitenaarnieuweafbeeldingen1 =
        addItem(this, "Kijkopdesitenaarnieuweafbeeldingen1", QStringLiteral("Zoek nieuwe afbeeldingen"));
}

} // namespace tolvan
