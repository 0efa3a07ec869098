#pragma once

// Starting the real program and waiting for its start-up, seen from a separate X connection.
// Include this header last: it brings in Xlib, whose macros clash with Qt and GoogleTest names.

#include "integration/staged_program.h"
#include "integration/xvfb_display.h"

#include <gtest/gtest.h>

#include "integration/x_observer.h"

namespace tolvan {

// In sanitizer builds the program reports undefined behaviour and memory errors on its output.
inline void expectNoSanitizerReport(const StagedProgram &program)
{
    const std::string output = program.output();
    EXPECT_EQ(output.find("runtime error:"), std::string::npos) << output;
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
}

// Starts the program and waits until its start-up has shown its window (without a tray host it
// always does, as the last visible step of start-up).
inline void waitForStartUp(const XvfbDisplay &server, StagedProgram &program,
                           const QProcessEnvironment &extra = {})
{
    ASSERT_TRUE(program.start(server.name(), extra));
    XObserver observer(server.name());
    ASSERT_TRUE(observer.isOpen());
    const bool shown = waitUntil([&] { return !program.isRunning() || observer.windowShown("Tolvan"); });
    ASSERT_TRUE(program.isRunning()) << "the program ended during start-up:\n" << program.output();
    ASSERT_TRUE(shown) << "no Tolvan window within the deadline:\n" << program.output();
}

} // namespace tolvan
