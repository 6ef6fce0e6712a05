#pragma once

// A product device whose feature lookup the test shapes: its table load can be made to fail, and one
// feature can be hidden as if the table did not name it. The device's transport and control context are
// made here, as VLK4Device::Initialize would make them, so that Initialize finds them and keeps them.

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/DeviceInformationType.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/mac/VLK4LocalIO.h"

class VLK4ShapedFeatures : public VLK4DeviceFeatures
{
public:
    EKVStatus AddTable(_VLK4FeatureTable table, uint32_t revision) override
    {
        return loadResult != EKV_STATUS_SUCCESS ? loadResult : VLK4DeviceFeatures::AddTable(table, revision);
    }

    bool QueryExist(_VLK4Feature feature) const override
    {
        return feature != hidden && VLK4DeviceFeatures::QueryExist(feature);
    }

    uint32_t QueryNumValues(_VLK4Feature feature) const override
    {
        return feature == hidden ? 0 : VLK4DeviceFeatures::QueryNumValues(feature);
    }

    int64_t QueryInteger(_VLK4Feature feature, uint32_t index) const override
    {
        return feature == hidden ? 0 : VLK4DeviceFeatures::QueryInteger(feature, index);
    }

    EKVStatus loadResult = EKV_STATUS_SUCCESS;
    _VLK4Feature hidden = static_cast<_VLK4Feature>(0);
};

template <class Product> class VLK4ShapedProduct : public Product
{
public:
    explicit VLK4ShapedProduct(const DeviceInformationType& info)
    {
        this->mpBaseIO = new VLK4LocalIO;
        this->mpBaseIO->Initialize(info);
        mpFeatures = new VLK4ShapedFeatures;
        this->mpDeviceControl = new Control(mpFeatures);
        this->mpDeviceControl->Initialize(this->mpBaseIO, info.name, info.deviceVersion);
    }

    VLK4ShapedFeatures& Features() { return *mpFeatures; }

private:
    // A control context that takes the shaped lookup in place of making its own.
    class Control : public VLK4DeviceControl
    {
    public:
        explicit Control(VLK4DeviceFeatures* features) { mpDeviceFeatures = features; }
    };

    // Owned by the control context.
    VLK4ShapedFeatures* mpFeatures;
};
