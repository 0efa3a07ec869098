/*
 * Builds xdg-email's argument list from a MailRequest and starts xdg-email as a child QProcess
 * owned by the sender. The process's failure to start, or its exit, is turned into failed() and
 * finished(), and the process object deletes itself later in both cases.
 */
#include "platform/mail_sender.h"

#include <QFile>
#include <QProcess>

namespace tolvan {

namespace {

// Gives an empty QString for an absent name, so a missing field and an empty one are treated alike
// below.
QString field(const MailRequest &request, const std::string &name)
{
    const auto value = request.find(name);
    return value == request.end() ? QString() : QString::fromStdString(value->second);
}

} // namespace

QStringList MailSender::arguments(const MailRequest &request)
{
    QStringList arguments{QStringLiteral("--utf8")};
    if (const QString subject = field(request, "subject"); !subject.isEmpty())
        arguments << QStringLiteral("--subject") << subject;
    if (const QString body = field(request, "body"); !body.isEmpty())
        arguments << QStringLiteral("--body") << body;
    // With attachment0 and attachment2 but no attachment1, only attachment0 is passed: the first
    // missing number ends the loop.
    for (int number = 0;; ++number) {
        const auto path = request.find("attachment" + std::to_string(number));
        if (path == request.end())
            break;
        // QFile::decodeName reads the stored bytes as a file name in the local 8-bit file name
        // encoding.
        arguments << QStringLiteral("--attach") << QFile::decodeName(QByteArray::fromStdString(path->second));
    }
    // An address that looks like an option would be read as one.
    if (const QString to = field(request, "to"); !to.isEmpty() && !to.startsWith(QLatin1Char('-')))
        arguments << to;
    return arguments;
}

void MailSender::SendMapiMail(const MailRequest &request)
{
    auto *process = new QProcess(this);
    process->setStandardOutputFile(QProcess::nullDevice());
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // Other errors, such as a crash, are followed by QProcess::finished, which already reports
        // them; handling them here too would emit failed() and finished() twice.
        if (error != QProcess::FailedToStart)
            return;
        emit failed();
        emit finished();
        process->deleteLater();
    });
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || exitCode != 0)
            emit failed();
        emit finished();
        process->deleteLater();
    });
    process->start(QStringLiteral("xdg-email"), arguments(request));
}

} // namespace tolvan
