#pragma once

#include "core/language_texts.h"

#include <QString>

class QWidget;

namespace tolvan {

// The program's yes/no question with a question icon. The title and both buttons
// are language texts; true when the first button confirms.
bool confirm(QWidget *parent, const LanguageTexts &texts, const QString &message);

// A plain message box for errors and notices.
void showMessage(QWidget *parent, const QString &message);

} // namespace tolvan
