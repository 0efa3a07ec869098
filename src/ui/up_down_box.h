#pragma once

#include <QSpinBox>

namespace tolvan {

// An edit box with an up-down control. It announces a step before the number
// changes, as the schedule's unit selection needs.
class UpDownBox : public QSpinBox {
    Q_OBJECT
public:
    UpDownBox(int minimum, int maximum, int value, QWidget *parent);

    void stepBy(int steps) override;

signals:
    void changing();
};

} // namespace tolvan
