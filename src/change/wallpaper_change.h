#pragma once

#include "change/change_composition.h"
#include "core/program_folder.h"
#include "core/loaded_files.h"
#include "core/settings_model.h"
#include "core/table.h"
#include "platform/monitors.h"
#include "wallpaper/rotation_list.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvan {

class ChangeReport;
class LoadGuard;
class OffThreadRunner;
class WallpaperSetter;
struct ChangePicture;
struct CompositionBuffers;

// The program's data a change reads and updates; owned by the window.
struct ChangeData {
    const ProgramFolder &folder;
    const Table &collections;  // StringGrid1
    Table &images;             // StrGrImages
    RotationList &rotation;    // StringGrid3
    SettingsModel &settings;   // Edit1, Edit5 and the choices of the settings page
    std::string &currentTitle; // Label12
    const LoadedFiles &loaded; // whether "config.ini" may take the new current picture
};

// Changes the wallpaper: chooses the next picture, reads it, composes the canvas for the
// monitors, writes "Tolvan.bmp" and has the desktop show it. The heavy work runs on a worker
// thread; the caller's thread waits for it while it goes on handling events. What the window
// must show is handed to the ChangeReport.
class WallpaperChange : public QObject {
public:
    using MonitorSource = std::function<std::vector<MonitorOutput>()>;

    // `setter` shows the wallpaper on the desktop; `load` is the processor-load guard whose
    // average stops a change when it reaches the limit; `monitors` tells the monitors as they
    // are now (read on the caller's thread).
    WallpaperChange(ChangeData data, std::unique_ptr<WallpaperSetter> setter, const LoadGuard &load,
                    ChangeReport &report, QObject *parent = nullptr, MonitorSource monitors = monitorOutputs);
    ~WallpaperChange() override;

    // The change command: the next picture becomes the wallpaper. A change asked for while one
    // is under way (hot key, timer) is made once, right after it. `ended`, when given, is told
    // whether the change this call asked for was made (false when it was skipped, found no
    // picture or failed), once it has ended.
    void changeToNext(std::function<void(bool made)> ended = {});

    // Composes the wallpaper for a picture, writes "Tolvan.bmp" and shows it. False when the
    // picture's file is missing (after marking it) or an error was reported.
    bool WisselWall(const std::string &imageId, const std::string &title);

    // Composes the current picture again for the monitors as they are now, without choosing
    // another; nothing before the first change.
    void recomposeCurrent();

    // Whether a change is under way (its worker is busy while the caller handles events).
    bool isRunning() const { return running_; }
    // Whether a change, or another composition on the change's worker, is under way.
    bool isBusy() const;

    // Whether the last change asked for was stopped by the processor-load gate.
    bool lastSkippedForLoad() const { return skippedForLoad_; }

    // The worker thread of the change, for other picture reads that must not block the window.
    OffThreadRunner &worker() { return *worker_; }

private:
    // One change to the next picture; true when it was made.
    bool changeToNextPicture();
    // Shows the preview, or reports the missing pictures when `thumbnail` is null or the picture
    // is marked missing; false then.
    bool previewShown(const std::string &imageId, const Bitmap *thumbnail);
    ChangeComposition composition(const std::string &imageId, const std::vector<MonitorOutput> &monitors) const;
    // Reads the picture of a change; false when its file is missing.
    bool loadChangePicture(const std::string &imageId, const ChangeComposition &composition, ChangePicture &picture);
    // Composes what is not composed yet, writes the canvas to Tolvan.bmp and the desktop, then
    // stores the current picture. False after reporting an error.
    bool show(const ChangeComposition &composition, const std::string &title, ChangePicture &picture);

    ChangeData data_;
    std::unique_ptr<WallpaperSetter> setter_;
    const LoadGuard &load_;
    ChangeReport &report_;
    MonitorSource monitors_;
    OffThreadRunner *worker_;
    std::unique_ptr<CompositionBuffers> buffers_; // kept from one change to the next
    bool running_ = false; // changeToNext is under way
    bool pending_ = false; // a change was asked for meanwhile: one more follows
    std::vector<std::function<void(bool)>> waiting_; // told how the next change went
    bool skippedForLoad_ = false; // the last change was stopped by the load gate
};

} // namespace tolvan
