/*
 * Builds the tray menu and turns its actions into the changeAsked, tabAsked and quitAsked signals.
 * At start-up it either makes the tray icon or, with no tray, gives the window a taskbar entry and
 * has TrayAvailability watch for a tray. When a tray appears, the icon is made, the window becomes
 * a tool window and the status line's notice is emptied. The tooltip holds trayHint_, which
 * tellForAWhile swaps out for a report and then puts back.
 */
#include "ui/tray_icon_controller.h"

#include "core/tray_hint.h"
#include "platform/tray_availability.h"
#include "ui/app_context.h"
#include "ui/status_line.h"
#include "ui/tray_clicks.h"
#include "ui/tray_menu.h"

#include <QAction>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace tolvan {

TrayIconController::TrayIconController(const AppContext &context, QWidget *window, StatusLine *statusLine)
    : QObject(window), ctx_(context), window_(window), statusLine_(statusLine)
{
    PopupMenu1 = new TrayMenu(window);
    connect(PopupMenu1->Wisselachtergrond1, &QAction::triggered, this, &TrayIconController::changeAsked);
    // The tab numbers follow the menu: 0 Configuratie1, 1 Configuratie2, 2 Kalender1, 3 Addon1, 4
    // Info1.
    connect(PopupMenu1->Configuratie1, &QAction::triggered, this, [this] { emit tabAsked(0); });
    connect(PopupMenu1->Configuratie2, &QAction::triggered, this, [this] { emit tabAsked(1); });
    connect(PopupMenu1->Kalender1, &QAction::triggered, this, [this] { emit tabAsked(2); });
    connect(PopupMenu1->Addon1, &QAction::triggered, this, [this] { emit tabAsked(3); });
    connect(PopupMenu1->Info1, &QAction::triggered, this, [this] { emit tabAsked(4); });
    connect(PopupMenu1->Afsluiten1, &QAction::triggered, this, &TrayIconController::quitAsked);
    // showIconOrTaskbarEntry starts this watcher when no tray is there, and its trayAppeared leads
    // to makeTrayIcon.
    trayAvailability_ = new TrayAvailability(this);
    connect(trayAvailability_, &TrayAvailability::trayAppeared, this, &TrayIconController::trayAppeared);
}

void TrayIconController::showIconOrTaskbarEntry()
{
    // A tray that comes later (a panel that starts after the session's autostart) still
    // gets the icon; until then the window has a taskbar entry.
    if (TrayAvailability::isAvailable()) {
        makeTrayIcon();
    } else {
        useTaskbarEntry(true);
        trayAvailability_->watch();
    }
}

void TrayIconController::makeTrayIcon()
{
    // Made once a tray is there: the toolkit picks the kind of icon then.
    if (CoolTrayIcon1)
        return;
    CoolTrayIcon1 = new QSystemTrayIcon(window_);
    CoolTrayIcon1->setObjectName(QStringLiteral("CoolTrayIcon1"));
    CoolTrayIcon1->setIcon(QIcon(QStringLiteral(":/ui/tray-64.png")));
    CoolTrayIcon1->setContextMenu(PopupMenu1);
    // A hint set by setTrayHint before the icon existed is applied here.
    CoolTrayIcon1->setToolTip(trayHint_);
    // The click sorter is parented to the icon and lives as long as it does. A single click opens
    // tab 0 through CoolTrayIcon1Click, and a double click asks for a change, like the menu's
    // first item.
    auto *clicks = new TrayClicks(CoolTrayIcon1);
    connect(clicks, &TrayClicks::singleClick, this, &TrayIconController::CoolTrayIcon1Click);
    connect(clicks, &TrayClicks::doubleClick, this, &TrayIconController::changeAsked);
    CoolTrayIcon1->show();
}

void TrayIconController::trayAppeared()
{
    // makeTrayIcon returns at once when the icon exists, so a second appearance makes no second
    // icon.
    makeTrayIcon();
    useTaskbarEntry(false);
    // An empty notice, now that the icon is there to reach the program by.
    statusLine_->notice(QString());
}

void TrayIconController::useTaskbarEntry(bool entry)
{
    // Both kinds stay frameless; Qt::Window gives the taskbar entry, and Qt::Tool is the window
    // reached through the icon.
    const Qt::WindowFlags flags = Qt::FramelessWindowHint | (entry ? Qt::Window : Qt::Tool);
    if (window_->windowFlags() == flags)
        return;
    // setWindowFlags hides the widget, so a window that was visible is shown again afterwards.
    const bool shown = window_->isVisible();
    window_->setWindowFlags(flags);
    if (shown)
        window_->show();
}

void TrayIconController::CoolTrayIcon1Click()
{
    emit tabAsked(0);
}

void TrayIconController::setTrayHint(const std::string &title)
{
    // Kept even while there is no icon, so that makeTrayIcon can use it later.
    trayHint_ = trayHintText(ctx_.versionText, title);
    if (CoolTrayIcon1)
        CoolTrayIcon1->setToolTip(trayHint_);
}

void TrayIconController::tellForAWhile(const QString &text)
{
    if (!CoolTrayIcon1)
        return;
    CoolTrayIcon1->setToolTip(text);
    // The trayHint_ read when the timer fires is restored, so a setTrayHint during the report is
    // not lost.
    QTimer::singleShot(StatusLine::ReportMs, this, [this] {
        if (CoolTrayIcon1)
            CoolTrayIcon1->setToolTip(trayHint_);
    });
}

} // namespace tolvan
