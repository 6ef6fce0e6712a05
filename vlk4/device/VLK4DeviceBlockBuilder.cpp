/*
 * Turns tables of block rows into hardware blocks owned by a device. Build expands each row into
 * its instances, creates and describes each block, works out its register offset from the device's
 * features and files it through MapWidget, then does the same for the row's parts. Index walks the
 * same rows but passes name, description and offset to AddWidget, so it belongs after Build. Both
 * need the feature table loaded first, and both tell the step, counted from 0 within a row, from
 * the instance, which is the row's first plus the step.
 */
#include "vlk4/device/VLK4DeviceBlockBuilder.h"

#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/widgets/VLK4Widget.h"

#include <string>

namespace
{
// Adds the feature's value for this instance to the chosen base, which is read at index 0: a video
// base of 0x1000 and a value of 0x40 give 0x1040. Absolute takes the value alone; a row without a
// base, or a device without features, gives 0.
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
    case VLK4BlockBase::BootFPGA:
        return static_cast<unsigned long>(features->QueryInteger(VLK4_Feature_BootFPGAWidget, 0) + value);
    case VLK4BlockBase::Absolute:
    case VLK4BlockBase::None:
        break;
    }
    return static_cast<unsigned long>(value);
}

// Null when the row gives no description.
const char* Description(const VLK4DeviceBlockRow& row, unsigned long step, std::string& text)
{
    if (!row.descriptions.empty())
    {
        // Steps past the end repeat the last text: with three descriptions, step 5 uses index 2.
        return row.descriptions[step < row.descriptions.size() ? step : row.descriptions.size() - 1];
    }
    if (row.description == nullptr)
    {
        return nullptr;
    }
    text = row.description;
    if (row.numbered)
    {
        // Counts up the last digit in the text by the step, so "Port 1" becomes "Port 3" at step
        // 2. A text without a digit stays as it is.
        const size_t digit = text.find_last_of("0123456789");
        if (digit != std::string::npos)
        {
            text[digit] = static_cast<char>(text[digit] + static_cast<char>(step));
        }
    }
    // The pointer refers to the caller's string, so that string has to outlive its use.
    return text.c_str();
}

// The instances of the row: first .. first + count - 1, or as many as the feature has values.
void Instances(VLK4DeviceFeatures* features, const VLK4DeviceBlockRow& row, unsigned long& first,
               unsigned long& count)
{
    if (!row.counted)
    {
        first = row.first;
        count = row.count;
        return;
    }
    first = 0;
    // Instances start at 0 here, so each one is also the index of its own value in Placement: four
    // values give instances 0 to 3. Without features the row yields no blocks.
    count = features != nullptr ? features->QueryNumValues(row.feature) : 0;
}

// The block returned belongs to the caller until MapWidget takes it.
VLK4Widget* Make(VLK4DeviceFeatures* features, const VLK4DeviceBlockRow& row, unsigned long step,
                 unsigned long instance)
{
    VLK4Widget* block = row.create();
    std::string text;
    block->SetName(row.name);
    block->SetDescription(Description(row, step, text));
    block->SetRegisterOffset(Placement(features, row, instance));
    return block;
}

// The parts of the row's block at the instance, each handed over and then mapped.
EKVStatus BuildParts(VLK4Device& device, const VLK4DeviceBlockRow& row, VLK4Widget* whole, unsigned long step,
                     unsigned long instance)
{
    VLK4DeviceFeatures* features = device.GetDeviceFeatures();
    for (size_t p = 0; p < row.partCount; p++)
    {
        const VLK4DeviceBlockRow& part = row.parts[p];
        // A part shares the step and instance of its whole; its own first, count, buses and nested
        // parts are not read.
        VLK4Widget* block = Make(features, part, step, instance);
        if (part.handOver != nullptr)
        {
            part.handOver(whole, block);
        }
        const EKVStatus status = device.MapWidget(block, part.type, instance);
        if (status < 1)
        {
            // The device has deleted the part: the whole must not keep it.
            if (part.handOver != nullptr)
            {
                part.handOver(whole, nullptr);
            }
            return status;
        }
        if (part.mapped != nullptr)
        {
            part.mapped(block);
        }
    }
    return EKV_STATUS_SUCCESS;
}

void IndexRow(VLK4Device& device, VLK4DeviceFeatures* features, const VLK4DeviceBlockRow& row,
              unsigned long step, unsigned long instance)
{
    // A row without a name is skipped, so its block keeps the name and offset it has.
    if (row.name == nullptr)
    {
        return;
    }
    std::string text;
    device.AddWidget(row.name, Description(row, step, text), row.type, instance,
                     Placement(features, row, instance));
}
} // namespace

EKVStatus VLK4DeviceBlockBuilder::Build(VLK4Device& device, const VLK4DeviceBlockRow* rows, size_t count)
{
    VLK4DeviceFeatures* features = device.GetDeviceFeatures();
    for (size_t r = 0; r < count; r++)
    {
        const VLK4DeviceBlockRow& row = rows[r];
        unsigned long first = 0;
        unsigned long instances = 0;
        Instances(features, row, first, instances);
        for (unsigned long step = 0; step < instances; step++)
        {
            const unsigned long instance = first + step;
            VLK4Widget* block = Make(features, row, step, instance);
            EKVStatus status = device.MapWidget(block, row.type, instance);
            // Has to be tested before the block is used again, since MapWidget deletes a block
            // that fails to initialise. Blocks from earlier rows stay with the device.
            if (status < 1)
            {
                return status;
            }
            // The bus goes by step, not by instance: a row starting at instance 2 takes buses[0]
            // for it. The limit of 5 keeps the index in range, and later steps get no bus.
            if (step < 5 && row.buses[step] != nullptr)
            {
                block->SetBus(row.buses[step]);
            }
            if (row.mapped != nullptr)
            {
                // Runs once the block is initialised and has its bus, but before its parts exist.
                row.mapped(block);
            }
            status = BuildParts(device, row, block, step, instance);
            if (status < 1)
            {
                return status;
            }
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DeviceBlockBuilder::Index(VLK4Device& device, const VLK4DeviceBlockRow* rows, size_t count)
{
    VLK4DeviceFeatures* features = device.GetDeviceFeatures();
    for (size_t r = 0; r < count; r++)
    {
        const VLK4DeviceBlockRow& row = rows[r];
        unsigned long first = 0;
        unsigned long instances = 0;
        Instances(features, row, first, instances);
        for (unsigned long step = 0; step < instances; step++)
        {
            IndexRow(device, features, row, step, first + step);
            for (size_t p = 0; p < row.partCount; p++)
            {
                // Parts are indexed with the step and instance of the whole, matching the places
                // where BuildParts filed them.
                IndexRow(device, features, row.parts[p], step, first + step);
            }
        }
    }
    return EKV_STATUS_SUCCESS;
}
