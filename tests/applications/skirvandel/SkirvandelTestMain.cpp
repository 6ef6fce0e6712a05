#include "ekvinternal/gui/EkvApplication.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

// The window's tests run inside the program's own application object and look. The window keeps its
// settings in the user's settings store; every test process gets a store of its own, so that the tests
// neither see nor touch the user's settings or each other's.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir settings(QDir::tempPath() + QStringLiteral("/skirvandel-settings-XXXXXX"));
    if (!settings.isValid())
    {
        return 2;
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    EkvApplication application(argc, argv, EkvStyleLook_Slate);
    return RUN_ALL_TESTS();
}
