#pragma once

#include "ui/own_collection_host.h"
#include "wallpaper/bitmap.h"

#include <QObject>

#include <optional>
#include <string>

class QMimeData;
class QPoint;
class QWidget;

namespace tolvan {

class AppContext;
class CollectionsPage;
class LanguageTexts;
class TForm2;
class WallpaperChange;

// What the "Collecties" page does: the commands of the collection list and the picture
// list, the preview of a picture with its information, the counters, the files dropped on
// the window, and the own-collection dialog's view of the lists.
//
// The current collection and picture are values kept here, not read back from the lists
// (they follow the lists' current cells as the user moves them); the collection list and
// the counters follow the data's announced changes.
class CollectionsController : public QObject, public OwnCollectionHost {
    Q_OBJECT
public:
    // `window` is the main window: the parent of the messages and the target of file drops.
    CollectionsController(AppContext &context, CollectionsPage *page, WallpaperChange &change, QWidget *window);

    AppContext &context() override { return ctx_; }

    // Hands over the own-collection dialog (null until the start-up sequence made it).
    void useOwnCollectionDialog(TForm2 *dialog);
    TForm2 *ownCollectionDialog() const { return Form2; }

    // Puts the texts of section "Tab1" on the page and counts again in the new language.
    void applyTexts(const LanguageTexts &texts);
    // Column widths and the glyphs of the speed buttons (start-up).
    void prepareLists();
    // The tables just loaded: the collection list shows them with column 3 of row 0 current
    // (that column runs nothing).
    void loadTablesIntoLists();
    // After an import: the collection list shows the new rows (its click handling runs
    // on the number column, which only shows them).
    void showNewCollections();
    // The picture list is drawn again (its pictures' states may have changed).
    void repaintPictureList();
    // The start-up's last step: the first collection's name is clicked.
    void showFirstCollection();
    // From now on files dropped on any control of the window take the window's way.
    void acceptFileDropsEverywhere();
    // Local files dropped on the window join the current collection.
    void dropFiles(const QMimeData *data);

    // Recomputes the counters of active collections and pictures.
    void Telling();
    // The picture list refilled from the images table for the current collection;
    // its current cell becomes column 2, row 0.
    void Grid2refresh() override;
    // Shows the picture's thumbnail. False when its file is missing (after marking it):
    // the calling command stops.
    bool Thumb(const std::string &imageId) override;
    // Shows the picture's id, source, title and collection; the title becomes the current one.
    void Thumbinfo(const std::string &imageId) override;
    // The preview of a picture the wallpaper change just read.
    void showPreview(const Bitmap &thumbnail);
    // Marks pictures whose files are gone; the picture list and the counters follow.
    void MarkMissingImages();

    int currentCollectionRow() const override;
    void setCurrentCollectionRow(int row) override;
    std::string currentPictureId() const override;
    void setCurrentPictureTitle(const std::string &title) override;

public slots:
    void StringGrid1Click();
    void StringGrid1MouseDown(Qt::MouseButton button, const QPoint &position);
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton11Click();
    void SpeedButton9Click();
    void StringGrid2Click();
    void StringGrid2DblClick();
    void StringGrid2MouseDown(Qt::MouseButton button, const QPoint &position);
    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton10Click();
    void SpeedButton2Click();
    void TabSheet1Show();

signals:
    // The page was shown.
    void shown();
    // A double click made a picture the wallpaper and the current one.
    void pictureChosen();

private:
    // Whether the tables were read whole, so that a deletion may write them and remove picture
    // files; otherwise tells the user that they are left alone.
    bool tablesMayBeWritten() const;
    void connectPage();
    void watchFileDrops();
    // The collection list follows the tables' rows; the current collection stays (on the
    // last row when its row is gone), as the list's own current cell does.
    void followTables();
    void followCollectionRow();
    void followPictureRow();
    // A cell of the current picture's row of the picture list; empty when the list is empty.
    const std::string &currentPictureCell(int column) const;
    void refillPictureList();
    void movePicture(int offset);
    void moveCollection(int offset);
    std::string currentCollectionNumber() const;
    int imageRow(const std::string &imageId) const;
    std::optional<Bitmap> loadThumbnail(const std::string &imageId);
    // Shows the preview, or marks the missing pictures when `thumbnail` is null or the picture
    // is marked missing; false then.
    bool showPreview(const std::string &imageId, const Bitmap *thumbnail);
    void clearPictureInfo();

    AppContext &ctx_;
    CollectionsPage *page_;
    WallpaperChange &change_;
    QWidget *window_;
    TForm2 *Form2 = nullptr;
    QObject *dropRedirect_ = nullptr;
    int collectionRow_ = 0; // the current collection: a row of ctx_.collections
    int pictureRow_ = 0;    // the current picture: a row of the picture list
};

} // namespace tolvan
