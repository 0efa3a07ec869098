/*
 * Builds the add-on tab and ties its list, info pane, preview and buttons to the page's own table,
 * list_. StringGrid4's model holds a reference to list_ rather than a copy, so each edit of the
 * table is followed by listChanged or a viewport repaint to bring the view up to date.
 * TabSheet4Show merges the add-on folders on disk into the table and shows the first row. A click
 * on the list either flips a row's autostart flag or shows that row's description and preview.
 * Start, stop and delete act on the current row's folder; stop and delete do nothing on disk or
 * processes unless AddonFolders::realFolder resolves that folder.
 */
#include "ui/addon_page.h"

#include "addons/addon_files.h"
#include "addons/addon_info.h"
#include "addons/addon_launcher.h"
#include "addons/addon_list.h"
#include "addons/addon_merge.h"
#include "addons/addon_processes.h"
#include "addons/addon_terminator.h"
#include "addons/addon_trash.h"
#include "core/io_error.h"
#include "texts/text_codec.h"
#include "ui/addon_list_view.h"
#include "ui/app_context.h"
#include "ui/built_in_text.h"
#include "ui/confirm_dialog.h"
#include "ui/error_text.h"
#include "ui/elided_label.h"
#include "ui/named_label.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <QUrlQuery>

#include <iostream>

namespace tolvan {

namespace {

// Sets the object name and the fixed geometry in one call and returns the widget as its own type,
// so build() can create a control and store it in a typed member in one expression. Coordinates
// are relative to the parent widget.
template <typename Widget>
Widget *place(Widget *widget, const char *name, int x, int y, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, width, height);
    return widget;
}

// Captions show an access-key "&" as nothing.
QString captionText(const std::string &text)
{
    // QString::remove drops every '&', not just the first, so "&Naam" becomes "Naam".
    return displayText(text).remove(QLatin1Char('&'));
}

} // namespace

// list_ is built by makeAddonTable before build() runs, because StringGrid4's model keeps a
// reference to it. AddonThumb is called with an empty folder so Image10 holds a preview pixmap
// before any row is chosen.
AddonPage::AddonPage(AppContext &context, QWidget *parent)
    : QWidget(parent), ctx_(context), list_(makeAddonTable()), terminator_(new AddonTerminator(this))
{
    setObjectName(QStringLiteral("TabSheet4"));
    build();
    AddonThumb({});
}

void AddonPage::build()
{
    // GroupBox15 is the parent of StringGrid4, so the grid's position (8, 24) is measured inside
    // the box.
    GroupBox15 = place(new QGroupBox(builtInText(Text::Tab4_Box1), this), "GroupBox15", 8, 8, 321, 321);
    StringGrid4 = place(new AddonList(list_, GroupBox15), "StringGrid4", 8, 24, 305, 289);
    // Each cell click or change of current cell goes to StringGrid4Click, which reads the grid's
    // current column and row.
    connect(StringGrid4, &GridView::cellClick, this, &AddonPage::StringGrid4Click);

    GroupBox16 = place(new QGroupBox(builtInText(Text::Tab4_Box2), this), "GroupBox16", 336, 8, 329, 257);
    // Image10 is exactly the thumbnail size, so the pixmap AddonThumb paints fills it with no
    // scaling by the label.
    Image10 = place(new QLabel(GroupBox16), "Image10", 8, 16, kThumbWidth, kThumbHeight);

    GroupBox17 = place(new QGroupBox(builtInText(Text::Tab4_Box3), this), "GroupBox17", 336, 272, 329, 121);
    // buildInfo places its labels inside GroupBox17, so the box must exist before it is called.
    buildInfo();

    // Wider than their 129 pixels of design: the captions must fit in this system's font.
    Button8 = place(new QPushButton(builtInText(Text::Tab4_Button1), this), "Button8", 8, 336, 185, 25);
    Button9 = place(new QPushButton(builtInText(Text::Tab4_Button2), this), "Button9", 8, 368, 185, 25);
    // Button7 keeps the 129-pixel design width.
    Button7 = place(new QPushButton(builtInText(Text::Tab4_Button3), this), "Button7", 200, 336, 129, 25);
    connect(Button8, &QPushButton::clicked, this, &AddonPage::Button8Click);
    connect(Button9, &QPushButton::clicked, this, &AddonPage::Button9Click);
    connect(Button7, &QPushButton::clicked, this, &AddonPage::Button7Click);
}

