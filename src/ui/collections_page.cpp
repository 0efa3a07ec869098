/*
 * Builds the fixed-layout "Collecties" tab and keeps it laid out as its size changes. The
 * constructor creates every label, speed button, list and the preview panel, builds the two
 * context menus, sizes the page to kDesignWidth x kDesignHeight and then places the controls.
 * resizeEvent places them again on each later resize. placeControls works from the difference
 * between the current and the designed size, so each control's position is a designed coordinate
 * plus dx, dy or neither. The preview keeps the unscaled thumbnail apart from the copy that Image2
 * shows.
 */
#include "ui/collections_page.h"

#include "ui/built_in_text.h"
#include "ui/collection_list.h"
#include "ui/elided_label.h"
#include "ui/named_label.h"
#include "ui/picture_list_view.h"
#include "ui/speed_glyphs.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace tolvan {

namespace {

// This is the size of Image2 inside Panel3; showPreview scales any larger thumbnail down to fit
// it.
constexpr int kPreviewWidth = 128;
constexpr int kPreviewHeight = 102;

// A bold value of the picture information; a long title ends in "…".
QLabel *valueLabel(QWidget *parent, const char *name)
{
    // It is created as an ElidedLabel but returned as a plain QLabel pointer, so callers set its
    // text through QLabel while the elided painting still applies.
    auto *label = new ElidedLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The button is 23 x 22 with a 16 x 16 icon and takes no keyboard focus; an empty glyph leaves it
// without an icon.
QToolButton *makeSpeedButton(QWidget *parent, const char *name, Text hint, const QPixmap &glyph)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(builtInText(hint));
    button->setIcon(glyph);
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::NoFocus);
    button->resize(23, 22);
    return button;
}

// Adds an entry with icon number `picture` of imageList2 and a built-in caption. The same number
// gives the same icon in both menus: 1 for the up items, 0 for the down items and 5 for both
// delete items.
QAction *makeItem(QMenu *menu, const char *name, Text caption, int picture)
{
    QAction *item = menu->addAction(QIcon(imageList2(picture)), builtInText(caption));
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

} // namespace

CollectionsPage::CollectionsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet1"));
    QFont pageFont = font();
    pageFont.setPixelSize(11);
    setFont(pageFont);

    Label1 = makeLabel(this, "Label1", builtInText(Text::Tab1_Label1), true);
    Label2 = makeLabel(this, "Label2", {});
    Label11 = makeLabel(this, "Label11", {});

    // Collection commands; SpeedButton6 and SpeedButton11 carry their own glyphs, the
    // others get theirs from ImageList2 at start-up.
    SpeedButton6 = makeSpeedButton(this, "SpeedButton6", Text::Tab1_Hint4, newDragDropCollectionGlyph());
    SpeedButton11 = makeSpeedButton(this, "SpeedButton11", Text::Tab1_Hint1, newLinkedCollectionGlyph());
    SpeedButton9 = makeSpeedButton(this, "SpeedButton9", Text::Tab1_Hint9, {});
    SpeedButton3 = makeSpeedButton(this, "SpeedButton3", Text::Tab1_Hint2, {});
    SpeedButton4 = makeSpeedButton(this, "SpeedButton4", Text::Tab1_Hint3, {});
    SpeedButton5 = makeSpeedButton(this, "SpeedButton5", Text::Tab1_Hint5, {});
    // Picture commands, kept at the right edge.
    SpeedButton10 = makeSpeedButton(this, "SpeedButton10", Text::Tab1_Hint10, {});
    SpeedButton7 = makeSpeedButton(this, "SpeedButton7", Text::Tab1_Hint6, {});
    SpeedButton8 = makeSpeedButton(this, "SpeedButton8", Text::Tab1_Hint7, {});
    SpeedButton2 = makeSpeedButton(this, "SpeedButton2", Text::Tab1_Hint8, {});

    StringGrid1 = new CollectionList(this);
    StringGrid2 = new PictureListView(this);

    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::WinPanel);
    Panel3->setFrameShadow(QFrame::Sunken);
    Panel3->resize(137, 113);
    // Image2 is a child of Panel3, so it moves with the panel when placeControls moves Panel3.
    Image2 = new QLabel(Panel3);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(5, 4, kPreviewWidth, kPreviewHeight);
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label14 = makeLabel(this, "Label14", builtInText(Text::Tab1_Label2));
    Label13 = valueLabel(this, "Label13");
    Label18 = makeLabel(this, "Label18", builtInText(Text::Tab1_Label3));
    Label17 = valueLabel(this, "Label17");
    Label15 = makeLabel(this, "Label15", builtInText(Text::Tab1_Label4));
    Label16 = valueLabel(this, "Label16");
    Label19 = makeLabel(this, "Label19", builtInText(Text::Tab1_Label5));
    Label12 = valueLabel(this, "Label12");

    buildMenus();
    // The explicit placeControls call places everything at the designed size right away, and it
    // needs every control above to exist already; resizeEvent repeats it for each later size.
    resize(kDesignWidth, kDesignHeight);
    placeControls();
}

