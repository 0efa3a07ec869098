#include "ui/plain_text.h"

#include <QLabel>
#include <QTextDocument>

namespace tolvan {

QLabel *plainTextLabel(QLabel *label)
{
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString plainToolTip(const QString &text)
{
    return text.isEmpty() ? text : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

} // namespace tolvan
