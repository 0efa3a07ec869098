// The change command and the preview of the picture it shows.

#include "ui/main_window.h"

#include "core/settings_file.h"
#include "core/text_codec.h"
#include "platform/monitors.h"
#include "schedule/change_schedule.h"
#include "ui/bitmap_pixmap.h"
#include "ui/collections_page.h"
#include "ui/confirm_dialog.h"
#include "ui/settings_page.h"
#include "wallpaper/change_selection.h"
#include "wallpaper/random_generator.h"
#include "wallpaper/change_picture.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace tolvan {

void TForm1::Button1Click()
{
    // A change asked for while one is under way (hot key, timer) is made once, right after it.
    if (changeRunning_) {
        changePending_ = true;
        return;
    }
    changeRunning_ = true;
    do {
        changePending_ = false;
        changeToNextPicture();
    } while (changePending_);
    changeRunning_ = false;
}

void TForm1::changeToNextPicture()
{
    SelectionInput input;
    input.loadLabel = TabSheet2->Label24->text().toStdString();
    input.loadLimit = ctx_.settings.cpuLimit;
    input.lastIndex = ctx_.settings.Edit1;
    input.settings.order = ctx_.settings.randomOrder ? ChangeOrder::Random : ChangeOrder::Sequential;
    input.settings.monitorCount = static_cast<int>(monitorSizes().size());
    input.settings.differentOnSecond = !ctx_.settings.sameOnBothScreens;

    const Selection selection = selectNextPicture(input, ctx_.images, ctx_.StringGrid3, RandomGenerator::shared());
    switch (selection.outcome) {
    case SelectionOutcome::LoadTooHigh:
    case SelectionOutcome::NothingToChoose:
        return;
    case SelectionOutcome::InvalidIndex:
        showMessage(this, QStringLiteral("'%1' is geen geldig geheel getal").arg(displayText(ctx_.settings.Edit1)));
        return;
    case SelectionOutcome::Chosen:
        break;
    }

    // The picture is read once for the preview and the wallpaper; a JPEG is mostly composed
    // while it is read, without ever being held whole.
    ChangePicture picture;
    bool found = false;
    try {
        found = loadChangePicture(selection.id, picture);
    } catch (const std::exception &error) {
        showMessage(this, displayText(error.what()));
        return;
    }
    if (!showPreview(selection.id, found ? &picture.thumbnail : nullptr))
        return;
    Thumbinfo(selection.id);
    const bool shown = picture.composed ? publishWallpaper(ctx_.currentTitle)
                                        : applyWallpaper(selection.id, ctx_.currentTitle, *picture.picture);
    if (!shown)
        return;
    ctx_.settings.Edit1 = std::to_string(selection.index);
    ctx_.settings.Edit5 = selection.id;
    RadioButton6Click();
}

bool TForm1::Thumb(const std::string &imageId)
{
    // Read as the change reads it: the picture is resized while it is decoded, never held whole.
    std::optional<Bitmap> thumbnail;
    try {
        thumbnail = loadThumbnail(imageId);
    } catch (const std::exception &error) {
        showMessage(this, displayText(error.what()));
        return false;
    }
    return showPreview(imageId, thumbnail ? &*thumbnail : nullptr);
}

bool TForm1::showPreview(const std::string &imageId, const Bitmap *thumbnail)
{
    const int row = imageRow(imageId);
    const std::string &state = ctx_.images.cell(row < 0 ? 0 : row, ImageColumn::State);
    if (!thumbnail || (row >= 0 && (state == "4" || state == "5"))) {
        MarkMissingImages();
        return false;
    }
    // An empty picture has no preview.
    if (thumbnail->width() > 0 || thumbnail->height() > 0)
        TabSheet1->showPreview(toPixmap(*thumbnail));
    return true;
}

int TForm1::imageRow(const std::string &imageId) const
{
    int found = -1;
    for (int row = 0; row < ctx_.images.rowCount(); ++row) {
        if (ctx_.images.cell(row, ImageColumn::Id) == imageId)
            found = row;
    }
    return found;
}

void TForm1::Thumbinfo(const std::string &imageId)
{
    const int found = imageRow(imageId);
    const Table::Row &image = ctx_.images.row(found < 0 ? 0 : found);
    TabSheet1->Label13->setText(displayText(image[ImageColumn::Id]));
    TabSheet1->Label16->setText(displayText(image[ImageColumn::Source]));
    ctx_.currentTitle = image[ImageColumn::Title];
    TabSheet1->Label12->setText(displayText(ctx_.currentTitle));
    for (const auto &collection : ctx_.collections.rows()) {
        if (collection[CollectionColumn::Number] == image[ImageColumn::Collection])
            TabSheet1->Label17->setText(displayText(collection[CollectionColumn::Name]));
    }
}

std::string TForm1::frequencyText() const
{
    switch (ctx_.settings.unit) {
    case ChangeUnit::Minutes: return std::to_string(ctx_.settings.minutes);
    case ChangeUnit::Hours: return std::to_string(ctx_.settings.hours);
    case ChangeUnit::Days: return std::to_string(ctx_.settings.days);
    case ChangeUnit::NotAutomatic: break;
    }
    return {};
}

void TForm1::RadioButton6Click()
{
    reportArming(static_cast<int>(schedule_->RadioButton6Click(ctx_.settings.unit, frequencyText())));
}

void TForm1::reportArming(int result)
{
    if (result == static_cast<int>(ChangeSchedule::ArmResult::WriteFailed))
        showMessage(this, QStringLiteral("Het volgende wisselmoment kan niet worden opgeslagen in \"%1\".")
                              .arg(QString::fromStdString(ctx_.folder.path(FileName::Config))));
}

bool TForm1::storeNextMoment(const std::string &date, const std::string &time)
{
    try {
        writeSettingsNow(ctx_.folder.path(FileName::Config), {{Setting::NextDate, date}, {Setting::NextTime, time}});
        ctx_.settings.nextDate = date;
        ctx_.settings.nextTime = time;
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace tolvan
