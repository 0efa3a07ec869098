#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <future>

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

// A command run on a thread of its own, started before its result is needed (while the picture
// is made); result() waits for it, or runs it now when it was never started.
class EarlyTool {
public:
    void start(const ToolCommand &command, int timeoutMs);
    bool isStarted() const { return result_.valid(); }
    // The result of the command started, or of `command` run now when none was.
    ToolResult result(const ToolCommand &command, int timeoutMs);
    // Waits for a started command and forgets it.
    void drop();

private:
    std::future<ToolResult> result_;
};

} // namespace tolvan
