#pragma once

#include <QLabel>
#include <QTimer>

namespace tolvan {

// A line of text under the window's tabs for what the program has to tell without a message
// box: a notice that stays until its "x" is clicked, or a short report that goes by itself.
// Hidden while it has nothing to say.
class StatusLine : public QLabel {
    Q_OBJECT
public:
    static constexpr int ReportMs = 6000;

    explicit StatusLine(QWidget *parent);

    // Shows the text for ReportMs; a lasting notice under it comes back afterwards.
    void report(const QString &text);
    // Shows the text until the user closes it.
    void notice(const QString &text);

signals:
    // The user closed the lasting notice.
    void noticeClosed();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showCurrent();

    QString notice_;
    QString report_;
    QTimer reportTimer_;
};

} // namespace tolvan
