/*
 * Runs one external program to completion under a time limit and gathers its exit status and both
 * output streams into a ToolResult.
 */
#include "platform/desktop/tool_runner.h"

#include <QProcess>

namespace tolvan {

ToolResult runTool(const ToolCommand &command, int timeoutMs)
{
    ToolResult result;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(command.program, command.arguments);
    // The same timeout bounds the start, the run and the wait after a kill, so one call can take
    // up to about three times timeoutMs.
    if (!process.waitForStarted(timeoutMs))
        return result;
    result.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(timeoutMs);
        result.timedOut = true;
        return result;
    }
    result.output = process.readAllStandardOutput();
    result.errorOutput = process.readAllStandardError();
    result.succeeded = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return result;
}

} // namespace tolvan
