/*
 * Shows start-up notices only once per situation by keeping, in the settings file, a text that
 * describes the situation in which each was said. hotKeyFailed builds the message and always logs
 * it. It then compares the stored value with the session and failure kind, and shows a non-modal
 * box only when they differ, storing the new value first. hotKeyWorks empties the stored value so
 * that a later failure is said again, and takeTrayNotice makes the same comparison using the
 * session alone.
 */
#include "ui/once_notices.h"

#include "core/ini_file.h"
#include "core/settings_file.h"
#include "texts/text_codec.h"
#include "ui/app_context.h"

#include <QDebug>
#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

namespace tolvan {

namespace {

constexpr const char *NoticeSection = "meldingen";
constexpr const char *HotKeyKey = "sneltoets";
constexpr const char *TrayKey = "systeemvak";

// Gives the failure's word in the stored value; None maps to an empty text.
const char *failureName(GlobalHotKey::Failure failure)
{
    switch (failure) {
    case GlobalHotKey::Failure::Taken: return "bezet";
    case GlobalHotKey::Failure::Refused: return "geweigerd";
    case GlobalHotKey::Failure::Unavailable: return "onmogelijk";
    case GlobalHotKey::Failure::None: break;
    }
    return "";
}

// The program's own command line, quoted for a shell where it needs it.
QString changeCommand(const AppContext &context)
{
    // A path holding a space or a quote is wrapped in single quotes, with each inner quote written
    // as '\'' to close, escape and reopen; for example, /opt/my app becomes '/opt/my app'.
    QString program = QString::fromStdString(context.folder.executablePath());
    if (program.contains(QLatin1Char(' ')) || program.contains(QLatin1Char('\'')))
        program = QLatin1Char('\'') + program.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
    return program + QStringLiteral(" --change");
}

} // namespace

OnceNotices::OnceNotices(const AppContext &context, QWidget *window)
    : QObject(window), context_(context), window_(window)
{
}

std::string OnceNotices::sessionKind()
{
    // An unset XDG_CURRENT_DESKTOP leaves the second part empty, as in "wayland/".
    return QGuiApplication::platformName().toStdString() + "/" + qEnvironmentVariable("XDG_CURRENT_DESKTOP").toStdString();
}

// For example, session "xcb/GNOME" with Taken gives "xcb/GNOME/bezet".
std::string OnceNotices::hotKeyMemory(const std::string &session, GlobalHotKey::Failure failure)
{
    return session + "/" + failureName(failure);
}

QString OnceNotices::hotKeyMessage(const AppContext &context, GlobalHotKey::Failure failure, const QString &command)
{
    // Only Unavailable adds the second text and the command to bind; Taken and Refused get Msg15
    // alone.
    QString text = displayText(context.texts[Text::OverigeSchermen_Msg15]);
    if (failure == GlobalHotKey::Failure::Unavailable)
        text += QStringLiteral("\n\n") + displayText(context.texts[Text::OverigeSchermen_Msg16]) + QStringLiteral("\n\n")
                + command;
    return text;
}

std::string OnceNotices::remembered(const char *key) const
{
    // A "config.ini" that could not be read was reported once; the notices are then said again
    // at each start, since nothing can be kept.
    if (!context_.loaded.settings)
        return {};
    // Loads the file afresh on each call; a key that is absent reads as empty.
    return IniFile::load(context_.folder.path(FileName::Config)).readString(NoticeSection, key, "");
}

void OnceNotices::remember(const char *key, const std::string &value) const
{
    try {
        // The catch turns a failed write into a line on stderr, so the caller still goes on to
        // show the notice.
        writeSettingsNow(context_.loaded, context_.folder.path(FileName::Config), {{SettingKey{NoticeSection, key, ""}, value}});
    } catch (const std::exception &error) {
        // Then the notice comes again at the next start; nothing worse.
        std::fprintf(stderr, "Tolvan: %s\n", error.what());
    }
}

void OnceNotices::hotKeyFailed(GlobalHotKey::Failure failure)
{
    const QString text = hotKeyMessage(context_, failure, changeCommand(context_));
    qInfo().noquote() << "Tolvan:" << text;
    const std::string memory = hotKeyMemory(sessionKind(), failure);
    // The message is logged on every failure, but the box appears only when the stored situation
    // differs.
    if (remembered(HotKeyKey) == memory)
        return;
    // Stored before the box is shown, so a box closed unread still counts as said.
    remember(HotKeyKey, memory);
    // box_ is a QPointer and becomes null once WA_DeleteOnClose has deleted a closed box; a box
    // still open is closed before the new one replaces it.
    if (box_)
        box_->close();
    box_ = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Tolvan"), text, QMessageBox::Ok, window_);
    box_->setObjectName(QStringLiteral("MessageBox"));
    box_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box_->setAttribute(Qt::WA_DeleteOnClose);
    // Non-modal and shown without exec, so this call returns at once.
    box_->setWindowModality(Qt::NonModal);
    box_->show();
}

void OnceNotices::hotKeyWorks()
{
    // Writes only when something is stored, so a working key causes no settings write at each
    // start.
    if (!remembered(HotKeyKey).empty())
        remember(HotKeyKey, "");
}

bool OnceNotices::takeTrayNotice()
{
    // Any change of platform or desktop gives a different value, so the notice is said again in
    // that session.
    const std::string memory = sessionKind();
    if (remembered(TrayKey) == memory)
        return false;
    remember(TrayKey, memory);
    return true;
}

} // namespace tolvan
