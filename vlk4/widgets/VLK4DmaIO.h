#pragma once

#include "vlk4/widgets/VLK4DmaTransferBase.h"
#include "vlk4/widgets/VLK4Widget.h"

#include <cstdint>
#include <list>
#include <vector>

class VLK4BaseMessage;

// Moves data between host memory and card memory on the device's DMA engines. Open asks the driver
// which engines the block's group has and keeps the first of each direction; each transfer is then one
// DMA-transfer message, which the driver completes before it replies.
class VLK4DmaIO : public VLK4Widget
{
public:
    // One engine as the driver reported it.
    struct DmaEngine
    {
        uint32_t group = 0;
        uint32_t engineIndex = 0;
        VLK4BaseMessage* message = nullptr;
        bool cardToSystem = false;
        bool systemToCard = false;
        unsigned long long info1 = 0;
        unsigned long long info2 = 0;
    };

    static constexpr uint64_t kNoEngine = 0xFFFF;

    VLK4DmaIO();
    ~VLK4DmaIO() override;

    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    // Lists the engines unless they are listed already. The driver's -4 ends the list; any other
    // failure is returned, keeping the engines found before it.
    EKVStatus Open() override;
    EKVStatus Close() override;

    // -6 for a null transfer; -2 when the device has no engine for the direction even after listing
    // the engines again. A transfer of several segments is refused with -11: the driver moves one
    // contiguous range per message, and half a transfer must not pass for a whole one.
    virtual EKVStatus DoDma(VLK4DmaTransferBase* transfer);
    // In order, up to the first failure, which is returned. -6 for a null list.
    virtual EKVStatus DoDma(std::list<VLK4DmaTransferBase*>* transfers);
    // 2 without a message when the transfer spans no bytes.
    virtual EKVStatus DoDma(bool toCard, void* host, unsigned int cardAddress, unsigned int segmentSize,
                            unsigned int segmentCount, unsigned int firstPitch, unsigned int secondPitch,
                            bool flag);

protected:
    EKVStatus DmaTransfer(DmaEngine* engine, VLK4DmaTransferBase* transfer);

    std::vector<DmaEngine*> mEngines;
    uint64_t mEngineC2S;
    uint64_t mEngineS2C;
};
