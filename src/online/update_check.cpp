/*
 * Runs the online check. It starts from Timer3 or directly, writes the next due date, hands the
 * download of "check.dat" to CheckDownload, and when that ends reads whatever check file is on
 * disk into a PopupContent for showPopup. Each run emits started first and finished last through
 * end(), and running_ blocks a second run in between. Errors thrown along the way become message
 * signals carrying the rendered failure text.
 */
#include "online/update_check.h"

#include "core/bounded_file.h"
#include "core/date_time.h"
#include "core/failure_message.h"
#include "core/file_lookup.h"
#include "core/ini_file.h"
#include "core/settings_file.h"
#include "core/settings_keys.h"
#include "texts/text_codec.h"
#include "online/check_dates.h"

#include <QUrl>

#include <stdexcept>

namespace tolvan {

namespace {

// The maker's site address from "config.ini", always ending in "/".
std::string makerSite(const std::string &configPath)
{
    std::string site = IniFile::load(configPath).readString(Setting::MakerSite.section, Setting::MakerSite.key,
                                                           Setting::MakerSite.fallback);
    if (site.empty() || site.back() != '/')
        site += '/';
    return site;
}

// A pop-up icon of the "graph" folder. Throws when it cannot be read.
QImage loadIcon(const ProgramFolder &folder, const std::string &name)
{
    const std::string path = folder.path(std::string(FileName::GraphFolder) + name);
    QImage icon;
    // The name is found regardless of case; a missing file or one that does not load as PNG throws
    // a MessageError naming the path.
    const auto found = findFileIgnoringCase(path);
    if (!found || !icon.load(QString::fromStdString(*found), "PNG"))
        throw MessageError(Message(Text::Pakketten_ControlePictogramOnleesbaar, {Message::plain(displayText(path))}));
    return icon;
}

} // namespace

UpdateCheck::UpdateCheck(const ProgramFolder &folder, const SettingsModel &settings, const LoadedFiles &loaded,
                         const LanguageTexts &texts, const Clock &clock, QObject *parent)
    : QObject(parent), folder_(folder), settings_(settings), loaded_(loaded), texts_(texts), clock_(clock), download_(this)
{
    setObjectName(QStringLiteral("UpdateCheck"));
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(20000);
    connect(Timer3, &QTimer::timeout, this, &UpdateCheck::Timer3Timer);
    // Queued: the rest of the check (with its message box) runs after the network
    // reply has been put away.
    connect(&download_, &CheckDownload::finished, this, &UpdateCheck::downloadFinished, Qt::QueuedConnection);
}

void UpdateCheck::armAtStartUp()
{
    if (isCheckDue(settings_.checkVersion, settings_.checkPictures, settings_.updateDate, clock_.now()))
        Timer3->start();
}

void UpdateCheck::Timer3Timer()
{
    // Timer3 is not single-shot; stopping it here makes the automatic check run once.
    Timer3->stop();
    BitBtn2Click();
}

void UpdateCheck::BitBtn2Click()
{
    if (running_)
        return;
    running_ = true;
    emit started();
    try {
        languageWord_ = checkLanguageWord(settings_.language);
        // The next due date is written before the download, so a check that then fails is not due
        // again for updateDays.
        writeDueDate(false);
        site_ = makerSite(folder_.path(FileName::Config));
        // start() cannot be refused here: CheckDownload clears its running flag before its
        // finished signal reaches end(). An exception here ends the check without a download.
        download_.start(QUrl(QString::fromStdString(site_ + "tolvan/check.dat")), folder_.path(FileName::CheckFile));
    } catch (const std::exception &error) {
        emit message(texts_.render(failureMessage(error)));
        end();
    }
}

void UpdateCheck::downloadFinished(bool ok)
{
    // A failed download only adds a message; the check goes on with any "check.dat" already on
    // disk.
    if (!ok) {
        emit message(displayText(texts_[Text::OverigeSchermen_Msg12] + "\n" + texts_[Text::OverigeSchermen_Msg13] +
                                 "\n" + texts_[Text::OverigeSchermen_Msg14]));
    }
    try {
        showResult();
    } catch (const std::exception &error) {
        emit message(texts_.render(failureMessage(error)));
    }
    // Runs whether showResult() succeeded, threw or showed nothing, so finished always follows
    // started.
    end();
}

void UpdateCheck::showResult()
{
    const auto checkFile = findFileIgnoringCase(folder_.path(FileName::CheckFile));
    // Without a check file there is no pop-up, and only the due date written at the start changes.
    if (!checkFile)
        return;
    PopupContent content;
    // The icons are read before the texts; a missing icon throws, so there is no pop-up and the
    // shown dates are not written.
    content.versionIcon = loadIcon(folder_, "download.png");
    content.picturesIcon = loadIcon(folder_, "Dog32.png");
    // Someone else may have put something else there: a regular file of download size only.
    const CheckFileTexts texts =
        readCheckFile(IniFile::loadBounded(*checkFile, FileCap::CheckFile), languageWord_, site_,
                      checkFallbacks(texts_));
    // A choice that is off leaves its lines empty (nullopt) in the pop-up.
    if (settings_.checkVersion)
        content.version = texts.version;
    if (settings_.checkPictures)
        content.pictures = texts.pictures;
    writeDueDate(true);
    emit showPopup(content);
}

void UpdateCheck::writeDueDate(bool withShownDates) const
{
    const QDate today = clock_.now().date();
    const std::string configPath = folder_.path(FileName::Config);
    const std::string next = nextCheckDate(today, settings_.updateDays);
    // At the start only UpdateDate is written; after a shown result the program and pictures dates
    // are also set to today.
    if (!withShownDates) {
        writeSettingsNow(loaded_, configPath, {{Setting::UpdateDate, next}});
        return;
    }
    const std::string shown = formatDate(today);
    writeSettingsNow(loaded_, configPath,
                     {{Setting::UpdateDate, next}, {Setting::ProgramDate, shown}, {Setting::PicturesDate, shown}});
}

void UpdateCheck::end()
{
    // running_ is cleared before finished, so a slot may start the next check.
    running_ = false;
    emit finished();
}

} // namespace tolvan
