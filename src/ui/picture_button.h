#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace tolvan {

// A window button drawn with three pictures: normal, hovered and pressed.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    // `name` picks ":/ui/<name>-normal.png", "-hovered.png" and "-pressed.png".
    PictureButton(const QString &name, QWidget *parent);

    QSize sizeHint() const override { return normal_.size(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap normal_;
    QPixmap hovered_;
    QPixmap pressed_;
    bool hovering_ = false;
};

} // namespace tolvan
