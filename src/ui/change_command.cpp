// The change command and the preview of the picture it shows.

#include "ui/main_window.h"

#include "change/wallpaper_change.h"
#include "core/settings_file.h"
#include "core/text_codec.h"
#include "schedule/change_schedule.h"
#include "ui/bitmap_pixmap.h"
#include "ui/collections_page.h"
#include "ui/confirm_dialog.h"
#include "wallpaper/change_picture.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace tolvan {

void TForm1::Button1Click()
{
    change_->changeToNext();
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
