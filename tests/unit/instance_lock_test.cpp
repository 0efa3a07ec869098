// The per-user lock of a program folder, within one process: the real processes are in
// tests/integration/single_instance_test.cpp.

#include "platform/ipc/instance_lock.h"
#include "protocol/update_message_folder.h"

#include "unit/temp_folder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvan {
namespace {

// A private runtime folder for the test, and two program folders.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
        ASSERT_EQ(mkdir(programs_.file("een").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(programs_.file("twee").c_str(), 0700), 0);
    }
    void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }

    std::string program(const char *name) const { return programs_.file(name) + "/"; }
    std::string lockFile(const char *name) const
    {
        return runtime_.file("tolvan/" + programFolderKey(program(name)) + ".lock");
    }

    // The lock names its holder's program: the application's name.
    int argc_ = 1;
    char name_[32] = "instance_lock_test";
    char *argv_[2] = {name_, nullptr};
    QCoreApplication application_{argc_, argv_};
    TempFolder runtime_;
    TempFolder programs_;
};

TEST_F(InstanceLockTest, OneHolderPerFolderUntilItLetsGo)
{
    auto first = std::make_unique<InstanceLock>(program("een"));
    ASSERT_TRUE(first->tryTake());
    EXPECT_EQ(first->holder(), getpid());
    EXPECT_EQ(first->folderKey(), programFolderKey(program("een")));

    InstanceLock again(program("een"));
    EXPECT_FALSE(again.tryTake());
    EXPECT_EQ(again.holder(), getpid());
    InstanceLock other(program("twee"));
    EXPECT_TRUE(other.tryTake()) << "another program folder is another program";

    first.reset();
    EXPECT_TRUE(again.tryTake());
}

TEST_F(InstanceLockTest, LockOfAnEndedProcessIsTakenOver)
{
    // A child takes the lock and ends without letting go, as a killed program does.
    const pid_t child = fork();
    if (child == 0) {
        InstanceLock lock(program("een"));
        _exit(lock.tryTake() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream left(lockFile("een"));
    std::string pid;
    ASSERT_TRUE(std::getline(left, pid)) << "the ended process left no lock behind";
    EXPECT_EQ(pid, std::to_string(child));

    InstanceLock next(program("een"));
    EXPECT_TRUE(next.tryTake());
    EXPECT_EQ(next.holder(), getpid());
}

} // namespace
} // namespace tolvan
