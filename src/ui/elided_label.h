#pragma once

#include <QLabel>

namespace tolvan {

// A one-line label that ends a text too long for its width in "…" instead of cutting
// it off, and then shows the whole text as its tooltip. text() stays the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString shownText() const;
};

} // namespace tolvan
