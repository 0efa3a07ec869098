// Importing the packages of the "import" folder, and the package file association.

#include "ui/main_window.h"

#include "core/text_codec.h"
#include "packages/package_association.h"
#include "packages/package_file.h"
#include "packages/package_import.h"
#include "ui/collection_list.h"
#include "ui/collections_page.h"
#include "ui/confirm_dialog.h"
#include "ui/picture_list_view.h"

namespace tolvan {

void TForm1::Button3Click()
{
    const PackageImportResult result = importPackages(ctx_.folder, ctx_.collections, ctx_.images);
    for (const std::string &message : result.refusals)
        showMessage(this, displayText(message));
    for (const std::string &message : result.deletionErrors)
        showMessage(this, displayText(message));
    if (!result.completed) {
        showMessage(this, displayText(result.failure));
        return;
    }
    // Column 1 of the collection list: its click handling only shows the new rows.
    TabSheet1->StringGrid1->tableChanged();
    TabSheet1->StringGrid1->setCol(CollectionColumn::Number);
    StringGrid1Click();
    Telling();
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
        rememberShownPicture(*result.lastImageId);
        RadioButton6Click();
    }
    TabSheet1->StringGrid2->viewport()->update();
}

void TForm1::Button2Click()
{
    const AssociationResult result = registerPackageAssociation(ctx_.folder.path(FileName::Importer));
    for (const std::string &problem : result.problems)
        showMessage(this, displayText(problem));
}

} // namespace tolvan
