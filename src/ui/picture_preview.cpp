// The preview of a picture on the "Collecties" page with its information, and the marking
// of pictures whose files are gone.

#include "ui/collections_controller.h"

#include "change/off_thread_runner.h"
#include "change/wallpaper_change.h"
#include "collections/missing_images.h"
#include "texts/text_codec.h"
#include "ui/app_context.h"
#include "ui/bitmap_pixmap.h"
#include "ui/collections_page.h"
#include "ui/confirm_dialog.h"
#include "ui/error_text.h"
#include "wallpaper/change_picture.h"
#include "wallpaper/picture_decoder.h"
#include "wallpaper/picture_file.h"

#include <QLabel>

namespace tolvan {

std::optional<Bitmap> CollectionsController::loadThumbnail(const std::string &imageId)
{
    // No file found for the picture's base path gives no thumbnail, which the caller treats as
    // missing.
    const auto file = findPictureFile(pictureBasePath(imageId, ctx_.collections, ctx_.images, ctx_.folder.root()));
    if (!file)
        return std::nullopt;
    std::optional<Bitmap> thumbnail;
    // The read is passed to the change's worker, the one the wallpaper change uses.
    change_.worker().run([&] { thumbnail = readThumbnail(*file); });
    return thumbnail;
}

bool CollectionsController::Thumb(const std::string &imageId)
{
    // Read as the change reads it: the picture is resized while it is decoded, never held whole.
    std::optional<Bitmap> thumbnail;
    try {
        thumbnail = loadThumbnail(imageId);
    } catch (const std::exception &error) {
        showMessage(window_, errorText(ctx_.texts, error));
        return false;
    }
    return showPreview(imageId, thumbnail ? &*thumbnail : nullptr);
}

bool CollectionsController::showPreview(const std::string &imageId, const Bitmap *thumbnail)
{
    const int row = imageRow(imageId);
    // An unknown id reads row 0, but the row >= 0 test keeps that state from counting.
    const std::string &state = ctx_.images.cell(row < 0 ? 0 : row, ImageColumn::State);
    if (!thumbnail || (row >= 0 && (state == "4" || state == "5"))) {
        MarkMissingImages();
        return false;
    }
    // An empty picture has no preview.
    if (thumbnail->width() > 0 || thumbnail->height() > 0)
        page_->showPreview(toPixmap(*thumbnail));
    return true;
}

void CollectionsController::showPreview(const Bitmap &thumbnail)
{
    page_->showPreview(toPixmap(thumbnail));
}

int CollectionsController::imageRow(const std::string &imageId) const
{
    int found = -1;
    // The loop does not stop at a match, so the last row with the id wins; -1 when none.
    for (int row = 0; row < ctx_.images.rowCount(); ++row) {
        if (ctx_.images.cell(row, ImageColumn::Id) == imageId)
            found = row;
    }
    return found;
}

void CollectionsController::Thumbinfo(const std::string &imageId)
{
    const int found = imageRow(imageId);
    // An unknown id shows row 0's information.
    const Table::Row &image = ctx_.images.row(found < 0 ? 0 : found);
    page_->Label13->setText(displayText(image[ImageColumn::Id]));
    page_->Label16->setText(displayText(image[ImageColumn::Source]));
    ctx_.currentTitle = image[ImageColumn::Title];
    page_->Label12->setText(displayText(ctx_.currentTitle));
    for (const auto &collection : ctx_.collections.rows()) {
        // The last collection with a matching number names the label; with no match the label
        // keeps its old text.
        if (collection[CollectionColumn::Number] == image[ImageColumn::Collection])
            page_->Label17->setText(displayText(collection[CollectionColumn::Name]));
    }
}

void CollectionsController::clearPictureInfo()
{
    for (QLabel *label : {page_->Label13, page_->Label17, page_->Label16, page_->Label12})
        label->clear();
    // The title kept for the change is cleared with the labels.
    ctx_.currentTitle.clear();
}

void CollectionsController::MarkMissingImages()
{
    const auto command = ctx_.command();
    // Marks the states in the images table, then refills the list so it shows them.
    markMissingImageStates(ctx_.folder, ctx_.collections, ctx_.images);
    ctx_.changed(DataPart::Images);
    Grid2refresh();
}

} // namespace tolvan
