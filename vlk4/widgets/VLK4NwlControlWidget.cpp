/*
 * Fills a register index for the DMA back end from two fixed row tables. BuildRegisterIndex asks
 * the device's features how many engines there are and where each one starts, and AddRows enters
 * the engine table once per engine at that offset. The common table follows once, if the device
 * has that block.
 */
#include "vlk4/widgets/VLK4NwlControlWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4NwlControlWidget::VLK4NwlControlWidget()
    : VLK4FeatureWidget(VLK4_Feature_NwlRegisterBase, VLK4FeatureWidget::Placement::Absolute,
                        VLK4FeatureWidget::cNoFeature)
{
}

void VLK4NwlControlWidget::AddRows(VLK4RegisterIndexTable rows, unsigned long offset)
{
    // These hold the latest register and field, taken as the add call's result less 1. A table
    // must therefore list a register before its fields and a field before its values.
    unsigned long reg = 0;
    unsigned long field = 0;
    for (const VLK4RegisterIndexRow& row : rows)
    {
        switch (row.kind)
        {
        case VLK4RegisterIndexRow::Kind::Register:
            reg = static_cast<unsigned long>(
                AddRegister(row.name, "", offset + row.word, 1, false, false, true, false) - 1);
            break;
        case VLK4RegisterIndexRow::Kind::Field:
            field = static_cast<unsigned long>(
                AddField(reg, row.name, "", row.bit, row.width, row.type, row.display, row.significand) - 1);
            break;
        case VLK4RegisterIndexRow::Kind::Value:
            AddEnum(reg, field, row.name, "", row.value);
            break;
        case VLK4RegisterIndexRow::Kind::InputSelect:
            break;
        }
    }
}

EKVStatus VLK4NwlControlWidget::BuildRegisterIndex()
{
    // Without the feature list no block can be placed; that counts as success with no rows added.
    if (mpDeviceFeatures == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    const uint32_t engines = mpDeviceFeatures->QueryNumValues(VLK4_Feature_NwlEngineWidget);
    for (uint32_t engine = 0; engine < engines; engine++)
    {
        AddRows(cVLK4NwlEngineRegisterIndex, static_cast<unsigned long>(mpDeviceFeatures->QueryInteger(
                                                 VLK4_Feature_NwlEngineWidget, engine)));
    }
    if (mpDeviceFeatures->QueryExist(VLK4_Feature_NwlCommonWidget))
    {
        AddRows(cVLK4NwlCommonRegisterIndex,
                static_cast<unsigned long>(mpDeviceFeatures->QueryInteger(VLK4_Feature_NwlCommonWidget, 0)));
    }
    return EKV_STATUS_SUCCESS;
}
