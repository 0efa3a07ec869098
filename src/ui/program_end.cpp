#include "ui/program_end.h"

#include "change/wallpaper_change.h"
#include "core/text_codec.h"
#include "platform/global_hot_key.h"
#include "ui/app_context.h"
#include "ui/confirm_dialog.h"
#include "ui/program_saver.h"

#include <QApplication>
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
    window_->close();
    QApplication::quit();
}

void ProgramEnd::FormDestroy()
{
    if (hotKey_)
        hotKey_->unregisterKey();
}

} // namespace tolvan
