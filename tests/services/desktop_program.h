#pragma once

// The real program beside a real desktop: its start-up, its windows out of the way of the
// screenshots, and what it told the user.

#include "integration/staged_program.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <string>

namespace tolvan {

// Picture `number` of the starter collection as the current one, shown again at start-up; no
// changes by time, no update checks, no processor-load pause, no calendar.
inline std::string configShowing(int number)
{
    const std::string index = std::to_string(number);
    return "[settings]\r\nupdatever=0\r\nupdatewal=0\r\ncpuload=100\r\nplaatsing=3\r\nwisseling=4\r\n"
           "imgnum=251214001000" + index + "\r\nimage=" + index + "\r\nvolgorde=2\r\n[kalender]\r\ntoon=0\r\n";
}

// The program folder as a first run leaves it, without its marker: the shipped tables in
// place. A first run would open the window whatever the settings say.
inline ::testing::AssertionResult asAfterTheFirstRun(const StagedProgram &program)
{
    const auto file = [&](const char *name) { return QString::fromStdString(program.file(name)); };
    QFile::remove(file("firstrun.ini"));
    if (!QFile::rename(file("NEWcollecties.ini"), file("collecties.ini")) || !QFile::rename(file("NEWimages.ini"), file("images.ini")))
        return ::testing::AssertionFailure() << "the staged program has no shipped tables";
    return ::testing::AssertionSuccess();
}

// The real-desktop tests run once, in the normal build: under the sanitizers the desktops
// themselves would only be slower, not better checked.
inline bool sanitizedBuild()
{
#ifdef TOLVAN_SANITIZED
    return true;
#else
    return false;
#endif
}

// The program's visible windows on the display, by xdotool.
inline QStringList visibleWindows(const std::string &display, qint64 processId)
{
    QProcess search;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
    search.setProcessEnvironment(environment);
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                  QString::number(processId)});
    if (!search.waitForFinished(10000))
        return {};
    return QString::fromUtf8(search.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Waits until the program's start-up has shown its window, then takes its windows off the
// screen (unmapped from outside, as no window manager runs), so that the screen is the desktop.
inline ::testing::AssertionResult startedAndOutOfTheWay(const std::string &display, StagedProgram &program,
                                                        const QProcessEnvironment &extra)
{
    if (!program.start(display, extra))
        return ::testing::AssertionFailure() << "the program does not start";
    QStringList windows;
    if (!waitUntil([&] { return !program.isRunning() || !(windows = visibleWindows(display, program.processId())).isEmpty(); }))
        return ::testing::AssertionFailure() << "no window of the program:\n" << program.output();
    if (!program.isRunning())
        return ::testing::AssertionFailure() << "the program ended during start-up:\n" << program.output();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
    for (const QString &window : windows) {
        QProcess unmap;
        unmap.setProcessEnvironment(environment);
        unmap.start(QStringLiteral("xdotool"), {QStringLiteral("windowunmap"), QStringLiteral("--sync"), window});
        if (!unmap.waitForFinished(10000) || unmap.exitCode() != 0)
            return ::testing::AssertionFailure() << "cannot take window " << window.toStdString() << " away";
    }
    return ::testing::AssertionSuccess();
}

// Presses keys on the display through XTEST.
inline bool pressKeys(const std::string &display, const char *keys)
{
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
    xdotool.setProcessEnvironment(environment);
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keys)});
    return xdotool.waitForFinished(10000) && xdotool.exitCode() == 0;
}

} // namespace tolvan
