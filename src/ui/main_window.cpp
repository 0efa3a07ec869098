#include "ui/main_window.h"

#include "core/tray_hint.h"
#include "core/text_codec.h"
#include "ui/addon_page.h"
#include "ui/change_timers.h"
#include "ui/collections_controller.h"
#include "ui/collections_page.h"
#include "ui/confirm_dialog.h"
#include "platform/global_hot_key.h"
#include "platform/monitor_watcher.h"
#include "protocol/update_message_folder.h"
#include "platform/ipc/update_message_server.h"
#include "platform/monitors.h"
#include "platform/desktop/set_wallpaper_ext.h"
#include "ui/calendar_page.h"
#include "ui/info_page.h"
#include "ui/monitor_recompose.h"
#include "ui/online_wiring.h"
#include "ui/maker_links.h"
#include "change/wallpaper_change.h"
#include "wallpaper/composition.h"
#include "ui/save_debouncer.h"
#include "ui/settings_controller.h"
#include "ui/settings_page.h"
#include "ui/status_line.h"
#include "ui/title_bar.h"
#include "platform/tray_availability.h"
#include "ui/tray_clicks.h"
#include "ui/tray_menu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace tolvan {

// A frameless tool window: the program has no taskbar button and is reached through
// its tray icon. Without a tray it becomes an ordinary window with a taskbar entry
// (useTaskbarEntry) until a tray appears.
TForm1::TForm1(ProgramFolder folder, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool), ctx_(std::move(folder))
{
    auto setter = std::make_unique<WallpaperSetter>(ctx_.folder.root(), [this](const QString &text) {
        // Shown after the change that found it, not in the middle of it (the change's worker
        // thread may report it: the call is queued to the window's thread).
        QMetaObject::invokeMethod(this, [this, text] { showMessage(this, text); }, Qt::QueuedConnection);
    });
    change_ = new WallpaperChange(
        {ctx_.folder, ctx_.collections, ctx_.images, ctx_.StringGrid3, ctx_.settings, ctx_.currentTitle},
        std::move(setter), sampler_.guard(), *this, this);
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Tolvan"));
    buildWindow();
    buildTray();
    auto *links = new MakerLinks(ctx_, this);
    connect(Button4, &QPushButton::clicked, links, &MakerLinks::Label8Click);
    connect(Button6, &QPushButton::clicked, links, &MakerLinks::Button6Click);
    connect(TabSheet5, &InfoPage::Label8Click, links, &MakerLinks::Label8Click);
    connect(TabSheet5, &InfoPage::Label7Click, links, &MakerLinks::Label7Click);
    connect(PopupMenu1->Kijkopdesitenaarnieuweafbeeldingen1, &QAction::triggered, links, &MakerLinks::Label8Click);
    timers_ = new ChangeTimers(ctx_, clock_, *change_, sampler_, TabSheet2, *settings_, this);
    connect(timers_, &ChangeTimers::changeDue, this, &TForm1::Button1Click);
    online_ = new OnlineWiring(ctx_, clock_, TabSheet2->BitBtn2, this);
    // Listen for "Tolvan update" from the importer; handled synchronously, so the
    // importer's wait ends only when the import is done.
    updateServer_ = new UpdateMessageServer(programFolderKey(ctx_.folder.root()), this);
    updateServer_->listen();
    connect(updateServer_, &UpdateMessageServer::updateMessage, this, &TForm1::WMMYMessage, Qt::DirectConnection);
    // The session manager's end of the session saves as a signal does; so does any other
    // way out of the event loop that did not save.
#if QT_CONFIG(sessionmanager)
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { saveAtSessionEnd(); });
#endif
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!exiting_)
            saveAtSessionEnd();
    });
}

TForm1::~TForm1()
{
    FormDestroy();
}

