#pragma once

// The test device opened on a simulated Trivak Ultra with its main feature table and 4K scaler 0, as the
// scaler's tests use it.

#include "tests/vlk4/device/VLK4TestDevice.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/widgets/VLK4Scaler4kWidget.h"

#include <gtest/gtest.h>

inline void VLK4OpenScaler4k(VLK4TestDevice& device, VLK4SimulatedBoard& board, VLK4Scaler4kWidget*& scaler)
{
    VLK4TestDevice::sProduct = [](VLK4TestDevice& product)
    {
        const EKVStatus status = product.LoadTable(VLK4_FeatureTable_TrivakUltraMain);
        return status <= 0 ? status : product.MapWidget(new VLK4Scaler4kWidget, VLK4_WidgetType_Scaler4k, 0);
    };
    ASSERT_EQ(2, device.Initialize(board.Device()));
    ASSERT_EQ(2, device.Open());
    scaler = dynamic_cast<VLK4Scaler4kWidget*>(device.GetWidget(VLK4_WidgetType_Scaler4k, 0));
    ASSERT_NE(nullptr, scaler);
}
