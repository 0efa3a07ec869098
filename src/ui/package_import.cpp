// Importing the packages of the "import" folder, and the package file association.

#include "ui/main_window.h"

#include "core/text_codec.h"
#include "packages/package_association.h"
#include "packages/package_file.h"
#include "packages/package_import.h"
#include "ui/change_timers.h"
#include "ui/collections_controller.h"
#include "ui/confirm_dialog.h"

namespace tolvan {

void TForm1::Button3Click()
{
    PackageImportResult result;
    {
        const auto command = ctx_.command();
        result = importPackages(ctx_.folder, ctx_.collections, ctx_.images);
        for (const std::string &message : result.refusals)
            showMessage(this, displayText(message));
        for (const std::string &message : result.deletionErrors)
            showMessage(this, displayText(message));
        if (!result.completed) {
            showMessage(this, displayText(result.failure));
            return;
        }
        // The lists and the counters show the new collections and pictures.
        ctx_.changed(DataPart::Collections | DataPart::Images);
        collections_->showNewCollections();
    }
    // The new pictures reach the disk before any table that names them.
    if (!result.importedIds.empty()) {
        try {
            flushFileSystemOf(ctx_.folder.path(FileName::ImagesFolder));
        } catch (const std::exception &error) {
            showMessage(this, displayText(error.what()));
            return;
        }
    }
    if (result.saveDue())
        UpdCollecties();
    if (ctx_.settings.download && result.lastImageId && WisselWall(*result.lastImageId, result.lastTitle)) {
        // The imported picture is the current one from now on, as after a double click: the next
        // start shows it again and an ordered change goes on after it.
        ctx_.StringGrid3.Imagelist(ctx_.images);
        ctx_.rememberShownPicture(*result.lastImageId);
        timers_->RadioButton6Click();
    }
    collections_->repaintPictureList();
}

void TForm1::Button2Click()
{
    const AssociationResult result = registerPackageAssociation(ctx_.folder.path(FileName::Importer));
    for (const std::string &problem : result.problems)
        showMessage(this, displayText(problem));
}

} // namespace tolvan
