// Picture files dropped from the file manager onto the main window: they go to the current
// collection of the "Collecties" page.

#include "ui/collections_controller.h"

#include "collections/collection_number.h"
#include "collections/dropped_files.h"
#include "texts/text_codec.h"
#include "ui/app_context.h"
#include "ui/collections_page.h"
#include "ui/confirm_dialog.h"
#include "ui/error_text.h"

#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace tolvan {

namespace {

// Keeps only the dropped URLs that name local files, as paths in the local file-name encoding from
// QFile::encodeName. Other URLs are skipped, and null data or data without URLs gives an empty
// list.
std::vector<std::string> localFiles(const QMimeData *data)
{
    std::vector<std::string> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return files;
}

// Takes file drops to the window and away from the window's controls (an edit box would
// take the file's path as text): files dropped anywhere on the window go to the page.
class FileDropRedirect : public QObject {
public:
    FileDropRedirect(QObject *parent, std::function<void(QDropEvent *)> drop)
        : QObject(parent), drop_(std::move(drop))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // DragEnter events are also QDragMoveEvent objects, so one cast serves both. Drags
            // with no local file fall through to the base class and reach the watched object
            // unchanged.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (localFiles(drag->mimeData()).empty())
                break;
            drag->acceptProposedAction();
            // Returning true keeps the watched widget from handling the file drag itself.
            return true;
        }
        case QEvent::Drop: {
            auto *dropped = static_cast<QDropEvent *>(event);
            if (localFiles(dropped->mimeData()).empty())
                break;
            dropped->acceptProposedAction();
            // drop_ runs after the drop is accepted; dropFiles reads the files again from the same
            // mime data.
            drop_(dropped);
            return true;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QDropEvent *)> drop_;
};

} // namespace

void CollectionsController::acceptFileDropsEverywhere()
{
    window_->setAcceptDrops(true);
    // Children that accept drops would take a file drop themselves, so each gets the redirect as
    // its filter; the other children pass the drag on toward the window. dropRedirect_ comes from
    // watchFileDrops, which must run first, and only children that exist at this call are covered.
    for (QWidget *child : window_->findChildren<QWidget *>()) {
        if (child->acceptDrops())
            child->installEventFilter(dropRedirect_);
    }
}

void CollectionsController::watchFileDrops()
{
    // The redirect is a child of the controller, so it lives as long as the controller. Its
    // callback forwards each accepted drop to dropFiles.
    dropRedirect_ = new FileDropRedirect(this, [this](QDropEvent *event) { dropFiles(event->mimeData()); });
    window_->installEventFilter(dropRedirect_);
}

void CollectionsController::dropFiles(const QMimeData *data)
{
    const auto command = ctx_.command();
    DropInput input;
    input.files = localFiles(data);
    if (input.files.empty())
        return;
    input.number = currentCollectionNumber();
    // Today's date as six digits: two-digit year, month and day.
    input.today = QDate::currentDate().toString(QStringLiteral("yyMMdd")).toStdString();
    input.owner = ctx_.settings.owner;

    DropResult result;
    try {
        result = addDroppedFiles(ctx_.folder, input, ctx_.images);
    } catch (const std::exception &error) {
        showMessage(window_, errorText(ctx_.texts, error));
        return;
    }
    // The counters above the lists count the dropped pictures.
    ctx_.changed(DataPart::Images);
    const LanguageTexts &t = ctx_.texts;
    if (result.refusedCollection)
        showMessage(window_, displayText(t[Text::OverigeSchermen_Msg9]));
    // Each refused file type, each name that cannot be stored and each unreadable file gets a
    // message box of its own, shown one after another.
    for (int i = 0; i < result.refusedTypes; ++i)
        showMessage(window_, displayText(t[Text::OverigeSchermen_Msg10]));
    for (const std::string &name : result.unstorableNames)
        showMessage(window_, t.render(Message(Text::Meldingen_NaamMetPuntkomma, {Message::plain(displayText(name))})));
    for (const std::string &name : result.unreadable)
        showMessage(window_, t.render(Message(Text::Meldingen_BestandOnleesbaar, {Message::plain(displayText(name))})));
    if (!result.exhausted)
        refillPictureList();
}

} // namespace tolvan
