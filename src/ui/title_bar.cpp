/*
 * Draws a custom title bar for a frameless window: a title image, a strip stretched across the
 * middle, and a background behind three picture buttons at the right. The window's shape is the
 * full rectangle minus the fuchsia pixels of the title and background images. An event filter on
 * the window reapplies that mask on every resize and emits PNGButton1Click whenever the window
 * ends up minimised. Dragging the bar moves the window, snapping it to screen edges.
 */
#include "ui/title_bar.h"

#include "ui/picture_button.h"
#include "ui/window_snap.h"

#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace tolvan {

namespace {

// The fuchsia pixels of a picture placed at `offset`.
QRegion fuchsiaPixels(const QPixmap &picture, const QPoint &offset)
{
    // Converting to RGB32 drops alpha, and masking with 0xffffff compares only the colour, so each
    // pure fuchsia pixel becomes a 1 x 1 hole.
    const QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
    QRegion region;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == 0xff00ff)
                region += QRect(offset.x() + x, offset.y() + y, 1, 1);
    return region;
}

} // namespace

TitleBar::TitleBar(QWidget *window)
    : QWidget(window), title_(QStringLiteral(":/ui/title.png")), strip_(QStringLiteral(":/ui/title-strip.png")),
      background_(QStringLiteral(":/ui/close-background.png"))
{
    setObjectName(QStringLiteral("TitleBar"));
    setFixedHeight(kHeight);
    auto *minimise = new PictureButton(QStringLiteral("minimise"), this);
    minimise->setObjectName(QStringLiteral("PNGButton1"));
    auto *maximise = new PictureButton(QStringLiteral("maximise"), this);
    maximise->setObjectName(QStringLiteral("PNGButton2"));
    auto *close = new PictureButton(QStringLiteral("close"), this);
    close->setObjectName(QStringLiteral("PNGButton3"));
    connect(minimise, &QAbstractButton::clicked, this, &TitleBar::PNGButton1Click);
    connect(maximise, &QAbstractButton::clicked, this, &TitleBar::PNGButton2Click);
    connect(close, &QAbstractButton::clicked, this, &TitleBar::PNGButton3Click);
    window->installEventFilter(this);
}

QRegion TitleBar::windowMask(const QSize &size) const
{
    QRegion shape(QRect(QPoint(0, 0), size));
    shape -= fuchsiaPixels(title_, QPoint(0, 0));
    // The background image is drawn flush with the right edge, so its holes are offset by the
    // window width minus the image width.
    shape -= fuchsiaPixels(background_, QPoint(size.width() - background_.width(), 0));
    return shape;
}

bool TitleBar::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *frame = window();
    if (watched == frame && event->type() == QEvent::Resize) {
        frame->setMask(windowMask(frame->size()));
    } else if (watched == frame && event->type() == QEvent::WindowStateChange && frame->isMinimized()) {
        // Any state change that leaves the window minimised emits the same signal as the minimise
        // button.
        emit PNGButton1Click();
    }
    return QWidget::eventFilter(watched, event);
}

void TitleBar::resizeEvent(QResizeEvent *)
{
    // The buttons sit in the top-right corner, in the order of their panel.
    const int panel = width() - kButtonsWidth;
    // The buttons are found by the object names set in the constructor, so these names must stay
    // in step; they sit at offsets 0, 26 and 51 from the panel's left edge.
    findChild<QWidget *>(QStringLiteral("PNGButton1"))->move(panel, 0);
    findChild<QWidget *>(QStringLiteral("PNGButton2"))->move(panel + 26, 0);
    findChild<QWidget *>(QStringLiteral("PNGButton3"))->move(panel + 51, 0);
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int panel = width() - kButtonsWidth;
    // The strip is stretched over the gap between the title image and the button panel, then the
    // title and background images are painted on top.
    painter.drawPixmap(QRect(kTitleWidth, 0, panel - kTitleWidth, kHeight), strip_);
    painter.drawPixmap(0, 0, title_);
    painter.drawPixmap(width() - background_.width(), 0, background_);
}

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // On X11 the window is moved here, so that it can stick to the screen's edges;
    // elsewhere (Wayland) only the compositor can move it.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        if (QWindow *handle = window()->windowHandle(); handle && handle->startSystemMove())
            return;
    dragging_ = true;
    // For example, a press at (500, 300) on a frame at (400, 280) keeps the offset (100, 20), so a
    // pointer at (600, 350) puts the frame at (500, 330) before snapping.
    dragOffset_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void TitleBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pointer = event->globalPosition().toPoint();
    QRect frame = window()->frameGeometry();
    frame.moveTopLeft(pointer - dragOffset_);
    const QScreen *screen = QGuiApplication::screenAt(pointer);
    // The frame snaps to the available area of the screen under the pointer, and is not snapped
    // when no screen is found there.
    window()->move(screen ? snapToEdges(frame, screen->availableGeometry()) : frame.topLeft());
}

void TitleBar::mouseReleaseEvent(QMouseEvent *)
{
    dragging_ = false;
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent *)
{
    // A double-click anywhere on the bar acts like the maximise button.
    emit PNGButton2Click();
}

} // namespace tolvan
