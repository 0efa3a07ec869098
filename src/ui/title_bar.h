#pragma once

#include <QPoint>
#include <QWidget>

class QToolButton;

namespace tolvan {

// The 28-pixel title strip of the borderless main window: the program's name on
// the left, minimise, maximise and close on the right. A press on the strip and a
// drag move the window.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    explicit TitleBar(QWidget *parent);

    static constexpr int kHeight = 28;

signals:
    void PNGButton1Click(); // minimise
    void PNGButton2Click(); // maximise
    void PNGButton3Click(); // close

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QToolButton *makeButton(const QString &objectName, const QString &glyph, const QString &hoverColour, int width);

    QPoint dragOffset_;
    bool dragging_ = false;
};

} // namespace tolvan
