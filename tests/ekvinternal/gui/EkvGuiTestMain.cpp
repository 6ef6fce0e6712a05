#include "ekvinternal/gui/EkvApplication.h"

#include <gtest/gtest.h>

#include <QByteArray>

// The tests run inside the program's own application object with the look the program starts with.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    testing::InitGoogleTest(&argc, argv);
    EkvApplication application(argc, argv, EkvStyleLook_Slate);
    return RUN_ALL_TESTS();
}