void AddonPage::buildInfo()
{
    // Captions start with the built-in Dutch text, without '&', until applyTexts puts the chosen
    // language on them. They are right-aligned and end at x 98, just left of the values at x 106.
    const auto caption = [this](const char *name, Text text, int y) {
        QLabel *label = place(makeLabel(GroupBox17, name, captionText(languageKey(text).dutch)), name, 8, y, 90, 17);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    // Value labels are ElidedLabels in bold, 215 pixels wide, one under each caption.
    const auto value = [this](const char *name, int y) {
        auto *label = place(new ElidedLabel(GroupBox17), name, 106, y, 215, 17);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        return label;
    };
    Label34 = caption("Label34", Text::Tab4_Label1, 20);
    Label35 = caption("Label35", Text::Tab4_Label2, 38);
    Label36 = caption("Label36", Text::Tab4_Label3, 56);
    Label37 = caption("Label37", Text::Tab4_Label4, 74);
    Label38 = caption("Label38", Text::Tab4_Label5, 92);
    Label39 = value("Label39", 20);
    Label40 = value("Label40", 38);
    Label41 = value("Label41", 56);
    Label42 = value("Label42", 74);
    Label43 = value("Label43", 92);
    // The site and mail values act as links: blue, with a hand cursor, and the page filters their
    // events so a left-button release runs Label42Click or Label43Click.
    for (QLabel *link : {Label42, Label43}) {
        link->setStyleSheet(QStringLiteral("color: blue;"));
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
}

bool AddonPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only a release of the left button counts; a press alone or another button opens nothing.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == Label42)
            Label42Click();
        else if (watched == Label43)
            Label43Click();
    }
    // The base result is returned, so the event is never swallowed and the label still receives
    // it.
    return QWidget::eventFilter(watched, event);
}

void AddonPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only show events Qt raises itself, such as on switching to this tab, run TabSheet4Show.
    // Those from the window system, such as a minimised window coming back, do not rescan the
    // folders.
    if (!event->spontaneous())
        TabSheet4Show();
}

AddonFolders AddonPage::folders() const
{
    // Built anew on each call from the program folder's add-on path.
    return AddonFolders(ctx_.folder.path(FileName::AddonFolder));
}

std::string AddonPage::selectedFolder() const
{
    return list_.cell(StringGrid4->row(), AddonColumn::Folder);
}

void AddonPage::listChanged(int column, int row)
{
    StringGrid4->tableChanged(column, row);
}

void AddonPage::LoadAddonList()
{
    // loadAddonListFile may throw IoError; the flag on the next line is then never set, so
    // SaveAddonList will not overwrite a file that failed to read.
    const bool found = loadAddonListFile(ctx_.folder.path(FileName::AddonList), list_);
    ctx_.loaded.addons = true; // read whole, or not there at all: either way it may be written
    if (!found)
        return;
    // The view follows the newly loaded rows and keeps its current cell.
    listChanged(StringGrid4->col(), StringGrid4->row());
    const AddonFolders addons = folders();
    // Every row whose flag is exactly "1" is started, in table order.
    for (const auto &row : list_.rows())
        if (row[AddonColumn::Flag] == "1")
            startAddon(addons, row[AddonColumn::Folder]);
}

void AddonPage::SaveAddonList() const
{
    // A list that could not be read stays as it is on disk.
    if (!ctx_.loaded.addons)
        return;
    saveAddonListFile(ctx_.folder.path(FileName::AddonList), list_);
}

