#include "change/wallpaper_change.h"

#include "change/canvas_give_back.h"
#include "change/change_report.h"
#include "change/off_thread_runner.h"
#include "core/failure_message.h"
#include "core/settings_file.h"
#include "texts/text_codec.h"
#include "platform/desktop/set_wallpaper_ext.h"
#include "schedule/load_guard.h"
#include "wallpaper/bmp_codec.h"
#include "wallpaper/change_picture.h"
#include "wallpaper/change_selection.h"
#include "wallpaper/composition.h"
#include "wallpaper/picture_file.h"
#include "wallpaper/random_generator.h"

#include <QDate>

#include <exception>

namespace tolvan {
namespace {

std::vector<Size> monitorSizesOf(const std::vector<MonitorOutput> &monitors)
{
    std::vector<Size> sizes;
    for (const MonitorOutput &monitor : monitors)
        sizes.push_back(Size{monitor.size.width(), monitor.size.height()});
    return sizes;
}

std::vector<std::string> rotationIds(const RotationList &rotation)
{
    std::vector<std::string> ids;
    ids.reserve(static_cast<std::size_t>(rotation.pictureCount()));
    for (int row = 0; row < rotation.pictureCount(); ++row)
        ids.push_back(rotation.id(row));
    return ids;
}

// The images table's row of an id (the last when several match), -1 when it has none.
int imageRow(const Table &images, const std::string &imageId)
{
    int found = -1;
    for (int row = 0; row < images.rowCount(); ++row) {
        if (images.cell(row, ImageColumn::Id) == imageId)
            found = row;
    }
    return found;
}

// Gives back, at the end of a change, what the desktop readied for a wallpaper that then did not
// come (a missing or unreadable picture).
class ReadiedWallpaperDrop {
public:
    explicit ReadiedWallpaperDrop(WallpaperSetter &setter) : setter_(setter) {}
    ~ReadiedWallpaperDrop() { setter_.dropReady(); }
    ReadiedWallpaperDrop(const ReadiedWallpaperDrop &) = delete;
    ReadiedWallpaperDrop &operator=(const ReadiedWallpaperDrop &) = delete;

private:
    WallpaperSetter &setter_;
};

} // namespace

WallpaperChange::WallpaperChange(ChangeData data, std::unique_ptr<WallpaperSetter> setter, const LoadGuard &load,
                                 ChangeReport &report, QObject *parent, MonitorSource monitors)
    : QObject(parent)
    , data_(data)
    , setter_(std::move(setter))
    , load_(load)
    , report_(report)
    , monitors_(std::move(monitors))
    , worker_(new OffThreadRunner(this))
    , buffers_(std::make_unique<CompositionBuffers>())
{
    // Between changes the canvas goes back to the system; the next change takes it again.
    new CanvasGiveBack(*buffers_, worker_, this);
}

WallpaperChange::~WallpaperChange() = default;

bool WallpaperChange::isBusy() const
{
    return running_ || worker_->busy();
}

void WallpaperChange::changeToNext(std::function<void(bool made)> ended)
{
    if (ended)
        waiting_.push_back(std::move(ended));
    if (running_) {
        pending_ = true;
        return;
    }
    running_ = true;
    do {
        pending_ = false;
        // Who asked until now is told how this change went; who asks during it, how the next one goes.
        std::vector<std::function<void(bool)>> told;
        told.swap(waiting_);
        const bool made = changeToNextPicture();
        for (const std::function<void(bool)> &tell : told)
            tell(made);
    } while (pending_);
    running_ = false;
}

bool WallpaperChange::changeToNextPicture()
{
    const std::vector<MonitorOutput> monitors = monitors_();
    SelectionInput input;
    input.loadLabel = load_.Label24();
    input.loadLimit = data_.settings.cpuLimit;
    input.lastIndex = data_.settings.Edit1;
    input.settings.order = data_.settings.randomOrder ? ChangeOrder::Random : ChangeOrder::Sequential;
    input.settings.monitorCount = static_cast<int>(monitors.size());
    input.settings.differentOnSecond = !data_.settings.sameOnBothScreens;

    const Selection selection =
        selectNextPicture(input, data_.images, data_.rotation, RandomGenerator::shared());
    skippedForLoad_ = selection.outcome == SelectionOutcome::LoadTooHigh;
    switch (selection.outcome) {
    case SelectionOutcome::LoadTooHigh:
    case SelectionOutcome::NothingToChoose:
        return false;
    case SelectionOutcome::InvalidIndex:
        report_.message(
            Message(Text::Afbeeldingen_GeenGeheelGetal, {Message::plain(displayText(data_.settings.Edit1))}));
        return false;
    case SelectionOutcome::Chosen:
        break;
    }

    // The picture is read once for the preview and the wallpaper; a JPEG is mostly composed
    // while it is read, without ever being held whole.
    const ChangeComposition composed = composition(selection.id, monitors);
    const ReadiedWallpaperDrop dropUnused(*setter_);
    ChangePicture picture;
    bool found = false;
    try {
        found = loadChangePicture(selection.id, composed, picture);
    } catch (const std::exception &error) {
        report_.message(failureMessage(error));
        return false;
    }
    if (!previewShown(selection.id, found ? &picture.thumbnail : nullptr))
        return false;
    report_.showPictureInfo(selection.id);
    if (!show(composed, data_.currentTitle, picture))
        return false;
    data_.settings.Edit1 = std::to_string(selection.index);
    data_.settings.Edit5 = selection.id;
    report_.changeMade();
    return true;
}

bool WallpaperChange::WisselWall(const std::string &imageId, const std::string &title)
{
    const ChangeComposition composed = composition(imageId, monitors_());
    const ReadiedWallpaperDrop dropUnused(*setter_);
    ChangePicture picture;
    bool found = false;
    try {
        found = loadChangePicture(imageId, composed, picture);
    } catch (const std::exception &error) {
        report_.message(failureMessage(error));
        return false;
    }
    if (!found) {
        report_.picturesMissing();
        return false;
    }
    return show(composed, title, picture);
}

void WallpaperChange::recomposeCurrent()
{
    // Before the first change there is no current picture to show again.
    if (!data_.settings.Edit5.empty())
        WisselWall(data_.settings.Edit5, data_.currentTitle);
}

bool WallpaperChange::previewShown(const std::string &imageId, const Bitmap *thumbnail)
{
    const int row = imageRow(data_.images, imageId);
    const std::string &state = data_.images.cell(row < 0 ? 0 : row, ImageColumn::State);
    if (!thumbnail || (row >= 0 && (state == "4" || state == "5"))) {
        report_.picturesMissing();
        return false;
    }
    // An empty picture has no preview.
    if (thumbnail->width() > 0 || thumbnail->height() > 0)
        report_.showPreview(*thumbnail);
    return true;
}

ChangeComposition WallpaperChange::composition(const std::string &imageId,
                                               const std::vector<MonitorOutput> &monitors) const
{
    ChangeComposition composition;
    CompositionInput &input = composition.input;
    input.monitors = monitorSizesOf(monitors);
    input.placement = data_.settings.placement;
    input.sameOnBothScreens = data_.settings.sameOnBothScreens;
    input.calendar = data_.settings.calendar;
    input.today = QDate::currentDate();
    input.currentId = imageId;
    // The second picture is searched for on the worker thread: it reads copies of the
    // rotation and the tables, made only when the composition can ask for one.
    if (input.monitors.size() >= 2 && !input.sameOnBothScreens) {
        input.rotation = rotationIds(data_.rotation);
        composition.collections = data_.collections;
        composition.images = data_.images;
    }
    composition.root = data_.folder.root();
    composition.monitors = monitors;
    return composition;
}

bool WallpaperChange::loadChangePicture(const std::string &imageId, const ChangeComposition &composition,
                                        ChangePicture &picture)
{
    const auto file =
        findPictureFile(pictureBasePath(imageId, data_.collections, data_.images, data_.folder.root()));
    if (!file)
        return false;
    // The desktop readies what needs no pixels while the picture is read and composed.
    const Size canvas = canvasSize(composition.input.monitors);
    setter_->getReady(canvas.width, canvas.height, composition.monitors);
    const PictureLoader loadSecond = composition.secondLoader();
    worker_->run([&] { picture = readChangePicture(*file, *buffers_, composition.input, loadSecond); });
    return true;
}

bool WallpaperChange::show(const ChangeComposition &composition, const std::string &title, ChangePicture &picture)
{
    try {
        if (!picture.composed) {
            const PictureLoader loadSecond = composition.secondLoader();
            worker_->run([&] { composeWallpaperInto(*buffers_, composition.input, *picture.picture, loadSecond); });
        }
    } catch (const std::exception &error) {
        report_.message(failureMessage(error));
        return false;
    }
    try {
        const std::string wallpaper = data_.folder.path(FileName::Wallpaper);
        // The root window's copy goes to the X server while the file is written; the new file is
        // whole before the desktop shows it, and the wait for the disk comes after. A desktop
        // that keeps its own setting syncs a file of its own: this file's write to disk then
        // starts only after, lest that sync wait for it.
        const BitmapFlush flush = setter_->usesRootWindow() ? BitmapFlush::Later : BitmapFlush::AfterShown;
        worker_->run([&] {
            const Bitmap &canvas = buffers_->canvas;
            setter_->SetWallpaperExt(wallpaper, 0, 0, 0,
                                     {canvas.data(), canvas.width(), canvas.height(), composition.monitors},
                                     [&] { writeBitmapFile(canvas, wallpaper, flush); });
            flushBitmapFile(wallpaper);
        });
        writeSettingsNow(data_.loaded, data_.folder.path(FileName::Config),
                         {{Setting::ImageId, data_.settings.Edit5}, {Setting::Image, data_.settings.Edit1}});
        report_.wallpaperShown(title);
        return true;
    } catch (const std::exception &error) {
        report_.message(failureMessage(error));
        return false;
    }
}

} // namespace tolvan
