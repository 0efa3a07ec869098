#include "ui/package_import_controller.h"

#include "change/wallpaper_change.h"
#include "core/failure_message.h"
#include "packages/package_association.h"
#include "packages/package_file.h"
#include "packages/package_import.h"
#include "ui/app_context.h"
#include "ui/change_timers.h"
#include "ui/collections_controller.h"
#include "ui/confirm_dialog.h"
#include "ui/program_saver.h"

#include <QWidget>

namespace tolvan {

PackageImportController::PackageImportController(AppContext &context, CollectionsController &collections,
                                                 WallpaperChange &change, ChangeTimers &timers, ProgramSaver &saver,
                                                 QWidget *window)
    : QObject(window), ctx_(context), collections_(collections), change_(change), timers_(timers), saver_(saver),
      window_(window)
{
}

void PackageImportController::Button3Click()
{
    PackageImportResult result;
    {
        const auto command = ctx_.command();
        result = importPackages(ctx_.folder, ctx_.collections, ctx_.images);
        for (const Message &message : result.refusals)
            showMessage(window_, ctx_.texts.render(message));
        for (const Message &message : result.deletionErrors)
            showMessage(window_, ctx_.texts.render(message));
        if (!result.completed) {
            if (result.failure)
                showMessage(window_, ctx_.texts.render(*result.failure));
            return;
        }
        // The lists and the counters show the new collections and pictures.
        ctx_.changed(DataPart::Collections | DataPart::Images);
        collections_.showNewCollections();
    }
    // The new pictures reach the disk before any table that names them.
    if (!result.importedIds.empty()) {
        try {
            flushFileSystemOf(ctx_.folder.path(FileName::ImagesFolder));
        } catch (const std::exception &error) {
            showMessage(window_, ctx_.texts.render(failureMessage(error)));
            return;
        }
    }
    if (result.saveDue())
        saver_.UpdCollecties();
    if (ctx_.settings.download && result.lastImageId && change_.WisselWall(*result.lastImageId, result.lastTitle)) {
        // The imported picture is the current one from now on, as after a double click: the next
        // start shows it again and an ordered change goes on after it.
        ctx_.StringGrid3.Imagelist(ctx_.images);
        ctx_.rememberShownPicture(*result.lastImageId);
        timers_.RadioButton6Click();
    }
    collections_.repaintPictureList();
}

void PackageImportController::Button2Click()
{
    const AssociationResult result = registerPackageAssociation(ctx_.folder.path(FileName::Importer));
    for (const Message &problem : result.problems)
        showMessage(window_, ctx_.texts.render(problem));
}

} // namespace tolvan
