#include "vlk4/device/VLK4DeviceBlockBuilder.h"

#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/widgets/VLK4Widget.h"

#include <string>

namespace
{
unsigned long Placement(VLK4DeviceFeatures* features, const VLK4DeviceBlockRow& row, unsigned long instance)
{
    if (features == nullptr || row.base == VLK4BlockBase::None)
    {
        return 0;
    }
    const int64_t value = features->QueryInteger(row.feature, static_cast<uint32_t>(instance));
    switch (row.base)
    {
    case VLK4BlockBase::Video:
        return static_cast<unsigned long>(features->QueryInteger(VLK4_Feature_VideoRegisterBase, 0) + value);
    case VLK4BlockBase::Virtual:
        return static_cast<unsigned long>(features->QueryInteger(VLK4_Feature_VirtualRegisterBase, 0) +
                                          value);
    case VLK4BlockBase::CS3:
        return static_cast<unsigned long>(features->QueryInteger(VLK4_Feature_CS3RegisterBase, 0) + value);
    case VLK4BlockBase::Absolute:
    case VLK4BlockBase::None:
        break;
    }
    return static_cast<unsigned long>(value);
}

std::string Description(const VLK4DeviceBlockRow& row, unsigned long step)
{
    std::string text = row.description;
    if (row.numbered)
    {
        const size_t digit = text.find_last_of("0123456789");
        if (digit != std::string::npos)
        {
            text[digit] = static_cast<char>(text[digit] + static_cast<char>(step));
        }
    }
    return text;
}
} // namespace

EKVStatus VLK4DeviceBlockBuilder::Build(VLK4Device& device, const VLK4DeviceBlockRow* rows, size_t count)
{
    VLK4DeviceFeatures* features = device.GetDeviceFeatures();
    for (size_t r = 0; r < count; r++)
    {
        const VLK4DeviceBlockRow& row = rows[r];
        for (unsigned long step = 0; step < row.count; step++)
        {
            const unsigned long instance = row.first + step;
            VLK4Widget* block = row.create();
            block->SetName(row.name);
            block->SetDescription(Description(row, step).c_str());
            block->SetRegisterOffset(Placement(features, row, instance));
            const EKVStatus status = device.MapWidget(block, row.type, instance);
            if (status < 1)
            {
                return status;
            }
            if (step < 5 && row.buses[step] != nullptr)
            {
                block->SetBus(row.buses[step]);
            }
        }
    }
    return EKV_STATUS_SUCCESS;
}
