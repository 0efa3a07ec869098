// The start-up sequence of the main window.

#include "ui/main_window.h"

#include "collections/missing_images.h"
#include "core/chosen_language.h"
#include "core/first_run.h"
#include "core/ini_file.h"
#include "core/language_files.h"
#include "core/settings_file.h"
#include "core/table_files.h"
#include "texts/text_codec.h"
#include "core/version.h"
#include "platform/global_hot_key.h"
#include "platform/window_placement.h"
#include "ui/addon_page.h"
#include "ui/addon_list_view.h"
#include "ui/calendar_page.h"
#include "ui/change_timers.h"
#include "ui/collections_controller.h"
#include "ui/confirm_dialog.h"
#include "ui/error_text.h"
#include "ui/info_page.h"
#include "ui/once_notices.h"
#include "ui/online_wiring.h"
#include "ui/package_import_controller.h"
#include "ui/program_end.h"
#include "ui/program_saver.h"
#include "ui/settings_controller.h"
#include "ui/settings_page.h"
#include "ui/status_line.h"
#include "ui/tray_icon_controller.h"
#include "ui/tray_menu.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>

#include <sys/stat.h>

namespace tolvan {

namespace {

bool fileExists(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The names of the data files that could not be read, for the notice that they are not saved.
QString unreadFileNames(const LoadedFiles &loaded)
{
    QStringList names;
    if (!loaded.tables)
        names << QString::fromLatin1(FileName::Collections) << QString::fromLatin1(FileName::Images);
    if (!loaded.settings)
        names << QString::fromLatin1(FileName::Config);
    if (!loaded.addons)
        names << QString::fromLatin1(FileName::AddonList);
    return names.join(QStringLiteral(", "));
}

} // namespace

void TForm1::runStep(const std::function<void()> &step)
{
    // A quit request answered in a box of an earlier step ends the start here: nothing more is
    // read, shown or written.
    if (end_->isExiting())
        return;
    try {
        step();
    } catch (const std::exception &error) {
        showMessage(this, errorText(ctx_.texts, error));
    }
}

void TForm1::FormCreate()
{
    IniFile config;
    const std::string configPath = ctx_.folder.path(FileName::Config);
    // The boxes of the steps before the settings are read (the association, the tables) speak
    // the language config.ini names; the controls take it at their own step further on.
    ctx_.texts = chosenLanguage(ctx_.folder);

    runStep([&] {
        const QString date =
            QString::fromStdString(fileDate(ctx_.folder.executablePath()).value_or(std::string("-")));
        ctx_.versionText = GetVersionText("%d.%d.%d");
        TabSheet5->showVersion(date, QString::fromStdString(ctx_.versionText));
        tray_->PopupMenu1->setVersion(QString::fromStdString(ctx_.versionText));
    });
    ctx_.loading = true;
    timers_->setLoading(true);

    bool firstRun = false;
    runStep([&] {
        if (!fileExists(ctx_.folder.path(FileName::FirstRunMarker)))
            return;
        firstRun = true;
        PageControl1->setCurrentIndex(0);
        imports_->Button2Click();
    });
    // Its own step: a quit request answered in a box of the association's leaves the merge,
    // marker and all, to the next start.
    runStep([&] {
        if (firstRun)
            FirstRun(ctx_.folder);
    });

    runStep([&] {
        config = IniFile::load(configPath);
        ctx_.loaded.settings = true;
    });

    runStep([&] {
        StartupSettings::applyFirst(config, ctx_.settings);
        TabSheet2->showModel();
        placeWindow(config.value(Setting::WindowLeft.section, Setting::WindowLeft.key).has_value()
                    || config.value(Setting::WindowTop.section, Setting::WindowTop.key).has_value());
    });

    runStep([&] { collections_->prepareLists(); });

    runStep([&] { tray_->showIconOrTaskbarEntry(); });

    runStep([&] { TabSheet5->copyStatePictures(); });

    runStep([&] {
        const auto command = ctx_.command();
        loadTables(ctx_.folder, ctx_.collections, ctx_.images);
        ctx_.loaded.tables = true;
        ctx_.changed(DataPart::Collections | DataPart::Images);
        collections_->loadTablesIntoLists();
        // The picture list is filled by the collection list's click at the end of the start,
        // before the window can show it: filling it here as well would be thrown away.
        markMissingImageStates(ctx_.folder, ctx_.collections, ctx_.images);
    });

    runStep([&] {
        languageList = languageFiles(ctx_.folder.root());
        settings_->showLanguages(languageList);
    });

    runStep([&] {
        ctx_.settings.language = StartupSettings::languageName(config);
        settings_->showLanguage(ctx_.settings.language);
        Taal(ctx_.settings.language);
    });

    runStep([&] {
        hotKey_ = makeGlobalHotKey(this, displayText(ctx_.texts[Text::Bureaublad_SneltoetsOmschrijving]));
        onceNotices_ = new OnceNotices(ctx_, this);
        connect(hotKey_, &GlobalHotKey::hotKeyPressed, this, &TForm1::changeAskedByUser);
        // A portal answers later: its refusal may come once the window is up. The message
        // does not wait for its answer: start-up goes on while it is on the screen.
        connect(hotKey_, &GlobalHotKey::registrationFailed, this,
                [this] { onceNotices_->hotKeyFailed(hotKey_->failure()); });
        connect(hotKey_, &GlobalHotKey::registered, onceNotices_, &OnceNotices::hotKeyWorks);
        end_->useHotKey(hotKey_);
        hotKey_->start();
    });

    runStep([&] {
        StartupSettings::applyRemaining(config, ctx_.settings);
        TabSheet5->showMakerAddresses(displayText(ctx_.settings.makerSite), displayText(ctx_.settings.makerMail));
        TabSheet2->showModel();
        TabSheet3->showModel();
    });

    runStep([&] { ctx_.StringGrid3.Imagelist(ctx_.images); });

    runStep([&] {
        TabSheet4->StringGrid4->setColumnWidths({14, 255, 0});
        TabSheet4->LoadAddonList();
    });

    runStep([&] { StartupSettings::readNextMoment(config, ctx_.settings); });

    runStep([&] { timers_->scheduleAtStartUp(); });

    runStep([&] {
        // Without a tray to return to, the window must be reachable: it starts shown, and says
        // once how to reach Tolvan without a tray. The notice is remembered before the window
        // appears, so that whoever sees the window also finds start-up's writes done.
        if (!tray_->hasIcon() && onceNotices_ && onceNotices_->takeTrayNotice())
            statusLine_->notice(displayText(ctx_.texts[Text::OverigeSchermen_Msg17]));
        // A file that could not be read was named in a box with its reason; the notice stays
        // while the file is left alone.
        if (const QString unread = unreadFileNames(ctx_.loaded); !unread.isEmpty())
            statusLine_->notice(displayText(ctx_.texts[Text::OverigeSchermen_Msg19]).arg(unread));
        const bool hiddenInTray = ctx_.settings.minimized && !firstRun && tray_->hasIcon();
        if (!hiddenInTray)
            show();
        PageControl1->setCurrentIndex(0);
        ctx_.loading = false;
        timers_->setLoading(false);
        collections_->acceptFileDropsEverywhere();
    });

    runStep([&] { settings_->showMonitorCount(); });

    runStep([&] {
        settings_->startLoadDisplay();
        timers_->startTick();
    });

    runStep([&] { settings_->Presentatie(); });

    runStep([&] { tray_->setTrayHint(ctx_.currentTitle); });

    runStep([&] { collections_->showFirstCollection(); });

    runStep([&] { online_->armAtStartUp(); });
    runStep([&] { saver_->saveChangesSoon(); });
}

void TForm1::placeWindow(bool stored)
{
    WindowPlacementInput input;
    if (stored)
        input.stored = QPoint(ctx_.settings.windowLeft, ctx_.settings.windowTop);
    input.size = frameGeometry().size();
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        input.primary = primary->geometry();
    for (const QScreen *screen : QGuiApplication::screens())
        input.monitors.append(screen->geometry());
    move(placeMainWindow(input));
}

} // namespace tolvan
