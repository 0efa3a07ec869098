#pragma once

#include <QWidget>

class QLabel;

namespace tolvan {

// The "Collecties" tab: the collection list, the picture list, the preview of the
// current picture with its information, and the counters.
class CollectionsPage : public QWidget {
    Q_OBJECT
public:
    explicit CollectionsPage(QWidget *parent);

    QLabel *Label1 = nullptr;  // "Collecties"
    QLabel *Label2 = nullptr;  // collection counter
    QLabel *Label11 = nullptr; // picture counter
    QLabel *Label12 = nullptr; // title of the current picture
    QLabel *Label13 = nullptr; // its image id
    QLabel *Label16 = nullptr; // its source
    QLabel *Label17 = nullptr; // its collection
    QLabel *Label14 = nullptr, *Label18 = nullptr, *Label15 = nullptr, *Label19 = nullptr; // captions
    QLabel *Image2 = nullptr;  // preview
};

} // namespace tolvan
