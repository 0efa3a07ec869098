#include "collections/collection_number.h"
#include "collections/folder_scan.h"
#include "collections/number_allocation.h"
#include "collections/picture_list.h"
#include "core/stored_text.h"
#include "texts/text_codec.h"
#include "ui/app_context.h"
#include "ui/confirm_dialog.h"
#include "ui/error_text.h"
#include "ui/own_collection_dialog.h"
#include "ui/own_collection_host.h"

#include <QDate>
#include <QLineEdit>

#include <climits>
#include <exception>

namespace tolvan {

namespace {

// The bytes to store for a field: the old bytes when the field still shows them
// unchanged (a name read from an older file keeps its code page), else what was typed.
std::string typedOrKept(const QLineEdit *field, const std::string &old)
{
    return field->text() == displayText(old) ? old : storedText(field->text());
}

Message numbersInUseMessage(int first, int last)
{
    return Message(Text::Meldingen_CollectienummersOp, {Message::number(first), Message::number(last)});
}

} // namespace

void TForm2::Button1Click()
{
    try {
        AppContext &ctx = host_.context();
        // One save is one command: what it changed is announced once, at its end.
        const auto command = ctx.command();
        if (Edit1->text().isEmpty() || (mode_ == OwnCollectionMode::NieuwMap && Edit3->text().isEmpty())) {
            showMessage(this, displayText(ctx.texts[Text::OverigeSchermen_Msg8]));
            return;
        }
        if (!checkTypedTexts())
            return;

        bool saved = true;
        switch (mode_) {
        case OwnCollectionMode::Edit: {
            const int row = host_.currentCollectionRow();
            ctx.collections.setCell(row, CollectionColumn::Name,
                                    typedOrKept(Edit1, ctx.collections.cell(row, CollectionColumn::Name)));
            ctx.changed(DataPart::Collections);
            host_.setCurrentCollectionRow(row);
            break;
        }
        case OwnCollectionMode::Nieuw:
            saved = saveNewCollection(false);
            break;
        case OwnCollectionMode::NieuwMap:
            saved = saveNewCollection(true);
            break;
        case OwnCollectionMode::EditMap:
            saved = saveLinkedCollection();
            break;
        case OwnCollectionMode::ImageEdit:
            saved = savePicture(true);
            break;
        case OwnCollectionMode::ImageEditMap:
            saved = savePicture(false);
            break;
        }
        if (!saved)
            return;
        Edit1->clear();
        Edit2->clear();
        Edit3->clear();
        hide();
    } catch (const std::exception &error) {
        showMessage(this, errorText(host_.context().texts, error));
    }
}

// The table files cannot hold a ";" or a line break inside a value.
bool TForm2::checkTypedTexts()
{
    const bool image = mode_ == OwnCollectionMode::ImageEdit || mode_ == OwnCollectionMode::ImageEditMap;
    struct Field {
        const QLineEdit *edit;
        bool used;
        StoredField what;
    };
    const Field fields[] = {
        {Edit1, true, image ? StoredField::Title : StoredField::Name},
        {Edit2, mode_ == OwnCollectionMode::ImageEdit, StoredField::Source},
        {Edit3, mode_ == OwnCollectionMode::NieuwMap || mode_ == OwnCollectionMode::EditMap, StoredField::Folder},
    };
    for (const Field &field : fields) {
        if (field.used && !isStorableText(storedText(field.edit->text()))) {
            showMessage(this, host_.context().texts.render(unstorableText(field.what)));
            return false;
        }
    }
    return true;
}

bool TForm2::saveNewCollection(bool linked)
{
    AppContext &ctx = host_.context();
    const std::string name = storedText(Edit1->text());
    if (linked ? collectionNameTaken(ctx.collections, name, 800, 900)
               : collectionNameTaken(ctx.collections, name, 900, INT_MAX)) {
        showMessage(this, displayText(ctx.texts[Text::Meldingen_CollectienaamBestaatAl]));
        return false;
    }
    const int first = linked ? kFirstLinkedNumber : kFirstDragDropNumber;
    const int last = linked ? kLastLinkedNumber : kLastDragDropNumber;
    const auto number = lowestFreeCollectionNumber(ctx.collections, first, last);
    if (!number) {
        // Every number of the kind is taken: no number is given to two collections.
        showMessage(this, ctx.texts.render(numbersInUseMessage(first, last)));
        return false;
    }
    const std::string numberText = collectionNumberText(*number);
    const int row = ctx.collections.rowCount();
    ctx.collections.insertRow(row, {"1", numberText, name, linked ? storedText(Edit3->text()) : std::string()});
    // The counters count the new collection (and its pictures) when the save ends.
    ctx.changed(DataPart::Collections);
    if (!linked) {
        // Not made current: the list only follows the new row.
        host_.setCurrentCollectionRow(host_.currentCollectionRow());
    } else {
        host_.setCurrentCollectionRow(row);
        MakeList(numberText);
    }
    return true;
}

bool TForm2::saveLinkedCollection()
{
    AppContext &ctx = host_.context();
    const int row = host_.currentCollectionRow();
    const std::string number = ctx.collections.cell(row, CollectionColumn::Number);
    const auto value = collectionNumberValue(number);
    if (!value || collectionKindOf(*value) != CollectionKind::LinkedFolder) {
        // The dialog is modeless: the collection now current may be of another kind, and
        // its pictures must not be taken for a linked folder's.
        showMessage(this, displayText(ctx.texts[Text::Meldingen_GeenGelinkteCollectie]));
        return false;
    }
    ctx.collections.setCell(row, CollectionColumn::Name,
                            typedOrKept(Edit1, ctx.collections.cell(row, CollectionColumn::Name)));
    ctx.changed(DataPart::Collections);
    host_.setCurrentCollectionRow(row);

    const std::string oldFolder = ctx.collections.cell(row, CollectionColumn::Folder);
    if (Edit3->text() != displayText(oldFolder) &&
        confirm(this, ctx.texts,
                displayText(ctx.texts[Text::Meldingen_MapnaamVeranderen]) + QLatin1Char('\n')
                    + displayText(ctx.texts[Text::Meldingen_GelinkteAfbeeldingenWeg]))) {
        removePicturesOfLinkedCollection(ctx.images, number);
        ctx.collections.setCell(row, CollectionColumn::Folder, storedText(Edit3->text()));
        ctx.changed(DataPart::Collections | DataPart::Images);
        MakeList(number);
    }
    return true;
}

bool TForm2::savePicture(bool withSource)
{
    AppContext &ctx = host_.context();
    const std::string id = host_.currentPictureId();
    if (id.empty())
        return true; // the picture list is empty: there is no picture to change
    std::string oldTitle;
    std::string oldSource;
    for (const auto &row : ctx.images.rows()) {
        if (row[ImageColumn::Id] == id) {
            oldTitle = row[ImageColumn::Title];
            oldSource = row[ImageColumn::Source];
            break;
        }
    }
    const std::string title = typedOrKept(Edit1, oldTitle);
    host_.setCurrentPictureTitle(title);
    setPictureInformation(ctx.images, id, title,
                          withSource ? std::optional<std::string>(typedOrKept(Edit2, oldSource)) : std::nullopt);
    ctx.changed(DataPart::Images);
    if (!host_.Thumb(id))
        return false; // the picture's file is missing: the dialog stays open
    host_.Thumbinfo(id);
    return true;
}

void TForm2::MakeList(const std::string &number)
{
    AppContext &ctx = host_.context();
    FolderScanInput input;
    input.folder = storedText(Edit3->text());
    input.number = number;
    input.today = QDate::currentDate().toString(QStringLiteral("yyMMdd")).toStdString();
    input.owner = ctx.settings.owner;
    input.collectionOn = ctx.collections.cell(host_.currentCollectionRow(), CollectionColumn::Active) != "0";
    const FolderScanResult result = scanLinkedFolder(input, ctx.images);
    ctx.changed(DataPart::Images);
    const auto tell = [this, &ctx](Text key, const Message &value) {
        showMessage(this, ctx.texts.render(Message(key, {value})));
    };
    if (result.exhausted) {
        // The pictures beyond the day's last sequence number are not added; say how many.
        showMessage(this, ctx.texts.render(Message(Text::Meldingen_DagVol, {Message::number(result.added),
                                                                            Message::number(result.leftOver)})));
        return;
    }
    host_.Grid2refresh();
    if (result.folderMissing)
        tell(Text::Meldingen_MapOnleesbaar, Message::plain(Edit3->text()));
    if (result.notFiles > 0)
        tell(Text::Meldingen_GeenBestanden, Message::number(result.notFiles));
    if (result.skippedNames > 0)
        tell(Text::Meldingen_NamenMetPuntkomma, Message::number(result.skippedNames));
}

} // namespace tolvan
