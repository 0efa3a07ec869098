/*
 * Runs one external program through QProcess with a time limit. It turns a failure to start, a
 * timeout, a crash or a nonzero exit into a message, and otherwise returns the program's standard
 * output.
 */
#include "packages/tool_process.h"

#include <QProcess>
#include <QStringList>

namespace tolvan {

ToolRun runTool(const std::string &program, const std::vector<std::string> &arguments, int timeoutMs)
{
    QStringList list;
    for (const auto &argument : arguments)
        list << QString::fromStdString(argument);

    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.setArguments(list);
    // Standard input is the null device, so a tool that reads input gets end of file at once
    // instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();

    ToolRun run;
    const Message shownProgram = Message::plain(program);
    // The limit applies separately to starting and to finishing, so the whole wait can exceed
    // `timeoutMs`.
    if (!process.waitForStarted(timeoutMs)) {
        run.problem = Message(Text::Pakketten_ProgrammaNietGestart, {shownProgram});
        return run;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed process to end before it goes out of scope.
        process.waitForFinished(timeoutMs);
        // The limit is shown in whole seconds: 15000 ms shows as 15 and 999 ms as 0.
        run.problem = Message(Text::Pakketten_ProgrammaNietKlaar, {shownProgram, Message::number(timeoutMs / 1000)});
        return run;
    }
    run.output = process.readAllStandardOutput().toStdString();
    // A crash counts as failure even when its exit code reads 0.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // Trimmed standard error is added to the message only when something is left after
        // trimming.
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError().trimmed());
        const Message code = Message::number(process.exitCode());
        run.problem = errors.isEmpty()
            ? Message(Text::Pakketten_ProgrammaFoutcode, {shownProgram, code})
            : Message(Text::Pakketten_ProgrammaFoutcodeMelding, {shownProgram, code, Message::plain(errors)});
        return run;
    }
    run.ok = true;
    return run;
}

} // namespace tolvan
