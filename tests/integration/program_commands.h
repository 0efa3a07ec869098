#pragma once

// Runs the staged program of a StagedProgram with a command (--change, --quit, ...) as a user's
// script would, and reads its exit code and output.

#include "integration/staged_program.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <string>

namespace tolvan {

struct CommandResult {
    bool ended = false; // within the deadline
    int exitCode = -1;
    std::string standardOutput;
    std::string errorOutput;
};

// `environment` is the whole environment of the command (a display or none, the runtime folder).
inline CommandResult runCommand(const StagedProgram &program, const QStringList &arguments,
                                const QProcessEnvironment &environment, int deadlineMs = 90000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(program.folder()));
    process.start(QString::fromStdString(program.file("Tolvan")), arguments);
    CommandResult result;
    result.ended = process.waitForFinished(deadlineMs) && process.exitStatus() == QProcess::NormalExit;
    if (!result.ended)
        process.kill();
    process.waitForFinished(5000);
    result.exitCode = process.exitCode();
    result.standardOutput = process.readAllStandardOutput().toStdString();
    result.errorOutput = process.readAllStandardError().toStdString();
    return result;
}

} // namespace tolvan
