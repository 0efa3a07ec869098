/*
 * Draws a button from three resource pictures picked by name. Enter and leave events keep a hover
 * flag and repaint, and each paint shows the pressed picture while the button is down, else the
 * hovered one while the pointer is over it, else the normal one.
 */
#include "ui/picture_button.h"

#include <QPainter>

namespace tolvan {

PictureButton::PictureButton(const QString &name, QWidget *parent)
    : QAbstractButton(parent), normal_(QStringLiteral(":/ui/%1-normal.png").arg(name)),
      hovered_(QStringLiteral(":/ui/%1-hovered.png").arg(name)),
      pressed_(QStringLiteral(":/ui/%1-pressed.png").arg(name))
{
    // The normal picture sets the size; the other two are drawn at the same origin and are not
    // scaled.
    setFixedSize(normal_.size());
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, isDown() ? pressed_ : (hovering_ ? hovered_ : normal_));
}

void PictureButton::enterEvent(QEnterEvent *event)
{
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent *event)
{
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace tolvan
