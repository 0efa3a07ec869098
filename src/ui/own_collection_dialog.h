#pragma once

#include <QDialog>

namespace tolvan {

// The own-collection dialog: makes and edits own collections and edits a
// picture's information.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent);
};

} // namespace tolvan
