#pragma once

#include <QObject>
#include <QStringList>

#include <map>
#include <string>

namespace tolvan {

// A mail as name/value pairs: "to" (optional recipient), "subject", "body", and
// "attachment0", "attachment1", ... (full paths; the first missing number ends the list).
using MailRequest = std::map<std::string, std::string>;

// Opens the user's mail program with a composed message through xdg-email. The
// message's fields go to it as separate arguments, never through a shell.
class MailSender : public QObject {
    Q_OBJECT
public:
    explicit MailSender(QObject *parent = nullptr) : QObject(parent) {}

    // xdg-email's arguments for the request.
    static QStringList arguments(const MailRequest &request);
    // Starts xdg-email; `failed` follows when no mail program could be started.
    void SendMapiMail(const MailRequest &request);

signals:
    void failed();
    // xdg-email has finished, whatever its result.
    void finished();
};

} // namespace tolvan
