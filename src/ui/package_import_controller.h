#pragma once

#include <QObject>

class QWidget;

namespace tolvan {

class AppContext;
class ChangeTimers;
class CollectionsController;
class ProgramSaver;
class WallpaperChange;

// Importing the packages of the "import" folder, and making package files open with the
// importer.
class PackageImportController : public QObject {
    Q_OBJECT
public:
    // `window` is the parent of the messages.
    PackageImportController(AppContext &context, CollectionsController &collections, WallpaperChange &change,
                            ChangeTimers &timers, ProgramSaver &saver, QWidget *window);

    // Imports every package waiting in the "import" folder.
    void Button3Click();
    // Makes package files open with the importer (per user).
    void Button2Click();

private:
    AppContext &ctx_;
    CollectionsController &collections_;
    WallpaperChange &change_;
    ChangeTimers &timers_;
    ProgramSaver &saver_;
    QWidget *window_;
};

} // namespace tolvan
