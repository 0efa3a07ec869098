/*
 * A spin box with a range and start value that emits changing before each step is applied.
 */
#include "ui/up_down_box.h"

namespace tolvan {

UpDownBox::UpDownBox(int minimum, int maximum, int value, QWidget *parent) : QSpinBox(parent)
{
    setRange(minimum, maximum);
    setValue(value);
}

void UpDownBox::stepBy(int steps)
{
    emit changing();
    QSpinBox::stepBy(steps);
}

} // namespace tolvan
