#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRegion>
#include <QWidget>

namespace tolvan {

// The 28-pixel title strip of the borderless main window, drawn from its pictures:
// the title picture on the left, the strip stretched to the buttons, the minimise,
// maximise and close buttons on the right. A press on the strip and a drag move the
// window, which sticks to the screen's edges. The fuchsia outer corners of the
// pictures are see-through, and a minimise by the window manager is taken as a press
// on the minimise button.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    explicit TitleBar(QWidget *window);

    static constexpr int kHeight = 28;
    static constexpr int kTitleWidth = 227;  // Image1
    static constexpr int kButtonsWidth = 102; // Panel1

    // The window's shape at this size: all of it but the fuchsia corner pixels.
    QRegion windowMask(const QSize &size) const;

signals:
    void PNGButton1Click(); // minimise
    void PNGButton2Click(); // maximise
    void PNGButton3Click(); // close

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPixmap title_;      // Image1
    QPixmap strip_;      // Image4
    QPixmap background_; // Image5
    QPoint dragOffset_;
    bool dragging_ = false;
};

} // namespace tolvan