void CollectionsPage::buildMenus()
{
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Collectieomhoog1 = makeItem(PopupMenu2, "Collectieomhoog1", Text::Tab1_Hint2, 1);
    Collectieomlaag1 = makeItem(PopupMenu2, "Collectieomlaag1", Text::Tab1_Hint3, 0);
    WijzigCollectienaam1 = makeItem(PopupMenu2, "WijzigCollectienaam1", Text::Tab1_Hint9, 2);
    PopupMenu2->addSeparator();
    NieuweDragDropcollectie1 = makeItem(PopupMenu2, "NieuweDragDropcollectie1", Text::Tab1_Hint4, 3);
    NieuweGelinktecollectie1 = makeItem(PopupMenu2, "NieuweGelinktecollectie1", Text::Tab1_Hint1, 4);
    PopupMenu2->addSeparator();
    Collectieverwijderen1 = makeItem(PopupMenu2, "Collectieverwijderen1", Text::Tab1_Hint5, 5);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Wijzignaamimage1 = makeItem(PopupMenu3, "Wijzignaamimage1", Text::Tab1_Hint10, 6);
    Imageomhoog1 = makeItem(PopupMenu3, "Imageomhoog1", Text::Tab1_Hint6, 1);
    Imageomlaag1 = makeItem(PopupMenu3, "Imageomlaag1", Text::Tab1_Hint7, 0);
    PopupMenu3->addSeparator();
    Imageverwijderen1 = makeItem(PopupMenu3, "Imageverwijderen1", Text::Tab1_Hint8, 5);
}

void CollectionsPage::placeControls()
{
    // Growth beyond the designed size: the collection list grows downward (the preview
    // and its labels stay below it), the picture list in both directions, and the
    // picture commands stay at the right edge.
    const int dx = width() - kDesignWidth;
    // Example: at 773 x 451, dx is 100 and dy is 50. The counters become 290 wide, SpeedButton10
    // moves to x 620, StringGrid1 becomes 275 high, StringGrid2 becomes 445 x 363, and Panel3
    // moves to y 330.
    const int dy = height() - kDesignHeight;

    Label1->move(8, 8);
    Label1->adjustSize();
    Label2->move(320, 8);
    Label11->move(320, 24);
    // The counters run from x 320 to 510 + dx. std::max keeps the width at 0 rather than negative
    // when the page is more than 190 pixels narrower than designed.
    for (QLabel *counter : {Label2, Label11})
        counter->resize(std::max(0, 510 + dx - 320), counter->sizeHint().height());

    const std::pair<QToolButton *, int> left[] = {{SpeedButton6, 8},  {SpeedButton11, 32}, {SpeedButton9, 64},
                                                  {SpeedButton3, 96}, {SpeedButton4, 120}, {SpeedButton5, 288}};
    for (const auto &[button, x] : left)
        button->setGeometry(x, 24, 23, 22);
    // The picture buttons shift right by dx, so they keep their distance from the right edge.
    const std::pair<QToolButton *, int> right[] = {
        {SpeedButton10, 520}, {SpeedButton7, 552}, {SpeedButton8, 576}, {SpeedButton2, 640}};
    for (const auto &[button, x] : right)
        button->setGeometry(x + dx, 24, 23, 22);

    // The collection list keeps its width of 305 and grows only in height. 45 is the floor for
    // both lists' sizes: a dy of -200 gives 45 here instead of 25.
    StringGrid1->setGeometry(8, 48, 305, std::max(45, 225 + dy));
    StringGrid2->setGeometry(320, 48, std::max(45, 345 + dx), std::max(45, 313 + dy));

    // Panel3 and the information labels follow the bottom by dy, so they stay beneath StringGrid1,
    // whose bottom is at 273 + dy.
    Panel3->move(8, 280 + dy);
    // Caption and value labels alternate at x 160 beside the panel, each 152 wide, so long values
    // elide there.
    const std::pair<QLabel *, int> info[] = {{Label14, 278}, {Label13, 290}, {Label18, 308}, {Label17, 320},
                                             {Label15, 338}, {Label16, 350}, {Label19, 368}, {Label12, 380}};
    for (const auto &[label, y] : info)
        label->setGeometry(160, y + dy, 152, label->sizeHint().height());
}

void CollectionsPage::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first; placeControls then reads width() and height(), which already
    // hold the new size.
    QWidget::resizeEvent(event);
    placeControls();
}

void CollectionsPage::showPreview(const QPixmap &thumbnail)
{
    // The unscaled thumbnail is kept for previewThumbnail even when the shown copy is scaled.
    thumbnail_ = thumbnail;
    // The thumbnail is scaled only when a side exceeds the box and is never enlarged. For example,
    // 256 x 102 becomes 128 x 51, while 100 x 80 is shown as is.
    if (thumbnail.width() > kPreviewWidth || thumbnail.height() > kPreviewHeight)
        Image2->setPixmap(thumbnail.scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        Image2->setPixmap(thumbnail);
}

void CollectionsPage::clearPreview()
{
    thumbnail_ = QPixmap();
    Image2->clear();
}

} // namespace tolvan
