/*
 * Shows a temporary report or a lasting notice, and the report wins while it is set. showCurrent
 * picks the text and hides the label when both are empty.
 */
#include "ui/status_line.h"

#include <QMouseEvent>

namespace tolvan {

StatusLine::StatusLine(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("StatusLine"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setStyleSheet(QStringLiteral("background: #ffffe1; border: 1px solid #a0a0a0; padding: 3px;"));
    reportTimer_.setSingleShot(true);
    // A new report restarts the timer, so each report stays its full 6000 ms before the notice
    // returns.
    reportTimer_.setInterval(ReportMs);
    connect(&reportTimer_, &QTimer::timeout, this, [this] {
        report_.clear();
        showCurrent();
    });
    hide();
}

void StatusLine::report(const QString &text)
{
    report_ = text;
    reportTimer_.start();
    showCurrent();
}

void StatusLine::notice(const QString &text)
{
    notice_ = text;
    showCurrent();
}

void StatusLine::showCurrent()
{
    const QString &text = report_.isEmpty() ? notice_ : report_;
    if (text.isEmpty()) {
        hide();
        return;
    }
    // Only a notice gets "[x]", because a click anywhere on the label closes a notice.
    setText(report_.isEmpty() ? text + QStringLiteral("   [x]") : text);
    show();
}

void StatusLine::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    // Clicks do nothing while a report is showing.
    if (!report_.isEmpty() || notice_.isEmpty())
        return;
    notice_.clear();
    showCurrent();
    emit noticeClosed();
}

} // namespace tolvan
