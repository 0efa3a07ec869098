#include <QCoreApplication>

#include <gtest/gtest.h>

// The desktop service tests talk to the session bus, which wants an application object.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
