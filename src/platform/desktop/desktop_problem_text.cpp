/*
 * Builds each desktop problem as a Text key with plain-text arguments for the window to translate
 * later; most nest a specific reason inside the general cannot-set message for the named desktop,
 * while the unknown-desktop and swaybg messages stand alone.
 */
#include "platform/desktop/desktop_problem_text.h"

namespace tolvan {
namespace {

// The desktop's name is the first argument and the nested reason message the second.
Message cannotSet(const QString &desktop, Message reason)
{
    return Message(Text::Bureaublad_KanNietInstellen, {Message::plain(desktop), std::move(reason)});
}

Message plain(const QString &text)
{
    return Message::plain(text);
}

const QString KdePlasma = QStringLiteral("KDE Plasma");

// Shared by the missing-program case and the swaybg message; for swaybg the program and package
// names are the same.
Message programMissing(const QString &program, const QString &package)
{
    return Message(Text::Bureaublad_ProgrammaOntbreekt, {plain(program), plain(package)});
}

} // namespace

Message missingProgramText(const QString &desktop, const QString &program, const QString &package)
{
    return cannotSet(desktop, programMissing(program, package));
}

Message toolProblemText(const QString &desktop, const ToolCommand &command, const ToolResult &result,
                        const QString &package)
{
    // Checked in this order, so a tool that did not start is reported as missing whatever the
    // other fields hold, and a timeout wins over any error output.
    if (!result.started)
        return missingProgramText(desktop, command.program, package);
    if (result.timedOut)
        return cannotSet(desktop, Message(Text::Bureaublad_GeenAntwoord, {plain(command.program), plain(desktop)}));
    // Decoded in the locale's encoding and trimmed before taking the first line, so output "\n
    // error: no display\nmore" gives "error: no display".
    const QString reason = QString::fromLocal8Bit(result.errorOutput).trimmed().section(QLatin1Char('\n'), 0, 0);
    // Output that is empty or only whitespace picks the text without a reason instead of quoting
    // nothing.
    if (reason.isEmpty())
        return cannotSet(desktop,
                         Message(Text::Bureaublad_WeigerdeZonderReden, {plain(command.program), plain(desktop)}));
    return cannotSet(desktop,
                     Message(Text::Bureaublad_Weigerde, {plain(command.program), plain(reason), plain(desktop)}));
}

Message missingSettingsText(const QString &desktop, const QString &schema, const QString &package)
{
    return cannotSet(desktop, Message(Text::Bureaublad_InstellingenOntbreken, {plain(schema), plain(package)}));
}

Message missingSettingsStoreText(const QString &desktop)
{
    return cannotSet(desktop,
                     Message(Text::Bureaublad_GeenOpslag, {plain(QStringLiteral("dconf-gsettings-backend"))}));
}

Message lockedSettingText(const QString &desktop, const QString &key)
{
    return cannotSet(desktop, Message(Text::Bureaublad_InstellingVergrendeld, {plain(key)}));
}

Message unreachableSettingsStoreText(const QString &desktop, const QString &reason)
{
    // An empty D-Bus reason likewise selects the variant that has no reason argument.
    if (reason.isEmpty())
        return cannotSet(desktop, Message(Text::Bureaublad_OpslagOnbereikbaarZonderReden, {plain(desktop)}));
    return cannotSet(desktop, Message(Text::Bureaublad_OpslagOnbereikbaar, {plain(reason), plain(desktop)}));
}

Message unansweredSettingsText(const QString &desktop)
{
    return cannotSet(desktop, Message(Text::Bureaublad_OpslagGeenAntwoord, {plain(desktop)}));
}

Message settingsServiceProblemText(const QString &desktop, const QString &service, const QString &reason,
                                   const QString &package)
{
    if (reason.isEmpty())
        return cannotSet(desktop, Message(Text::Bureaublad_DienstOnbereikbaarZonderReden,
                                          {plain(service), plain(desktop), plain(package)}));
    return cannotSet(desktop, Message(Text::Bureaublad_DienstOnbereikbaar,
                                      {plain(service), plain(reason), plain(desktop), plain(package)}));
}

Message plasmaWidgetsLockedText()
{
    return cannotSet(KdePlasma, Message(Text::Bureaublad_WidgetsVergrendeld));
}

Message plasmaScreensUnknownText()
{
    return cannotSet(KdePlasma, Message(Text::Bureaublad_GeenSchermen));
}

// Not wrapped in the cannot-set text: this message takes the desktop name and bitmap path
// directly.
Message unknownDesktopText(const QString &desktop, const QString &bitmapPath)
{
    return Message(Text::Bureaublad_OnbekendBureaublad, {plain(desktop), plain(bitmapPath)});
}

Message missingSwaybgText()
{
    const QString swaybg = QStringLiteral("swaybg");
    return Message(Text::Bureaublad_KanNietTonenWayland, {programMissing(swaybg, swaybg)});
}

} // namespace tolvan
