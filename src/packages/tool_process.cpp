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
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();

    ToolRun run;
    if (!process.waitForStarted(timeoutMs)) {
        run.problem = "Het programma \"" + program + "\" kon niet worden gestart.";
        return run;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(timeoutMs);
        run.problem = "Het programma \"" + program + "\" was niet binnen " + std::to_string(timeoutMs / 1000)
            + " seconden klaar.";
        return run;
    }
    run.output = process.readAllStandardOutput().toStdString();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const std::string errors = process.readAllStandardError().trimmed().toStdString();
        run.problem = "Het programma \"" + program + "\" eindigde met code " + std::to_string(process.exitCode())
            + (errors.empty() ? std::string(".") : ": " + errors);
        return run;
    }
    run.ok = true;
    return run;
}

} // namespace tolvan