void AddonPage::TabSheet4Show()
{
    const AddonFolders addons = folders();
    // New folders are added before gone ones are removed.
    addNewAddonFolders(list_, addons);
    // Rows whose folder is gone go before the first row is shown, so the pane never
    // describes an add-on that the list no longer holds.
    removeGoneAddons(list_, addons);
    // The current cell moves to the Name column of row 0, and the info pane and the preview show
    // that same row.
    listChanged(AddonColumn::Name, 0);
    AddonInfo(list_.cell(0, AddonColumn::Folder));
    AddonThumb(list_.cell(0, AddonColumn::Folder));
}

void AddonPage::StringGrid4Click()
{
    const int row = StringGrid4->row();
    // A row with no name holds no add-on, so a click on it changes nothing.
    if (list_.cell(row, AddonColumn::Name).empty())
        return;
    if (StringGrid4->col() == AddonColumn::Flag) {
        // "0" becomes "1", and any other value, "1" included, becomes "0". The change is only in
        // memory until SaveAddonList. The table is edited directly, so the viewport is repainted
        // to redraw the flag icon.
        list_.setCell(row, AddonColumn::Flag, list_.cell(row, AddonColumn::Flag) == "0" ? "1" : "0");
        StringGrid4->viewport()->update();
    } else if (StringGrid4->col() == AddonColumn::Name) {
        AddonInfo(list_.cell(row, AddonColumn::Folder));
        AddonThumb(list_.cell(row, AddonColumn::Folder));
    }
}

void AddonPage::AddonInfo(const std::string &folder)
{
    // When the folder does not resolve, a default-constructed description is shown, which replaces
    // the previous add-on's texts.
    AddonDescription description;
    if (const auto real = folders().realFolder(folder))
        description = readAddonDescription(*real);
    Label39->setText(displayText(description.name));
    Label40->setText(displayText(description.version));
    Label41->setText(displayText(description.by));
    Label42->setText(displayText(description.url));
    Label43->setText(displayText(description.mail));
}

