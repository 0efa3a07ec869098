#pragma once

#include <QLabel>

namespace tolvan {

// A one-line label that ends a text too long for its width in "…" instead of cutting
// it off, and then shows the whole text as its tooltip. text() stays the whole text;
// it is shown as plain text, also in the tooltip.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString shownText() const;
};

} // namespace tolvan
