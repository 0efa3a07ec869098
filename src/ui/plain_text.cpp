#include "ui/plain_text.h"

#include "texts/text_codec.h"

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
    // Only text that a tooltip would take as markup is escaped; any other stays as it is.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

QString labelText(const std::string &text)
{
    QString shown = displayText(text);
    shown.remove(QLatin1Char('&'));
    return shown;
}

} // namespace tolvan
