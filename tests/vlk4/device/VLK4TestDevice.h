#pragma once

// A product device class of the tests' own, with blocks whose results the test sets, for the device
// base and the factory: the real product classes are not needed to drive them.

#include "tests/vlk4/common/VLK4DebugLogWatch.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4FeatureTable.h"
#include "vlk4/widgets/VLK4Widget.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// What was done to the test blocks, in order, and how many of them are alive.
struct VLK4TestJournal
{
    std::vector<std::string> events;
    int alive = 0;
};

class VLK4TestBlock : public VLK4Widget
{
public:
    VLK4TestBlock(VLK4TestJournal* journal, std::string tag) : mpJournal(journal), mTag(std::move(tag))
    {
        mpJournal->alive++;
    }

    ~VLK4TestBlock() override { mpJournal->alive--; }

    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override
    {
        const EKVStatus status = VLK4Widget::Initialize(control, instance);
        return status <= 0 ? status : initializeResult;
    }

    EKVStatus InitializeHardware() override
    {
        mpJournal->events.push_back("hardware " + mTag);
        return hardwareResult;
    }

    EKVStatus Open() override
    {
        mpJournal->events.push_back("open " + mTag);
        return openResult;
    }

    EKVStatus Close() override
    {
        mpJournal->events.push_back("close " + mTag);
        return closeResult;
    }

    EKVStatus initializeResult = EKV_STATUS_SUCCESS;
    EKVStatus hardwareResult = EKV_STATUS_SUCCESS;
    EKVStatus openResult = EKV_STATUS_SUCCESS;
    EKVStatus closeResult = EKV_STATUS_SUCCESS;

private:
    VLK4TestJournal* mpJournal;
    std::string mTag;
};

// The product hook runs what the test put in sProduct; by default it loads the Pemto's feature table,
// as the Pemto class does, and creates nothing.
class VLK4TestDevice : public VLK4Device
{
public:
    using VLK4Device::Initialize;

    static VLK4Device* Create() { return new VLK4TestDevice; }

    EKVStatus Initialize() override
    {
        if (sProduct)
        {
            return sProduct(*this);
        }
        return LoadTable(VLK4_FeatureTable_Pemto);
    }

    EKVStatus LoadTable(_VLK4FeatureTable table) { return mpDeviceFeatures->AddTable(table, 0); }

    static void Reset() { sProduct = nullptr; }

    static inline std::function<EKVStatus(VLK4TestDevice&)> sProduct;
};
