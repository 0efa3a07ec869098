#include "platform/desktop/desktop_problem_text.h"

namespace tolvan {
namespace {

QString cannotSet(const QString &desktop)
{
    return QStringLiteral("Tolvan kan de achtergrond van %1 niet instellen: ").arg(desktop);
}

} // namespace

QString missingProgramText(const QString &desktop, const QString &program, const QString &package)
{
    return cannotSet(desktop)
        + QStringLiteral("het programma %1 ontbreekt. Installeer het pakket \"%2\" (bijvoorbeeld met: "
                         "sudo apt install %2); de volgende wissel toont de achtergrond dan wel.")
              .arg(program, package);
}

QString toolProblemText(const QString &desktop, const ToolCommand &command, const ToolResult &result,
                        const QString &package)
{
    if (!result.started)
        return missingProgramText(desktop, command.program, package);
    if (result.timedOut)
        return cannotSet(desktop)
            + QStringLiteral("%1 gaf geen antwoord. Draait %2 wel in deze sessie? De volgende wissel probeert "
                             "het opnieuw.")
                  .arg(command.program, desktop);
    const QString reason = QString::fromLocal8Bit(result.errorOutput).trimmed().section(QLatin1Char('\n'), 0, 0);
    return cannotSet(desktop)
        + QStringLiteral("%1 weigerde%2. Draait %3 wel in deze sessie, en is het bereikbaar over D-Bus? De "
                         "volgende wissel probeert het opnieuw.")
              .arg(command.program, reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason), desktop);
}

QString missingSettingsText(const QString &desktop, const QString &schema, const QString &package)
{
    return cannotSet(desktop)
        + QStringLiteral("de instellingen %1 ontbreken. Installeer het pakket \"%2\" (bijvoorbeeld met: "
                         "sudo apt install %2) en start Tolvan opnieuw.")
              .arg(schema, package);
}

QString missingSettingsStoreText(const QString &desktop)
{
    return cannotSet(desktop)
        + QStringLiteral("er is geen opslag voor de instellingen. Installeer het pakket "
                         "\"dconf-gsettings-backend\" (bijvoorbeeld met: sudo apt install "
                         "dconf-gsettings-backend) en start Tolvan opnieuw.");
}

QString lockedSettingText(const QString &desktop, const QString &key)
{
    return cannotSet(desktop)
        + QStringLiteral("de instelling %1 is vergrendeld door de beheerder van deze computer.").arg(key);
}

QString unreachableSettingsStoreText(const QString &desktop, const QString &reason)
{
    return cannotSet(desktop)
        + QStringLiteral("de opslag van de instellingen (dconf) is niet bereikbaar over D-Bus%1. Draait %2 wel "
                         "in deze sessie? De volgende wissel probeert het opnieuw.")
              .arg(reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason), desktop);
}

QString unansweredSettingsText(const QString &desktop)
{
    return cannotSet(desktop)
        + QStringLiteral("de opslag van de instellingen (dconf) gaf geen antwoord. Draait %1 wel in deze "
                         "sessie? De volgende wissel probeert het opnieuw.")
              .arg(desktop);
}

QString settingsServiceProblemText(const QString &desktop, const QString &service, const QString &reason,
                                   const QString &package)
{
    return cannotSet(desktop)
        + QStringLiteral("%1 is niet bereikbaar over D-Bus%2. Draait %3 wel in deze sessie? Is het pakket "
                         "\"%4\" geïnstalleerd (bijvoorbeeld met: sudo apt install %4)? De volgende wissel "
                         "probeert het opnieuw.")
              .arg(service, reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason), desktop, package);
}

QString plasmaWidgetsLockedText()
{
    return cannotSet(QStringLiteral("KDE Plasma"))
        + QStringLiteral("de widgets zijn vergrendeld. Ontgrendel ze (rechtermuisknop op het bureaublad, "
                         "\"Widgets ontgrendelen\"); de volgende wissel toont de achtergrond dan wel.");
}

QString plasmaScreensUnknownText()
{
    return cannotSet(QStringLiteral("KDE Plasma"))
        + QStringLiteral("Plasma kent geen bureaublad op de plaats van de monitoren. De volgende wissel "
                         "probeert het opnieuw.");
}

QString unknownDesktopText(const QString &desktop, const QString &bitmapPath)
{
    return QStringLiteral("Tolvan kan de achtergrond van de bureaubladomgeving \"%1\" niet instellen: Tolvan kent "
                          "geen manier om die te bereiken. Kies in de instellingen van het bureaublad zelf het "
                          "bestand %2 als achtergrond, getegeld; Tolvan schrijft bij elke wissel de nieuwe "
                          "achtergrond in dat bestand.")
        .arg(desktop, bitmapPath);
}

} // namespace tolvan
