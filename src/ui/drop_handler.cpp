// Picture files dropped from the file manager onto the main window.

#include "ui/main_window.h"

#include "collections/collection_number.h"
#include "collections/dropped_files.h"
#include "core/text_codec.h"
#include "ui/confirm_dialog.h"

#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <functional>

namespace tolvan {

namespace {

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

// Takes file drops away from the window's controls (an edit box would take the
// file's path as text): files dropped anywhere on the window go to the window.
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
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (localFiles(drag->mimeData()).empty())
                break;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto *dropped = static_cast<QDropEvent *>(event);
            if (localFiles(dropped->mimeData()).empty())
                break;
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

void TForm1::acceptFileDropsEverywhere()
{
    setAcceptDrops(true);
    auto *redirect = new FileDropRedirect(this, [this](QDropEvent *event) { dropEvent(event); });
    for (QWidget *child : findChildren<QWidget *>()) {
        if (child->acceptDrops())
            child->installEventFilter(redirect);
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    if (!localFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    DropInput input;
    input.files = localFiles(event->mimeData());
    if (input.files.empty())
        return;
    event->acceptProposedAction();
    input.number = currentCollectionNumber();
    input.today = QDate::currentDate().toString(QStringLiteral("yyMMdd")).toStdString();
    input.owner = ctx_.settings.owner;

    DropResult result;
    try {
        result = addDroppedFiles(ctx_.folder, input, ctx_.images);
    } catch (const std::exception &error) {
        showMessage(this, displayText(error.what()));
        return;
    }
    const LanguageTexts &t = ctx_.texts;
    if (result.refusedCollection)
        showMessage(this, displayText(t[Text::OverigeSchermen_Msg9]));
    for (int i = 0; i < result.refusedTypes; ++i)
        showMessage(this, displayText(t[Text::OverigeSchermen_Msg10]));
    for (const std::string &name : result.unstorableNames)
        showMessage(this, QStringLiteral("Het bestand \"%1\" is niet toegevoegd: een naam met \";\" kan niet "
                                         "worden opgeslagen.")
                              .arg(displayText(name)));
    for (const std::string &name : result.unreadable)
        showMessage(this, QStringLiteral("Het bestand \"%1\" is niet toegevoegd: het is geen leesbaar bestand.")
                              .arg(displayText(name)));
    if (!result.exhausted)
        refillPictureList();
    // The counters above the lists count the dropped pictures.
    Telling();
}

} // namespace tolvan
