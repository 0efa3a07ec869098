#pragma once

#include <QMenu>

class QAction;

namespace tolvan {

// The tray icon's menu: change the wallpaper, open a tab, exit, go to the site.
class TrayMenu : public QMenu {
    Q_OBJECT
public:
    explicit TrayMenu(QWidget *parent);

    QAction *Wisselachtergrond1 = nullptr;
    QAction *Configuratie1 = nullptr; // "Beheer Fotoalbums"
    QAction *Configuratie2 = nullptr; // "Instellingen"
    QAction *Kalender1 = nullptr;
    QAction *Addon1 = nullptr;
    QAction *Info1 = nullptr;
    QAction *Afsluiten1 = nullptr;
    QAction *Kijkopdesitenaarnieuweafbeeldingen1 = nullptr;
};

} // namespace tolvan
