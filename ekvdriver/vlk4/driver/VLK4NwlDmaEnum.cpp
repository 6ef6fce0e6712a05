/*
 * Fills or empties the table of engine items through one function, with the room argument choosing
 * between the two. Opening walks the feature tables, configures one engine per table entry and
 * packs those that succeed at the front of the items; closing undoes the first count items. The
 * small wrappers give the items plain function pointers and cast the stored engine pointer back to
 * its type.
 */
#include "ekvdriver/vlk4/driver/VLK4NwlDmaEnum.h"

#include "ekvdriver/vlk4/driver/VLK4DeviceFeatures.h"
#include "ekvdriver/vlk4/driver/VLK4NwlDma.h"
#include "ekvdriver/vlk4/driver/VLK4OS.h"
#include "vlk4/device/VLK4FeatureTable.h"

#include <cstring>

namespace
{
constexpr uint32_t kRequiredFeatures[] = {
    VLK4_Feature_NwlRegisterBase, VLK4_Feature_NwlEngineWidget,        VLK4_Feature_NwlEngineSize,
    VLK4_Feature_NwlCommonWidget, VLK4_Feature_InterruptSource_NwlDma,
};

EKVStatus EngineInfo(void* engine, _VLK4DmaInfoMessage* message)
{
    return VLK4NwlDmaInfo(static_cast<VLK4NwlDma*>(engine), message);
}

EKVStatus EngineTransfer(void* engine, _VLK4DmaTransferMessage* message)
{
    return VLK4NwlDmaTransfer(static_cast<VLK4NwlDma*>(engine), message);
}

EKVStatus EngineInterrupt(void* engine)
{
    return VLK4NwlDmaInterrupt(static_cast<VLK4NwlDma*>(engine));
}

EKVStatus EngineDpc(void* engine)
{
    return VLK4NwlDmaDpc(static_cast<VLK4NwlDma*>(engine));
}

// Clearing the pointers and the count leaves nothing to close twice: a second call with room 0
// finds a count of 0 and does nothing.
EKVStatus CloseEngines(_VLK4DmaEngineItem* items, uint32_t* count)
{
    for (uint32_t i = 0; i < *count; i++)
    {
        VLK4NwlDmaClose(static_cast<VLK4NwlDma*>(items[i].engine));
        VLK4SemaphoreClose(items[i].exclusion);
        items[i].engine = nullptr;
        items[i].exclusion = nullptr;
    }
    *count = 0;
    return VLK4_STATUS_SUCCESS;
}
} // namespace

EKVStatus VLK4NwlDmaEngineEnumerator(VLK4Root* root, _VLK4DmaEngineItem* items, uint32_t room,
                                     uint32_t* count)
{
    if (root == nullptr || items == nullptr || count == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    if (room == 0)
    {
        return CloseEngines(items, count);
    }
    *count = 0;

    VLK4DeviceFeatures* features = nullptr;
    VLK4RootGetDeviceFeatures(root, &features);
    // Checked before anything is opened, so this failure leaves the count at 0 and no engine to
    // release.
    for (uint32_t feature : kRequiredFeatures)
    {
        if (!VLK4DeviceFeaturesQueryExist(features, feature))
        {
            return VLK4_STATUS_FAILED;
        }
    }
    const int64_t base = VLK4DeviceFeaturesQueryInteger(features, VLK4_Feature_NwlRegisterBase, 0);
    const uint32_t engines = VLK4DeviceFeaturesQueryNumValues(features, VLK4_Feature_NwlEngineWidget);
    uint32_t filled = 0;
    for (uint32_t j = 0; j < engines && filled < room; j++)
    {
        VLK4NwlDma* engine = VLK4NwlDmaOpen();
        if (engine == nullptr)
        {
            break;
        }
        const int64_t offset = VLK4DeviceFeaturesQueryInteger(features, VLK4_Feature_NwlEngineWidget, j);
        // An engine that is absent or cannot be configured is skipped, not treated as an error.
        // With three table entries and the second one failing, items 0 and 1 hold engines 0 and 2
        // and the count becomes 2.
        if (VLK4NwlDmaConfigure(engine, root, static_cast<uint32_t>(base + offset)) != VLK4_STATUS_SUCCESS)
        {
            VLK4NwlDmaClose(engine);
            continue;
        }
        VLK4Semaphore* exclusion = VLK4SemaphoreOpen(1);
        if (exclusion == nullptr)
        {
            VLK4NwlDmaClose(engine);
            break;
        }
        _VLK4DmaEngineItem& item = items[filled++];
        item.info = EngineInfo;
        item.transfer = EngineTransfer;
        item.interrupt = EngineInterrupt;
        item.deferred = EngineDpc;
        item.engine = engine;
        item.exclusion = exclusion;
        item.exclusionTimeout = cVLK4DmaExclusionTimeout;
        // Indexed by j rather than by the item's position, so that a skipped engine does not shift
        // the sources of the later ones.
        item.sourceMask = static_cast<uint64_t>(
            VLK4DeviceFeaturesQueryInteger(features, VLK4_Feature_InterruptSource_NwlDma, j));
    }
    *count = filled;
    return VLK4_STATUS_SUCCESS;
}
