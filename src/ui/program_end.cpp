#include "ui/program_end.h"

#include "change/wallpaper_change.h"
#include "texts/text_codec.h"
#include "platform/global_hot_key.h"
#include "ui/app_context.h"
#include "ui/confirm_dialog.h"
#include "ui/program_saver.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

namespace tolvan {

ProgramEnd::ProgramEnd(const AppContext &context, ProgramSaver &saver, const WallpaperChange &change,
                       QWidget *window)
    : QObject(window), ctx_(context), saver_(saver), change_(change), window_(window)
{
    // The session manager's end of the session saves as a signal does; so does any other
    // way out of the event loop that did not save.
#if QT_CONFIG(sessionmanager)
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { saver_.saveAtSessionEnd(); });
#endif
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!exiting_)
            saver_.saveAtSessionEnd();
    });
    // The session manager's "die" reaches the program as a quit event, which would only ask the
    // windows to close (and closing hides this one): it ends the program as a signal does.
    qApp->installEventFilter(this);
}

bool ProgramEnd::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Quit && watched == qApp && !exiting_) {
        endWithSession();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ProgramEnd::Afsluiten1Click()
{
    if (!confirm(window_, ctx_.texts, displayText(ctx_.texts[Text::OverigeSchermen_Msg7])))
        return;
    // A failed save has been reported; the program stays so that the user can act.
    if (!saver_.UpdCollecties())
        return;
    finish();
}

void ProgramEnd::quitWithoutAsking()
{
    if (deferWhileChanging(&ProgramEnd::quitWithoutAsking))
        return;
    if (exiting_ || !saver_.UpdCollecties())
        return;
    finish();
}

void ProgramEnd::endWithSession()
{
    if (exiting_ || deferWhileChanging(&ProgramEnd::endWithSession))
        return;
    saver_.saveAtSessionEnd();
    finish();
}

bool ProgramEnd::deferWhileChanging(void (ProgramEnd::*end)())
{
    // A change waits for its worker in a loop of its own, where a signal or a message may
    // arrive: the end comes once the change has recorded its picture, so that what is saved
    // is what is on the screen.
    if (!change_.isRunning())
        return false;
    QTimer::singleShot(50, this, end);
    return true;
}

void ProgramEnd::finish()
{
    exiting_ = true;
    // An open box (a question, a message, also one of start-up's) goes unanswered, so that its
    // loop returns and the end is not held up until somebody answers it; a question left so is
    // a "no".
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows)
        if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
            dialog->reject();
    window_->close();
    // Every loop ends, those of boxes included, also before the main loop has started: a quit
    // request in one of start-up's boxes ends the start (see TForm1::runStep).
    QCoreApplication::exit(0);
}

void ProgramEnd::FormDestroy()
{
    if (hotKey_)
        hotKey_->unregisterKey();
}

} // namespace tolvan
