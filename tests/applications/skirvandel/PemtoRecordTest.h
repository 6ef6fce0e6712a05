#pragma once

#include "tests/applications/skirvandel/SkirvandelTestTools.h"
#include "tests/ekvstuff/EKVTestDirectory.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

namespace SkirvandelTest
{
// The window's tests with the simulated camera (EKV_SIM_DEVICES=Pemto): no settings left from another
// test, no debug lines of another, and a record folder of the test's own stored as the only one.
class PemtoRecordTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SimulatedDevices(), "Pemto");
        ClearSettings();
        DebugLines::Clear();
        mRecordFolder = QString::fromStdString(mFolders.File("record"));
        QDir().mkpath(mRecordFolder);
        StoreFolders({mRecordFolder}, 0);
    }

    DebugLines mDebug;
    EKVTestDirectory mFolders;
    QString mRecordFolder;
};
} // namespace SkirvandelTest
