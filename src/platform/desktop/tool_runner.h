#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tolvan {

// An external program and its arguments, run directly (never through a shell).
struct ToolCommand {
    QString program;
    QStringList arguments;

    bool operator==(const ToolCommand &other) const = default;
};

struct ToolResult {
    bool succeeded = false; // started, finished in time and exited with 0
    bool started = false;   // the program was found and started
    bool timedOut = false;  // it was still running at the timeout and was killed
    QByteArray output;      // standard output
    QByteArray errorOutput; // standard error
};

// Runs the command and waits at most timeoutMs for it; a program still running then is killed.
ToolResult runTool(const ToolCommand &command, int timeoutMs);

} // namespace tolvan
