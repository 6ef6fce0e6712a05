#pragma once

// A product device class of the tests' own, with blocks whose results the test sets, for the device
// base and the factory: the real product classes are not needed to drive them.

#include "ekvstuff/system/EKVDebug.h"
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

// Messages of the device library's group 6 written to the shared debug log since the watch began,
// with the group switched on for the watch when it was off. Other processes may write the log at the
// same time: callers look for texts only they can cause.
class VLK4DeviceLogWatch
{
public:
    static constexpr int32_t cGroup = 6;

    VLK4DeviceLogWatch()
    {
        EKVDebug::Open();
        EKVDebug::GetDestination(cGroup, &mOldMask);
        if (mOldMask == 0)
        {
            EKVDebug::SetDestination(cGroup, 1);
        }
        EKVDebug::GetSequenceNumber(&mStart);
        ++mStart;
    }

    ~VLK4DeviceLogWatch()
    {
        if (mOldMask == 0)
        {
            EKVDebug::SetDestination(cGroup, 0);
        }
        EKVDebug::Close();
    }

    VLK4DeviceLogWatch(const VLK4DeviceLogWatch&) = delete;
    VLK4DeviceLogWatch& operator=(const VLK4DeviceLogWatch&) = delete;

    // The texts of the group's messages of that severity that start with prefix.
    std::vector<std::string> Texts(const std::string& prefix, int32_t severity) const
    {
        int32_t end = 0;
        EKVDebug::GetSequenceNumber(&end);
        std::vector<std::string> texts;
        for (int32_t sequence = mStart; sequence <= end; ++sequence)
        {
            const char* text = nullptr;
            int32_t group = -1;
            int32_t messageSeverity = -1;
            if (EKVDebug::GetMessageText(sequence, &text) > 0 && text != nullptr &&
                std::string(text).rfind(prefix, 0) == 0 && EKVDebug::GetMessageGroup(sequence, &group) > 0 &&
                group == cGroup && EKVDebug::GetMessageSeverity(sequence, &messageSeverity) > 0 &&
                messageSeverity == severity)
            {
                texts.emplace_back(text);
            }
        }
        return texts;
    }

private:
    uint32_t mOldMask = 0;
    int32_t mStart = 0;
};
