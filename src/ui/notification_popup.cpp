/*
 * Builds the notification pop-up as a fixed-size, partly transparent tool window and fills it from
 * a check's results. The constructor places bold labels at their design coordinates, shifted
 * inside the one-pixel border. One event filter routes left-button releases on the "x" and on each
 * announcement's icon and lines. A click on an announcement opens the address held in its hidden
 * link label, so fill must have put a link there first. The "x" and Timer1's timeout both emit
 * Label2Click; appear starts the ten-second count and hideEvent stops it.
 */
#include "ui/notification_popup.h"

#include "texts/text_codec.h"
#include "online/popup_geometry.h"
#include "online/update_check.h"
#include "online/web_address.h"
#include "ui/plain_text.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace tolvan {

namespace {

const QColor kCream(255, 251, 240);
const QColor kMaroon(128, 0, 0);
const QColor kNavy(0, 0, 128);

// The client area starts inside the one-pixel border.
constexpr int kBorder = 1;

// Reads the address from the hidden label's text; when webAddress yields no URL, nothing is
// opened.
void openLink(const QLabel *link)
{
    if (const auto url = webAddress(link->text()))
        QDesktopServices::openUrl(*url); // a link that cannot be opened is not reported
}

// Both lines are shown only when the announcement is present, and the function returns before any
// text is set when it is absent, so hidden lines keep their earlier texts.
void showLines(QLabel *first, QLabel *second, QLabel *link, const std::optional<CheckLines> &lines)
{
    first->setVisible(lines.has_value());
    second->setVisible(lines.has_value());
    if (!lines)
        return;
    first->setText(displayText(lines->first));
    second->setText(displayText(lines->second));
    link->setText(displayText(lines->link));
}

} // namespace

TForm3::TForm3(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Tolvan"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kPopupWidth, kPopupHeight);
    // 200 of 255 makes the window about 78% opaque.
    setWindowOpacity(200.0 / 255.0);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kCream);
    setPalette(colours);
    setAutoFillBackground(true);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    Label1 = textLabel("Label1", 8, 2, kMaroon, "Tolvan");
    // textLabel first gives Label2 a width of 290 - 280 - 2 = 8 and a height of 15, and the next
    // line narrows it to 7 x 13.
    Label2 = textLabel("Label2", 280, 1, Qt::black, "x");
    Label2->resize(7, 13);
    Image1 = iconLabel("Image1", 3, 24);
    Label3 = textLabel("Label3", 40, 24, kNavy);
    Label4 = textLabel("Label4", 40, 40, kNavy);
    Label5 = linkLabel("Label5", 144, 32);
    Image2 = iconLabel("Image2", 3, 64);
    Label6 = textLabel("Label6", 40, 64, kNavy);
    Label7 = textLabel("Label7", 40, 80, kNavy);
    Label8 = linkLabel("Label8", 144, 64);
    // Label1 and the two link labels get no filter, so the title does not react to clicks and the
    // hidden links cannot be clicked.
    for (QLabel *label : {Label2, Image1, Label3, Label4, Image2, Label6, Label7})
        clickable(label);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // After ten seconds the pop-up asks to close through the same signal as a click on the "x".
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &TForm3::Label2Click);
}

// Places the label at x, y inside the border; for example, Label3 at (40, 24) lands at (41, 25)
// and is 290 - 40 - 2 = 248 wide.
QLabel *TForm3::textLabel(const char *name, int x, int y, const QColor &colour, const char *caption)
{
    auto *label = plainTextLabel(new QLabel(QString::fromLatin1(caption), this)); // the check file's texts, literally
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    // Up to the right edge of the client area; a longer line is cut off there.
    label->setGeometry(kBorder + x, kBorder + y, 290 - x - 2, 15);
    return label;
}

QLabel *TForm3::linkLabel(const char *name, int x, int y)
{
    QLabel *label = textLabel(name, x, y, kNavy, name); // holds its own name until a check fills it
    label->hide();
    return label;
}

// A 32 x 32 holder with no text; fill gives it its pixmap.
QLabel *TForm3::iconLabel(const char *name, int x, int y)
{
    auto *label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(kBorder + x, kBorder + y, 32, 32);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void TForm3::clickable(QLabel *label)
{
    label->setCursor(Qt::PointingHandCursor);
    // The filter installed here is this widget's own eventFilter, which acts only on left-button
    // releases.
    label->installEventFilter(this);
}

bool TForm3::eventFilter(QObject *watched, QEvent *event)
{
    // Any other event type or mouse button goes straight to the base filter.
    if (event->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    if (watched == Label2)
        emit Label2Click();
    else if (watched == Image1 || watched == Label3 || watched == Label4)
        Label3Click();
    else if (watched == Image2 || watched == Label6 || watched == Label7)
        Label6Click();
    // The release is never consumed; after the click action it still reaches the label.
    return QWidget::eventFilter(watched, event);
}

void TForm3::fill(const PopupContent &content)
{
    // Both icons are set on every fill, even for an announcement whose lines are then hidden.
    Image1->setPixmap(QPixmap::fromImage(content.versionIcon));
    Image2->setPixmap(QPixmap::fromImage(content.picturesIcon));
    showLines(Label3, Label4, Label5, content.version);
    showLines(Label6, Label7, Label8, content.pictures);
}

void TForm3::appear()
{
    // start restarts a running timer, so appearing again gives a fresh ten seconds.
    Timer1->start();
    show();
}

void TForm3::Label3Click()
{
    openLink(Label5);
}

void TForm3::Label6Click()
{
    openLink(Label8);
}

void TForm3::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // The window's border, then Bevel1: a lowered frame around the client area.
    painter.setPen(QColor(0, 0, 0));
    // Subtracting one from width and height keeps the right and bottom edges on the last pixel row
    // and column inside the widget.
    painter.drawRect(0, 0, width() - 1, height() - 1);
    // QRect(1, 1, 290, 100) has its bottom-right corner at (290, 100), so the bevel traces the
    // client area just inside the border.
    const QRect bevel(kBorder, kBorder, 290, 100);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(bevel.topLeft(), bevel.topRight());
    painter.drawLine(bevel.topLeft(), bevel.bottomLeft());
    // Dark on top and left and white on bottom and right give the lowered look.
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(bevel.bottomLeft(), bevel.bottomRight());
    painter.drawLine(bevel.topRight(), bevel.bottomRight());
}

void TForm3::hideEvent(QHideEvent *event)
{
    Timer1->stop(); // the ten seconds count from the next appearance
    QWidget::hideEvent(event);
}

} // namespace tolvan
