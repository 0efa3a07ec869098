#include "ui/title_bar.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

namespace tolvan {

TitleBar::TitleBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TitleBar"));
    setFixedHeight(kHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    auto *minimise = makeButton(QStringLiteral("PNGButton1"), QStringLiteral("\u2013"), QStringLiteral("#1f5fbf"), 26);
    auto *maximise = makeButton(QStringLiteral("PNGButton2"), QStringLiteral("\u25a1"), QStringLiteral("#1f5fbf"), 25);
    auto *close = makeButton(QStringLiteral("PNGButton3"), QStringLiteral("\u2715"), QStringLiteral("#e0461e"), 41);
    layout->addWidget(minimise);
    layout->addWidget(maximise);
    layout->addWidget(close);
    connect(minimise, &QToolButton::clicked, this, &TitleBar::PNGButton1Click);
    connect(maximise, &QToolButton::clicked, this, &TitleBar::PNGButton2Click);
    connect(close, &QToolButton::clicked, this, &TitleBar::PNGButton3Click);
}

QToolButton *TitleBar::makeButton(const QString &objectName, const QString &glyph, const QString &hoverColour, int width)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(glyph);
    button->setFixedSize(width, kHeight);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; background: black; border: none; font-size: 13px; }"
                                         "QToolButton:hover, QToolButton:pressed { background: %1; }")
                              .arg(hoverColour));
    return button;
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, QColor(0x3a, 0x8a, 0x8e));
    gradient.setColorAt(1.0, QColor(0x1c, 0x4f, 0x52));
    painter.fillRect(rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(QRect(10, 0, width() - 120, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("Tolvan  \u00b7  Vorne-Software"));
}

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Let the window manager move the window where it can; otherwise move it here.
    if (QWindow *handle = window()->windowHandle(); handle && handle->startSystemMove())
        return;
    dragging_ = true;
    dragOffset_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void TitleBar::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        window()->move(event->globalPosition().toPoint() - dragOffset_);
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent *)
{
    emit PNGButton2Click();
}

} // namespace tolvan
