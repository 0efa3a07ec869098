#pragma once

#include "texts/language_keys.h"

#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvan {

// A text for the user that is not yet in any language: a language key and the values of its
// %1, %2, ... Each value is plain text that is shown as it stands (a file name, a program, a
// number) or a message of its own, such as the reason inside "cannot read %1: %2".
// The layers below the window report in messages; only the window puts them in a language.
class Message {
public:
    Message(Text key, std::vector<Message> values = {}) : key_(key), values_(std::move(values)) {}

    // Text shown as it stands, in no language: a name, a path, a program's own words.
    static Message plain(QString text);
    static Message plain(const std::string &utf8) { return plain(QString::fromUtf8(utf8)); }
    static Message plain(const char *utf8) { return plain(QString::fromUtf8(utf8)); }
    static Message number(long long value) { return plain(QString::number(value)); }

    bool isPlain() const { return !key_.has_value(); }
    Text key() const { return *key_; } // only for a message that is not plain
    const QString &plainText() const { return plain_; }
    const std::vector<Message> &values() const { return values_; }

    bool operator==(const Message &other) const = default;

private:
    Message() = default;

    std::optional<Text> key_;
    QString plain_;
    std::vector<Message> values_;
};

// A key's text in the chosen language.
using TextOf = std::function<QString(Text)>;

// The message in a language: the key's text with %1 to %9 replaced by the values, each put in
// the same language. The values are not read again, so a "%2" in a file name stays as it is.
// A %n without a value is kept as it stands.
QString renderMessage(const Message &message, const TextOf &textOf);

// The message with the built-in Dutch texts: for log lines and for what() of MessageError.
QString dutchMessage(const Message &message);

// A failure reported to the user. what() holds the Dutch text for logs; the window shows
// message() in the user's language.
class MessageError : public std::runtime_error {
public:
    explicit MessageError(Message message);

    const Message &message() const { return message_; }

private:
    Message message_;
};

} // namespace tolvan
