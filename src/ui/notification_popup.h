#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace tolvan {

struct PopupContent;

// The notification pop-up that announces a new version or new pictures: a small
// frameless window on top of the others, a 290 x 100 client area inside a one-pixel
// border, that rises out of the taskbar (the main window slides it).
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent);

    // Puts a check's icons and lines on the pop-up. An announcement that is switched
    // off hides its lines; its link keeps what it held.
    void fill(const PopupContent &content);
    // Shows the pop-up and counts the ten seconds to its withdrawal from now.
    void appear();

    // Opens the new-version link (Label5) / the new-pictures link (Label8), when it is
    // an http or https address.
    void Label3Click();
    void Label6Click();

    QLabel *Label1 = nullptr; // "Tolvan"
    QLabel *Label2 = nullptr; // "x"
    QLabel *Image1 = nullptr; // new-version icon
    QLabel *Label3 = nullptr, *Label4 = nullptr;
    QLabel *Label5 = nullptr; // hidden: the new-version link
    QLabel *Image2 = nullptr; // new-pictures icon
    QLabel *Label6 = nullptr, *Label7 = nullptr;
    QLabel *Label8 = nullptr; // hidden: the new-pictures link
    QTimer *Timer1 = nullptr; // withdrawal, 10 seconds after appearing

signals:
    // The "x" or the withdrawal timer: the pop-up should sink and close.
    void Label2Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // A bold line of text; the lines start with "-" until a check fills them.
    QLabel *textLabel(const char *name, int x, int y, const QColor &colour, const char *caption = "-");
    // A hidden label that holds a link.
    QLabel *linkLabel(const char *name, int x, int y);
    QLabel *iconLabel(const char *name, int x, int y);
    void clickable(QLabel *label);
};

} // namespace tolvan
