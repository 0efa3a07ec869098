#pragma once

#include "core/language_texts.h"

#include <QColor>
#include <QMenu>
#include <QPixmap>

#include <vector>

class QAction;

namespace tolvan {

// The tray icon's menu: change the wallpaper, open a tab, exit, go to the site. It is
// drawn by hand (TrayMenuPainter): a banner on its left, pictures and coloured captions.
class TrayMenu : public QMenu {
    Q_OBJECT
public:
    explicit TrayMenu(QWidget *parent);

    // The version written in the banner.
    void setVersion(const QString &version);
    // The captions of section "TaakBalkMenu" of the loaded language.
    void applyTexts(const LanguageTexts &texts);
    // The top-left corner of the drawing inside the menu's frame.
    QPoint insideOrigin() const;

    QAction *Wisselachtergrond1 = nullptr;
    QAction *Configuratie1 = nullptr; // "Beheer Fotoalbums"
    QAction *Configuratie2 = nullptr; // "Instellingen"
    QAction *Kalender1 = nullptr;
    QAction *Addon1 = nullptr;
    QAction *Info1 = nullptr;
    QAction *Afsluiten1 = nullptr;
    QAction *Kijkopdesitenaarnieuweafbeeldingen1 = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Item {
        QAction *action;
        QColor textColour;
        QPixmap picture;
    };
    QAction *addItem(const char *name, Text caption, const QColor &textColour, int picture);
    void fitWidth();

    std::vector<Item> items_;
    QString version_;
};

} // namespace tolvan
