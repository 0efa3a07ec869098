/*
 * Renders messages by walking the key's text once and replacing %1 to %9 with recursively rendered
 * values. dutchMessage supplies the built-in Dutch defaults, and MessageError fixes that Dutch
 * text in what() when it is constructed.
 */
#include "texts/message.h"

#include "texts/text_codec.h"

namespace tolvan {

Message Message::plain(QString text)
{
    Message message;
    message.plain_ = std::move(text);
    return message;
}

QString renderMessage(const Message &message, const TextOf &textOf)
{
    if (message.isPlain())
        return message.plainText();
    const QString text = textOf(message.key());
    const std::vector<Message> &values = message.values();
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('%') && i + 1 < text.size()) {
            // Only a single digit is read: "%12" gives value 1 followed by "2", and "%0" or a %n
            // past the last value stays as written.
            const int digit = text[i + 1].digitValue();
            if (digit >= 1 && digit <= 9 && static_cast<std::size_t>(digit) <= values.size()) {
                result += renderMessage(values[static_cast<std::size_t>(digit) - 1], textOf);
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

QString dutchMessage(const Message &message)
{
    return renderMessage(message, [](Text key) { return displayText(languageKey(key).dutch); });
}

MessageError::MessageError(Message message)
    : std::runtime_error(dutchMessage(message).toStdString()), message_(std::move(message))
{
}

} // namespace tolvan
