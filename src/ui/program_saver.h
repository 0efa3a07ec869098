#pragma once

#include <QObject>

class QWidget;

namespace tolvan {

class AddonPage;
class AppContext;
class SaveDebouncer;

// Puts the program's data on disk: both tables, all settings with the window's place, and
// the add-on list.
class ProgramSaver : public QObject {
    Q_OBJECT
public:
    // `window` is the main window (its place is saved) and the parent of the messages.
    ProgramSaver(AppContext &context, QWidget *window, AddonPage &addonPage);

    // Saves both tables and all settings: of the files that were read whole (see LoadedFiles)
    // only. False (after telling the user) on failure.
    bool UpdCollecties();
    // The full save without the message: throws on failure.
    void saveEverything();
    // The save at the end of the session: a failure is only written to the error output,
    // since nobody can answer.
    void saveAtSessionEnd();
    // From now on the user's changes are saved within seconds.
    void saveChangesSoon();

private:
    AppContext &ctx_;
    QWidget *window_;
    AddonPage &addonPage_;
    SaveDebouncer *saveDebouncer_ = nullptr;
};

} // namespace tolvan
