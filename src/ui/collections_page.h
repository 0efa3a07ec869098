#pragma once

#include <QPixmap>
#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;

namespace tolvan {

class CollectionList;
class PictureListView;

// The "Collecties" tab: the collection list, the picture list, the speed buttons and
// menus of both, the preview of a picture with its information, and the counters.
// The controls stand at their designed places; the lists and the right-hand buttons
// follow the page's size.
class CollectionsPage : public QWidget {
    Q_OBJECT
public:
    explicit CollectionsPage(QWidget *parent);

    // The preview: the thumbnail at its own size from the top-left corner, scaled down
    // proportionally only when it exceeds 128 x 102.
    void showPreview(const QPixmap &thumbnail);
    void clearPreview();
    // The thumbnail last given to the preview (empty when cleared).
    const QPixmap &previewThumbnail() const { return thumbnail_; }

    QLabel *Label1 = nullptr;  // "Collecties"
    QLabel *Label2 = nullptr;  // collection counter
    QLabel *Label11 = nullptr; // picture counter
    QToolButton *SpeedButton6 = nullptr;  // new drag-and-drop collection
    QToolButton *SpeedButton11 = nullptr; // new linked-folder collection
    QToolButton *SpeedButton9 = nullptr;  // change an own collection
    QToolButton *SpeedButton3 = nullptr;  // collection up
    QToolButton *SpeedButton4 = nullptr;  // collection down
    QToolButton *SpeedButton5 = nullptr;  // delete a collection
    QToolButton *SpeedButton10 = nullptr; // change a picture's information
    QToolButton *SpeedButton7 = nullptr;  // picture up
    QToolButton *SpeedButton8 = nullptr;  // picture down
    QToolButton *SpeedButton2 = nullptr;  // delete a picture
    CollectionList *StringGrid1 = nullptr;
    PictureListView *StringGrid2 = nullptr;
    QFrame *Panel3 = nullptr;
    QLabel *Image2 = nullptr;  // preview
    QLabel *Label14 = nullptr; // "Imagenummer"
    QLabel *Label13 = nullptr; // image id
    QLabel *Label18 = nullptr; // "Collectie"
    QLabel *Label17 = nullptr; // collection name
    QLabel *Label15 = nullptr; // "Bron"
    QLabel *Label16 = nullptr; // source
    QLabel *Label19 = nullptr; // "Titel"
    QLabel *Label12 = nullptr; // title

    QMenu *PopupMenu2 = nullptr; // the collection list's menu
    QAction *Collectieomhoog1 = nullptr;
    QAction *Collectieomlaag1 = nullptr;
    QAction *WijzigCollectienaam1 = nullptr;
    QAction *NieuweDragDropcollectie1 = nullptr;
    QAction *NieuweGelinktecollectie1 = nullptr;
    QAction *Collectieverwijderen1 = nullptr;

    QMenu *PopupMenu3 = nullptr; // the picture list's menu
    QAction *Wijzignaamimage1 = nullptr;
    QAction *Imageomhoog1 = nullptr;
    QAction *Imageomlaag1 = nullptr;
    QAction *Imageverwijderen1 = nullptr;

    // Designed size of the page: the places above hold at this size.
    static constexpr int kDesignWidth = 673;
    static constexpr int kDesignHeight = 401;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenus();
    void placeControls();

    QPixmap thumbnail_;
};

} // namespace tolvan