void TForm1::buildWindow()
{
    resize(700, 500);
    move(280, 138);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    titleBar_ = new TitleBar(this);
    outer->addWidget(titleBar_);

    auto *panel = new QWidget(this); // Panel2: everything below the title strip
    panel->setObjectName(QStringLiteral("Panel2"));
    outer->addWidget(panel, 1);
    auto *content = new QVBoxLayout(panel);
    content->setContentsMargins(8, 2, 8, 8);

    PageControl1 = new QTabWidget(panel);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new CollectionsPage(PageControl1);
    TabSheet2 = new SettingsPage(ctx_.settings, PageControl1);
    TabSheet3 = new CalendarPage(ctx_, PageControl1);
    TabSheet4 = new AddonPage(ctx_, PageControl1);
    TabSheet5 = new InfoPage(PageControl1);
    PageControl1->addTab(TabSheet1, QStringLiteral("Collecties"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Instellingen"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Kalender"));
    PageControl1->addTab(TabSheet4, QStringLiteral("Add-on"));
    PageControl1->addTab(TabSheet5, QStringLiteral("Info"));
    content->addWidget(PageControl1, 1);

    auto *buttons = new QHBoxLayout;
    Button4 = new QPushButton(QStringLiteral("Ga naar de Site voor nieuwe Afbeeldingen"), panel);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    Button4->setDefault(true);
    Button6 = new QPushButton(QStringLiteral("Mail "), panel);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button1 = new QPushButton(QStringLiteral("Wissel Achtergrond [Ctrl+Shift+A]"), panel);
    Button1->setObjectName(QStringLiteral("Button1"));
    buttons->addWidget(Button4, 271);
    buttons->addWidget(Button6, 169);
    buttons->addWidget(Button1, 225);
    statusLine_ = new StatusLine(panel);
    content->addWidget(statusLine_);
    content->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TForm1::changeAskedByUser);
    connectPages();
    // Monitors come and go while the program runs: the dual-screen choice follows, and the
    // wallpaper once the monitors have settled.
    auto *monitors = new MonitorWatcher(this);
    connect(monitors, &MonitorWatcher::monitorsChanged, settings_, &SettingsController::showMonitorCount);
    new MonitorRecompose(monitors, [this] { change_->recomposeCurrent(); }, this);
    connect(TabSheet2, &SettingsPage::ComboBox1Change, this, [this](const QString &text) { Taal(storedText(text)); });
    connect(titleBar_, &TitleBar::PNGButton1Click, this, &TForm1::PNGButton1Click);
    connect(titleBar_, &TitleBar::PNGButton2Click, this, &TForm1::PNGButton2Click);
    connect(titleBar_, &TitleBar::PNGButton3Click, this, &TForm1::PNGButton3Click);
}

void TForm1::connectPages()
{
    collections_ = new CollectionsController(ctx_, TabSheet1, *change_, this);
    settings_ = new SettingsController(ctx_, TabSheet2, sampler_, this);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControl1->widget(index) == TabSheet1)
            collections_->TabSheet1Show();
        else if (PageControl1->widget(index) == TabSheet2)
            TabSheet3->clearPreview(); // the preview picture is held only while its tab is used
    });
    connect(collections_, &CollectionsController::shown, TabSheet3, &CalendarPage::clearPreview);
    // A picture chosen by a double click is on the screen: the tray says so, the countdown
    // starts anew.
    connect(collections_, &CollectionsController::pictureChosen, this, [this] {
        setTrayHint(ctx_.currentTitle);
        timers_->RadioButton6Click();
    });
}

void TForm1::useOwnCollectionDialog(TForm2 *dialog)
{
    collections_->useOwnCollectionDialog(dialog);
}

void TForm1::useNotificationPopup(TForm3 *popup)
{
    online_->useNotificationPopup(popup);
}

void TForm1::buildTray()
{
    PopupMenu1 = new TrayMenu(this);
    connect(PopupMenu1->Wisselachtergrond1, &QAction::triggered, this, &TForm1::changeAskedByUser);
    connect(PopupMenu1->Configuratie1, &QAction::triggered, this, [this] { showOnTab(0); });
    connect(PopupMenu1->Configuratie2, &QAction::triggered, this, [this] { showOnTab(1); });
    connect(PopupMenu1->Kalender1, &QAction::triggered, this, [this] { showOnTab(2); });
    connect(PopupMenu1->Addon1, &QAction::triggered, this, [this] { showOnTab(3); });
    connect(PopupMenu1->Info1, &QAction::triggered, this, [this] { showOnTab(4); });
    connect(PopupMenu1->Afsluiten1, &QAction::triggered, this, &TForm1::Afsluiten1Click);
    trayAvailability_ = new TrayAvailability(this);
    connect(trayAvailability_, &TrayAvailability::trayAppeared, this, &TForm1::trayAppeared);
}

void TForm1::makeTrayIcon()
{
    if (CoolTrayIcon1)
        return;
    CoolTrayIcon1 = new QSystemTrayIcon(this);
    CoolTrayIcon1->setObjectName(QStringLiteral("CoolTrayIcon1"));
    CoolTrayIcon1->setIcon(QIcon(QStringLiteral(":/ui/tray-64.png")));
    CoolTrayIcon1->setContextMenu(PopupMenu1);
    CoolTrayIcon1->setToolTip(trayHint_);
    auto *clicks = new TrayClicks(CoolTrayIcon1);
    connect(clicks, &TrayClicks::singleClick, this, &TForm1::CoolTrayIcon1Click);
    connect(clicks, &TrayClicks::doubleClick, this, &TForm1::changeAskedByUser);
    CoolTrayIcon1->show();
}

