/*
 * Slides the notification pop-up with a 10 ms precise timer. rise puts the pop-up on the hidden
 * line of the primary screen and sets it moving up, and the pop-up's Label2Click turns it
 * downwards. Each tick moves it to the top that slideStep gives for the direction, its current y
 * and freshly measured lines, then stops the timer or hides the pop-up as the step says. Without
 * setPopup, rise does nothing; a destroyed pop-up nulls the QPointer, and the next tick stops the
 * timer.
 */
#include "ui/popup_slide.h"

#include "ui/notification_popup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace tolvan {

PopupSlide::PopupSlide(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("PopupSlide"));
    Timer4 = new QTimer(this);
    Timer4->setObjectName(QStringLiteral("Timer4"));
    Timer4->setInterval(10);
    Timer4->setTimerType(Qt::PreciseTimer);
    connect(Timer4, &QTimer::timeout, this, &PopupSlide::Timer4Timer);
}

void PopupSlide::setPopup(TForm3 *popup)
{
    popup_ = popup;
    connect(popup, &TForm3::Label2Click, this, &PopupSlide::Label2Click);
}

PopupLines PopupSlide::currentLines()
{
    const QScreen *first = QGuiApplication::primaryScreen();
    if (!first)
        return {};
    return popupLines(first->geometry(), taskbarHeight(first->geometry(), first->availableGeometry()));
}

void PopupSlide::rise()
{
    if (!popup_)
        return;
    const PopupLines lines = currentLines();
    popup_->move(lines.left, lines.hidden);
    direction = PopupDirection::Rising;
    Timer4->start();
    popup_->appear();
}

void PopupSlide::Label2Click()
{
    direction = PopupDirection::Sinking;
    Timer4->start();
}

void PopupSlide::Timer4Timer()
{
    if (!popup_) {
        Timer4->stop();
        return;
    }
    const SlideStep step = slideStep(direction, popup_->y(), currentLines());
    popup_->move(popup_->x(), step.top);
    if (step.stop)
        Timer4->stop();
    if (step.close)
        popup_->hide();
}

} // namespace tolvan
