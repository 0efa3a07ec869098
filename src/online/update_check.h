#pragma once

#include "core/language_texts.h"
#include "core/loaded_files.h"
#include "core/program_folder.h"
#include "core/settings_model.h"
#include "online/check_download.h"
#include "online/check_file.h"
#include "core/clock.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace tolvan {

// What a check puts on the pop-up: both icons, and the lines of each announcement
// whose choice is on (nothing for a choice that is off: its lines are hidden and
// its link stays as it was).
struct PopupContent {
    QImage versionIcon;  // "graph/download.png"
    QImage picturesIcon; // "graph/Dog32.png"
    std::optional<CheckLines> version;
    std::optional<CheckLines> pictures;
};

// The online check for a new version and new pictures: the automatic check once
// after a start on which it is due (Timer3), and the check itself (BitBtn2Click).
//
// The check runs its steps in order: the language word; the next due date written
// at once; the download of "tolvan/check.dat" from the maker's site; on failure the
// message, then on with an earlier "check.dat" if there is one; the icons; the texts
// of the file; the dates written; the pop-up. The download runs while the window's
// thread goes on; a second start while a check runs does nothing.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    UpdateCheck(const ProgramFolder &folder, const SettingsModel &settings, const LoadedFiles &loaded,
                const LanguageTexts &texts, const Clock &clock, QObject *parent = nullptr);

    // End of start-up: starts Timer3 when the automatic check is due.
    void armAtStartUp();
    // Stops Timer3 and runs the check.
    void Timer3Timer();
    // Starts the check; does nothing while one runs.
    void BitBtn2Click();
    bool isRunning() const { return running_; }

    // How long the download may go without receiving anything (30 seconds).
    void setStallTimeout(std::chrono::milliseconds timeout) { download_.setStallTimeout(timeout); }
    // How long the whole download may take (60 seconds).
    void setDeadline(std::chrono::milliseconds deadline) { download_.setDeadline(deadline); }

    QTimer *Timer3 = nullptr; // 20 seconds after a start on which the check is due

signals:
    // A message for the user (the download failure, a file error). The check goes on
    // when the connected slot returns, so a modal box holds it.
    void message(const QString &text);
    // The check found a check file: fill the pop-up and let it rise.
    void showPopup(const PopupContent &content);
    // A check has begun; finished() follows when it ends.
    void started();
    // The check has ended, with or without a pop-up.
    void finished();

private:
    void downloadFinished(bool ok);
    void showResult();
    void writeDueDate(bool withShownDates) const;
    void end();

    const ProgramFolder &folder_;
    const SettingsModel &settings_;
    const LoadedFiles &loaded_;
    const LanguageTexts &texts_;
    const Clock &clock_;
    CheckDownload download_;
    std::string languageWord_;
    std::string site_;
    bool running_ = false;
};

} // namespace tolvan
