/*
 * Builds the tray menu's eight items and paints the menu by hand. Each item is added with its
 * built-in caption, an icon and an Item record in items_ that keeps its colour and picture;
 * applyTexts later puts in the loaded language's captions. fitWidth recomputes the minimum width
 * from the widest caption whenever the captions change. paintEvent lets Qt lay out the rows, hands
 * each one to TrayMenuPainter with the record found for its action, and draws the banner last.
 */
#include "ui/tray_menu.h"

#include "texts/text_codec.h"
#include "ui/built_in_text.h"
#include "ui/tray_menu_painter.h"

#include <QAction>
#include <QPainter>
#include <QPaintEvent>
#include <QStyle>

#include <algorithm>

namespace tolvan {

namespace {

// The menu pictures, by picture number.
const char *const kPictures[] = {":/ui/menu0-albums.png", ":/ui/menu1-settings.png", ":/ui/menu2-exit.png",
                                 ":/ui/menu3-site.png",   ":/ui/menu4-addon.png",    ":/ui/menu5-change.png",
                                 ":/ui/menu6-info.png",   ":/ui/menu7-mail.png",     ":/ui/menu8-calendar.png"};

// Blue for the first item (change the wallpaper), black for the others.
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

} // namespace

TrayMenu::TrayMenu(QWidget *parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("PopupMenu1"));
    // The last argument picks from kPictures: 5 is menu5-change.png.
    Wisselachtergrond1 = addItem("Wisselachtergrond1", Text::TaakBalkMenu_Label1, kBlue, 5);
    addSeparator();
    Configuratie1 = addItem("Configuratie1", Text::TaakBalkMenu_Label2, kBlack, 0);
    Configuratie2 = addItem("Configuratie2", Text::TaakBalkMenu_Label3, kBlack, 1);
    Kalender1 = addItem("Kalender1", Text::TaakBalkMenu_Label4, kBlack, 8);
    Addon1 = addItem("Addon1", Text::TaakBalkMenu_Label5, kBlack, 4);
    Info1 = addItem("Info1", Text::TaakBalkMenu_Label6, kBlack, 6);
    Afsluiten1 = addItem("Afsluiten1", Text::TaakBalkMenu_Label7, kBlack, 2);
    addSeparator();
    Kijkopdesitenaarnieuweafbeeldingen1 =
        addItem("Kijkopdesitenaarnieuweafbeeldingen1", Text::TaakBalkMenu_Label8, kBlack, 3);
    // fitWidth reads items_, so it runs after every item has been added.
    fitWidth();
}

QAction *TrayMenu::addItem(const char *name, Text caption, const QColor &textColour, int picture)
{
    QAction *action = addAction(builtInText(caption));
    action->setObjectName(QString::fromLatin1(name));
    // kPictures has nine entries, so `picture` must lie in 0..8.
    const QPixmap pixmap(QString::fromLatin1(kPictures[picture]));
    action->setIcon(QIcon(pixmap)); // so that the rows are tall enough for the pictures
    // paintEvent draws this kept pixmap itself and does not use the action's icon.
    items_.push_back(Item{action, textColour, pixmap});
    return action;
}

void TrayMenu::setVersion(const QString &version)
{
    version_ = version;
    // A repaint, so that the banner shows the new version.
    update();
}

void TrayMenu::applyTexts(const LanguageTexts &texts)
{
    const std::pair<QAction *, Text> captions[] = {
        {Wisselachtergrond1, Text::TaakBalkMenu_Label1}, {Configuratie1, Text::TaakBalkMenu_Label2},
        {Configuratie2, Text::TaakBalkMenu_Label3},      {Kalender1, Text::TaakBalkMenu_Label4},
        {Addon1, Text::TaakBalkMenu_Label5},             {Info1, Text::TaakBalkMenu_Label6},
        {Afsluiten1, Text::TaakBalkMenu_Label7},         {Kijkopdesitenaarnieuweafbeeldingen1, Text::TaakBalkMenu_Label8}};
    // These are the keys the constructor used, so each action takes the loaded text for its own
    // caption.
    for (const auto &[action, key] : captions)
        action->setText(displayText(texts[key]));
    // Translated captions can be wider or narrower than the built-in ones, so the width is
    // recomputed.
    fitWidth();
}

// Wide enough for the longest caption after the picture column.
void TrayMenu::fitWidth()
{
    int widest = 0;
    for (const Item &item : items_)
        widest = std::max(widest, fontMetrics().horizontalAdvance(item.action->text()));
    const int frame = insideOrigin().x();
    // The 24 is room after the caption. With a frame of 1 and a widest caption of 100 px: 2 + 45 +
    // 100 + 24 = 171.
    setMinimumWidth(2 * frame + TrayMenuPainter::kTextLeft + widest + 24);
}

QPoint TrayMenu::insideOrigin() const
{
    // The style's width of the frame around the menu's contents, used for both x and y.
    const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    return {frame, frame};
}

void TrayMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Window));
    const QPoint origin = insideOrigin();
    if (origin.x() > 0) {
        painter.setPen(colours.color(QPalette::Mid));
        // Shrunk by one pixel so that the outline's right and bottom lines fall inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // From here on, coordinates are the inside ones TrayMenuPainter expects.
    painter.translate(origin);
    // The last x inside the frame: a width of 200 with a frame of 1 gives 197.
    const int insideRight = width() - 2 * origin.x() - 1;
    TrayMenuPainter drawing(painter, colours);
    for (QAction *action : actions()) {
        // actionGeometry is in widget coordinates, so the row is moved back by the frame to match
        // the translated painter.
        QRect row = actionGeometry(action).translated(-origin);
        // Stretched to the inner right edge, so that the fill and the highlight span the whole
        // row.
        row.setRight(insideRight);
        if (action->isSeparator()) {
            drawing.drawSeparator(row);
            continue;
        }
        const auto item = std::find_if(items_.begin(), items_.end(), [action](const Item &i) { return i.action == action; });
        // Actions that were not added through addItem have no record and are not drawn.
        if (item == items_.end())
            continue;
        drawing.drawItem(row, action->text(), item->textColour, item->picture, action == activeAction());
    }
    // Drawn after the rows, over the column left of kItemLeft.
    drawing.DrawMenuBanner(version_);
}

} // namespace tolvan
