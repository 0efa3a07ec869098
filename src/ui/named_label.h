#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace tolvan {

// A label with the object name of its design, optionally in bold.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, bool bold = false);

} // namespace tolvan