void TForm1::trayAppeared()
{
    makeTrayIcon();
    useTaskbarEntry(false);
    statusLine_->notice(QString());
}

void TForm1::useTaskbarEntry(bool entry)
{
    const Qt::WindowFlags flags = Qt::FramelessWindowHint | (entry ? Qt::Window : Qt::Tool);
    if (windowFlags() == flags)
        return;
    const bool shown = isVisible();
    setWindowFlags(flags);
    if (shown)
        show();
}

void TForm1::showOnTab(int index)
{
    showNormal();
    raise();
    activateWindow();
    PageControl1->setCurrentIndex(index);
}

void TForm1::CoolTrayIcon1Click()
{
    showOnTab(0);
}

void TForm1::PNGButton1Click()
{
    UpdCollecties();
    // Without a tray the window stays reachable through its taskbar entry.
    if (!CoolTrayIcon1) {
        if (!isMinimized())
            showMinimized();
        return;
    }
    hide();
}

void TForm1::PNGButton2Click()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void TForm1::PNGButton3Click()
{
    UpdCollecties();
    hide();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Only "Afsluiten" ends the program; closing the window sends it to the tray.
    if (exiting_) {
        event->accept();
        return;
    }
    event->ignore();
    PNGButton3Click();
}

bool TForm1::isNormalState() const
{
    return isVisible() && !isMinimized() && !isMaximized() && !isFullScreen();
}

void TForm1::Afsluiten1Click()
{
    if (!confirm(this, ctx_.texts, displayText(ctx_.texts[Text::OverigeSchermen_Msg7])))
        return;
    // A failed save has been reported; the program stays so that the user can act.
    if (!UpdCollecties())
        return;
    exiting_ = true;
    close();
    QApplication::quit();
}

void TForm1::quitWithoutAsking()
{
    if (deferWhileChanging(&TForm1::quitWithoutAsking))
        return;
    if (exiting_ || !UpdCollecties())
        return;
    exiting_ = true;
    close();
    QApplication::quit();
}

void TForm1::endWithSession()
{
    if (exiting_ || deferWhileChanging(&TForm1::endWithSession))
        return;
    saveAtSessionEnd();
    exiting_ = true;
    close();
    QApplication::quit();
}

bool TForm1::deferWhileChanging(void (TForm1::*end)())
{
    // A change waits for its worker in a loop of its own, where a signal or a message may
    // arrive: the end comes once the change has recorded its picture, so that what is saved
    // is what is on the screen.
    if (!change_ || !change_->isRunning())
        return false;
    QTimer::singleShot(50, this, end);
    return true;
}

void TForm1::saveAtSessionEnd()
{
    try {
        saveEverything();
        if (saveDebouncer_)
            saveDebouncer_->noteSaved();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "Tolvan: %s\n", error.what());
    }
}

void TForm1::changeAskedByUser()
{
    Button1Click();
    if (!change_->lastSkippedForLoad())
        return;
    // The gate itself stays silent; the user who asked is told why nothing happened.
    const QString text = displayText(ctx_.texts[Text::OverigeSchermen_Msg18])
                         + QStringLiteral(" (%1 / %2 %)")
                               .arg(QString::fromStdString(sampler_.guard().Label24()))
                               .arg(ctx_.settings.cpuLimit);
    statusLine_->report(text);
    if (CoolTrayIcon1) {
        CoolTrayIcon1->setToolTip(text);
        QTimer::singleShot(StatusLine::ReportMs, this, [this] {
            if (CoolTrayIcon1)
                CoolTrayIcon1->setToolTip(trayHint_);
        });
    }
}

void TForm1::FormDestroy()
{
    if (hotKey_)
        hotKey_->unregisterKey();
}

void TForm1::WMMYMessage(qint64, qint64 lParam)
{
    if (lParam == UpdateMessageShowRequest) { // a second start of the program on this folder, --show
        showOnTab(0);
        return;
    }
    if (lParam == UpdateMessageChangeRequest) { // --change
        changeAskedByUser();
        return;
    }
    if (lParam == UpdateMessageQuitRequest) { // --quit
        quitWithoutAsking();
        return;
    }
    if (lParam != UpdateMessageImportRequest)
        return;
    Button3Click();
    if (ctx_.settings.popup)
        showOnTab(0);
}

void TForm1::setTrayHint(const std::string &title)
{
    trayHint_ = trayHintText(ctx_.versionText, title);
    if (CoolTrayIcon1)
        CoolTrayIcon1->setToolTip(trayHint_);
}

QString TForm1::trayHint() const
{
    return trayHint_;
}

} // namespace tolvan
