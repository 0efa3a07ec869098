#include "ui/main_window.h"

#include "change/wallpaper_change.h"
#include "texts/text_codec.h"
#include "platform/desktop/set_wallpaper_ext.h"
#include "platform/monitor_watcher.h"
#include "ui/addon_page.h"
#include "ui/built_in_text.h"
#include "ui/calendar_page.h"
#include "ui/change_timers.h"
#include "ui/collections_controller.h"
#include "ui/collections_page.h"
#include "ui/confirm_dialog.h"
#include "ui/info_page.h"
#include "ui/maker_links.h"
#include "ui/monitor_recompose.h"
#include "ui/online_wiring.h"
#include "ui/package_import_controller.h"
#include "ui/program_end.h"
#include "ui/program_saver.h"
#include "ui/settings_controller.h"
#include "ui/settings_page.h"
#include "ui/status_line.h"
#include "ui/title_bar.h"
#include "ui/tray_icon_controller.h"
#include "ui/tray_menu.h"
#include "ui/update_message_handler.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tolvan {

// A frameless tool window: the program has no taskbar button and is reached through
// its tray icon. Without a tray it becomes an ordinary window with a taskbar entry
// until a tray appears.
TForm1::TForm1(ProgramFolder folder, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool), ctx_(std::move(folder))
{
    auto setter = std::make_unique<WallpaperSetter>(ctx_.folder.root(), [this](const Message &message) {
        // Shown after the change that found it, not in the middle of it (the change's worker
        // thread may report it: the call is queued to the window's thread), in the language
        // chosen by then.
        QMetaObject::invokeMethod(
            this, [this, message] { showMessage(this, ctx_.texts.render(message)); }, Qt::QueuedConnection);
    });
    change_ = new WallpaperChange(
        {ctx_.folder, ctx_.collections, ctx_.images, ctx_.StringGrid3, ctx_.settings, ctx_.currentTitle, ctx_.loaded},
        std::move(setter), sampler_.guard(), report_, this);
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Tolvan"));
    buildWindow();
    saver_ = new ProgramSaver(ctx_, this, *TabSheet4);
    end_ = new ProgramEnd(ctx_, *saver_, *change_, this);
    tray_ = new TrayIconController(ctx_, this, statusLine_);
    connect(tray_, &TrayIconController::changeAsked, this, &TForm1::changeAskedByUser);
    connect(tray_, &TrayIconController::tabAsked, this, &TForm1::showOnTab);
    connect(tray_, &TrayIconController::quitAsked, end_, &ProgramEnd::Afsluiten1Click);
    auto *links = new MakerLinks(ctx_, this);
    connect(Button4, &QPushButton::clicked, links, &MakerLinks::Label8Click);
    connect(Button6, &QPushButton::clicked, links, &MakerLinks::Button6Click);
    connect(TabSheet5, &InfoPage::Label8Click, links, &MakerLinks::Label8Click);
    connect(TabSheet5, &InfoPage::Label7Click, links, &MakerLinks::Label7Click);
    connect(tray_->PopupMenu1->Kijkopdesitenaarnieuweafbeeldingen1, &QAction::triggered, links,
            &MakerLinks::Label8Click);
    timers_ = new ChangeTimers(ctx_, clock_, *change_, sampler_, TabSheet2, *settings_, this);
    connect(timers_, &ChangeTimers::changeDue, this, &TForm1::Button1Click);
    report_.showOn(*collections_, *timers_, *tray_);
    online_ = new OnlineWiring(ctx_, clock_, TabSheet2->BitBtn2, this);
    imports_ = new PackageImportController(ctx_, *collections_, *change_, *timers_, *saver_, this);
    // Listens for "Tolvan update" from the importer and from a second start.
    messages_ = new UpdateMessageHandler(ctx_, *imports_, *end_, this);
    connect(messages_, &UpdateMessageHandler::tabAsked, this, &TForm1::showOnTab);
    connect(messages_, &UpdateMessageHandler::changeAsked, this, &TForm1::changeAskedByCommand);
    // A --change that arrives while a change (or a recomposition) is under way says so at once.
    messages_->setBusyCheck([this] { return change_->isBusy(); });
}

TForm1::~TForm1()
{
    end_->FormDestroy();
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
    PageControl1->addTab(TabSheet1, builtInText(Text::MainForm_Tab1));
    PageControl1->addTab(TabSheet2, builtInText(Text::MainForm_Tab2));
    PageControl1->addTab(TabSheet3, builtInText(Text::MainForm_Tab3));
    PageControl1->addTab(TabSheet4, builtInText(Text::MainForm_Tab4));
    PageControl1->addTab(TabSheet5, builtInText(Text::MainForm_Tab5));
    content->addWidget(PageControl1, 1);

    auto *buttons = new QHBoxLayout;
    Button4 = new QPushButton(builtInText(Text::MainForm_Button1), panel);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    Button4->setDefault(true);
    Button6 = new QPushButton(builtInText(Text::MainForm_Button3), panel);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button1 = new QPushButton(builtInText(Text::MainForm_Button2), panel);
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
        tray_->setTrayHint(ctx_.currentTitle);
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

void TForm1::showOnTab(int index)
{
    showNormal();
    raise();
    activateWindow();
    PageControl1->setCurrentIndex(index);
}

void TForm1::PNGButton1Click()
{
    saver_->UpdCollecties();
    // Without a tray the window stays reachable through its taskbar entry.
    if (!tray_->hasIcon()) {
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
    saver_->UpdCollecties();
    hide();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Only "Afsluiten" ends the program; closing the window sends it to the tray.
    if (end_->isExiting()) {
        event->accept();
        return;
    }
    event->ignore();
    PNGButton3Click();
}

} // namespace tolvan
