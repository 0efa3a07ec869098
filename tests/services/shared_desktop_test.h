#pragma once

// A real desktop shared by every case of a test program: it takes seconds to start, so the suite
// starts it once, and only in the normal build (see sanitizedBuild()).
//
//   class MyTest : public SharedDesktopTest<MyTest> {
//   public:
//       static ::testing::AssertionResult startDesktop(); // starts what the cases share
//       static void stopDesktop();                         // stops it, last started first
//   };

#include "services/desktop_program.h"

#include <gtest/gtest.h>

#include <memory>

namespace tolvan {

template <typename Suite>
class SharedDesktopTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        if (!sanitizedBuild())
            started_ = Suite::startDesktop();
    }

    static void TearDownTestSuite() { Suite::stopDesktop(); }

protected:
    explicit SharedDesktopTest(const QString &programFolderName = QStringLiteral("tolvan"))
        : program_(programFolderName)
    {
    }

    void SetUp() override
    {
        if (sanitizedBuild())
            GTEST_SKIP() << "the real desktops are tested in the normal build";
        ASSERT_TRUE(started_);
        ASSERT_TRUE(program_.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    }

    static inline ::testing::AssertionResult started_ = ::testing::AssertionFailure() << "not started";
    StagedProgram program_;
};

} // namespace tolvan
