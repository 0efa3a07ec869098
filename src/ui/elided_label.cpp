/*
 * Draws a label's text cut short with an ellipsis to fit its width, and shows the full text as a
 * tooltip only when it was cut.
 */
#include "ui/elided_label.h"

#include "ui/plain_text.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace tolvan {

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    plainTextLabel(this);
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

bool ElidedLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        if (shownText() != text())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), plainToolTip(text()), this);
        else
            QToolTip::hideText();
        // The tooltip event is consumed in both branches, so QLabel never shows its own tooltip.
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(alignment()), shownText());
}

} // namespace tolvan
