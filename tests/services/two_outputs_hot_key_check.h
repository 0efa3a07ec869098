#pragma once

// The check that the tests of the desktops on two real X outputs share: the program starts in
// the desktop, every output shows its part of Tolvan.bmp, the hot key changes the wallpaper,
// and every output shows its part of the new one.

#include "services/desktop_program.h"
#include "services/dummy_xorg_display.h"
#include "services/shown_wallpaper.h"

#include <functional>

namespace tolvan {

inline std::vector<MonitorOutput> twoOutputMonitors()
{
    std::vector<MonitorOutput> monitors;
    for (const DummyXorgDisplay::Output &output : DummyXorgDisplay::twoOutputs())
        monitors.push_back({output.name, output.size, QPoint(output.x, 0)});
    return monitors;
}

// `shownFiles` reads what the desktop shows on each output, in the outputs' order; each must
// start with `ours` once the program has set it.
inline void expectEachOutputShowsItsPartBeforeAndAfterAHotKeyChange(const DummyXorgDisplay &server,
                                                                    StagedProgram &program,
                                                                    const QProcessEnvironment &extra,
                                                                    const std::function<QStringList()> &shownFiles,
                                                                    const QString &ours)
{
    const std::vector<MonitorOutput> monitors = twoOutputMonitors();
    const QString bitmap = QString::fromStdString(program.file("Tolvan.bmp"));
    const auto describe = [&] { return shownFiles().join('\n').toStdString() + "\n" + program.output(); };
    // Every output shows one of ours, and none the one it showed `before`.
    const auto everyOutputShowsOursBut = [&](const QStringList &before) {
        const QStringList now = shownFiles();
        if (now.size() != static_cast<int>(monitors.size()))
            return false;
        for (int i = 0; i < now.size(); ++i) {
            if (!now[i].startsWith(ours) || (i < before.size() && now[i] == before[i]))
                return false;
        }
        return true;
    };

    ASSERT_TRUE(startedAndOutOfTheWay(server.name(), program, extra));
    ASSERT_TRUE(waitUntil([&] { return everyOutputShowsOursBut({}); })) << describe();
    EXPECT_EQ(waitUntilShown(server.name(), bitmap, monitors), 0);

    const std::string before = fileBytes(bitmap.toStdString());
    const QStringList shownBefore = shownFiles();
    ASSERT_TRUE(pressKeys(server.name(), "ctrl+shift+a"));
    ASSERT_TRUE(waitUntil([&] { return everyOutputShowsOursBut(shownBefore); })) << describe();
    EXPECT_NE(fileBytes(bitmap.toStdString()), before);
    EXPECT_EQ(waitUntilShown(server.name(), bitmap, monitors), 0);

    program.stop();
    EXPECT_EQ(program.output().find("niet instellen"), std::string::npos) << program.output();
}

} // namespace tolvan
