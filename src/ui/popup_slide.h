#pragma once

#include "online/popup_geometry.h"

#include <QObject>
#include <QPointer>

class QTimer;

namespace tolvan {

class TForm3;

// The main window's slide of the notification pop-up: Timer4 moves it one pixel
// every 10 ms, up out of the taskbar of the first monitor (PopupDirection rising)
// or back down behind it, after which the pop-up closes. The end lines are measured
// again at every step.
class PopupSlide : public QObject {
    Q_OBJECT
public:
    explicit PopupSlide(QObject *parent);

    void setPopup(TForm3 *popup);
    TForm3 *popup() const { return popup_; }

    // Places the pop-up on the hidden line and lets it rise; a pop-up that is up or
    // moving starts again from the hidden line.
    void rise();
    // Turns the slide downwards (the pop-up's "x" and its withdrawal timer).
    void Label2Click();
    // One step of the slide.
    void Timer4Timer();

    // Where the pop-up stands on the first monitor now.
    static PopupLines currentLines();

    QTimer *Timer4 = nullptr;
    PopupDirection direction = PopupDirection::Rising; // PopupDirection

private:
    QPointer<TForm3> popup_;
};

} // namespace tolvan
