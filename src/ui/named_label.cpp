#include "ui/named_label.h"

#include "ui/plain_text.h"

#include <QLabel>

namespace tolvan {

// Plain text: the captions come from language files.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, bool bold)
{
    auto *label = plainTextLabel(new QLabel(text, parent));
    label->setObjectName(QString::fromLatin1(name));
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

} // namespace tolvan