void AddonPage::AddonThumb(const std::string &folder)
{
    // The pane starts white, so a missing or unreadable picture leaves a white preview.
    QPixmap preview(kThumbWidth, kThumbHeight);
    preview.fill(Qt::white);
    if (const auto real = folders().realFolder(folder)) {
        QImage picture;
        try {
            // No thumbnail data gives the white preview without a message. Data that is not a PNG
            // image is reported on stderr, and a read that throws is reported and not passed on.
            if (const auto bytes = readAddonThumb(*real); bytes && !picture.loadFromData(QByteArray::fromStdString(*bytes), "PNG"))
                std::cerr << "Tolvan: the preview of add-on \"" << folder << "\" is not a readable PNG picture" << std::endl;
        } catch (const std::exception &error) {
            std::cerr << "Tolvan: the preview of add-on \"" << folder << "\" is not shown: " << error.what() << std::endl;
        }
        if (!picture.isNull()) {
            // A larger picture is shown whole, scaled down; a smaller one unscaled, centred.
            if (picture.width() > kThumbWidth || picture.height() > kThumbHeight)
                picture = picture.scaled(kThumbWidth, kThumbHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QPainter painter(&preview);
            // The picture is centred: a 100 x 50 picture is drawn at (106, 91), and the 313 x 78
            // one at (0, 77).
            painter.drawImage((kThumbWidth - picture.width()) / 2, (kThumbHeight - picture.height()) / 2, picture);
        }
    }
    Image10->setPixmap(preview);
}

void AddonPage::Label42Click()
{
    // Only a strictly parsed http or https address with a host is opened; file or other schemes
    // are ignored.
    const QUrl url(Label42->text(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty())
        QDesktopServices::openUrl(url);
}

void AddonPage::Label43Click()
{
    const QString address = Label43->text().trimmed();
    if (address.isEmpty())
        return;
    // The address is only ever the recipient: a "?" or "&" in it is escaped, so an
    // add-on's description cannot add headers, a body or attachments to the mail.
    QUrl url;
    // The address is set as the decoded path of a mailto URL, and the subject comes from the
    // current language texts.
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address, QUrl::DecodedMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), displayText(ctx_.texts[Text::Meldingen_AddonMailOnderwerp]));
    url.setQuery(query);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void AddonPage::Button8Click()
{
    // Nothing starts when the current row has no folder.
    const std::string folder = selectedFolder();
    if (!folder.empty())
        startAddon(folders(), folder);
}

void AddonPage::Button9Click()
{
    const std::string folder = selectedFolder();
    if (!folder.empty())
        KillProcessByName(folder);
}

void AddonPage::Button7Click()
{
    const int row = StringGrid4->row();
    const std::string folder = list_.cell(row, AddonColumn::Folder);
    // Only a non-empty folder name that AddonFolders::isPlainName accepts goes any further.
    if (folder.empty() || !AddonFolders::isPlainName(folder))
        return;
    const LanguageTexts &t = ctx_.texts;
    // The question is Msg2, the add-on's name and Msg3, joined with no added spaces.
    const std::string question =
        t[Text::OverigeSchermen_Msg2] + list_.cell(row, AddonColumn::Name) + t[Text::OverigeSchermen_Msg3];
    if (!confirm(this, t, displayText(question)))
        return;
    // The add-on's processes are told to end before its folder is moved. A failed move only shows
    // a message: the row is still removed and the list is saved.
    KillProcessByName(folder);
    if (!DeleteFolderTree(folder))
        showMessage(this, displayText(ctx_.texts[Text::Meldingen_ProgrammamapNietVerwijderd]));
    list_.removeRow(row);
    // The view keeps its column, and the current row moves to the last row when the removed row
    // was the last.
    listChanged(StringGrid4->col(), row);
    // Rescans the add-on folders and shows the first row again.
    TabSheet4Show();
    try {
        // A failed save is shown as a message instead of escaping from the click handler.
        SaveAddonList();
    } catch (const std::exception &error) {
        showMessage(this, errorText(ctx_.texts, error));
    }
}

bool AddonPage::KillProcessByName(const std::string &folder)
{
    // An unresolvable folder returns false without looking for processes.
    const auto real = folders().realFolder(folder);
    if (!real)
        return false;
    return terminator_->terminate(findAddonProcesses(*real));
}

bool AddonPage::DeleteFolderTree(const std::string &folder)
{
    const AddonFolders addons = folders();
    if (!addons.realFolder(folder))
        return false;
    // The path is the add-on root followed by the folder name, used only after realFolder has
    // accepted that name.
    return moveFolderToTrash(addons.root() + folder);
}

void AddonPage::applyTexts(const LanguageTexts &t)
{
    // Group boxes and buttons get displayText with any '&' kept; the info captions go through
    // captionText, which removes it.
    GroupBox15->setTitle(displayText(t[Text::Tab4_Box1]));
    GroupBox16->setTitle(displayText(t[Text::Tab4_Box2]));
    GroupBox17->setTitle(displayText(t[Text::Tab4_Box3]));
    Button8->setText(displayText(t[Text::Tab4_Button1]));
    Button9->setText(displayText(t[Text::Tab4_Button2]));
    Button7->setText(displayText(t[Text::Tab4_Button3]));
    Label34->setText(captionText(t[Text::Tab4_Label1]));
    Label35->setText(captionText(t[Text::Tab4_Label2]));
    Label36->setText(captionText(t[Text::Tab4_Label3]));
    Label37->setText(captionText(t[Text::Tab4_Label4]));
    Label38->setText(captionText(t[Text::Tab4_Label5]));
}

} // namespace tolvan
