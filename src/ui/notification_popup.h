#pragma once

#include <QWidget>

namespace tolvan {

// The notification pop-up that announces a new version or new pictures.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent);
};

} // namespace tolvan
