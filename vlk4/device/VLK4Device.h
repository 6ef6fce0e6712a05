#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/DeviceInformationType.h"
#include "vlk4/device/VLK4DeviceMessage.h"
#include "vlk4/device/VLK4DeviceType.h"
#include "vlk4/device/VLK4WidgetType.h"
#include "vlk4/device/WidgetInstancesType.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>

class VLK4BaseIO;
class VLK4BufferMemoryMgr;
class VLK4DeviceControl;
class VLK4DeviceFeatures;
class VLK4Widget;
struct VLK4DeviceProduct;

// The base of every product device class. A device builds its transport and its control context from
// the identity of a found device, keeps every hardware block by type and instance, opens and closes the
// transport and the blocks together, and answers identity queries. It owns its transport, its control
// context, its blocks and its board memory allocator, and closes before it deletes them.
//
// A product class overrides Initialize() to load its feature table and create its blocks; every device
// has the raw register block (type 20) and an interrupt block (type 24) before that runs.
class VLK4Device
{
public:
    VLK4Device();
    virtual ~VLK4Device();

    VLK4Device(const VLK4Device&) = delete;
    VLK4Device& operator=(const VLK4Device&) = delete;

    // Opens the transport and checks the hardware, then opens every block, type by type and instance by
    // instance in ascending order. A block that fails to open is logged, ends the opening of the other
    // instances of its type and does not stop the device: the result is that of the last Open called.
    // -16 without a transport.
    virtual EKVStatus Open();
    // Closes every block (results not used), then the transport, whose result is returned. -16 without
    // a transport.
    virtual EKVStatus Close();
    // False without a transport.
    virtual bool IsOpen();
    virtual _VLK4DeviceType GetType();
    // 0 in the base; products answer with their board id.
    virtual uint32_t GetBoardID();
    // A text that products keep about their state; empty in the base.
    virtual std::string GetStatus();
    virtual std::string GetName();
    virtual std::string GetDescription();
    virtual unsigned int GetDeviceVersion();
    virtual EKVStatus GetDriverVersion(DriverVersionType& version);
    virtual std::string GetDriverBuildDate();
    virtual std::string GetDriverBuildTime();
    // Asks the driver; 0 when it cannot be asked or does not answer.
    virtual _VLK4HardwareState GetDriverHardwareState();
    // Checked by Open once the transport is open; 2 in the base.
    virtual EKVStatus GetHardwareStatus();
    virtual VLK4DeviceControl* GetDeviceControl();
    virtual VLK4DeviceFeatures* GetDeviceFeatures();
    // The board memory allocator; null unless the product made one.
    virtual VLK4BufferMemoryMgr* GetMemoryMapper();
    virtual bool IsDriverBuildDebug();
    // The device's own hardware set-up, then every block's, then the device is marked initialised. The
    // first failure is logged and returned.
    virtual EKVStatus InitializeHardware();
    // Names and places the block of that type and instance, when there is one; always 2.
    virtual EKVStatus AddWidget(const char* name, const char* description, VLK4WidgetType type,
                                unsigned long instance, unsigned long registerOffset);
    virtual EKVStatus SetHardwareInitialized(bool initialized);
    virtual EKVStatus IsHardwareInitialized(bool& initialized);
    virtual EKVStatus InitializeDeviceHardware();
    // The product's hook that loads the feature table and creates the blocks; -2 in the base.
    virtual EKVStatus Initialize();

    // Builds the transport (network when info's port is not 0, else local; not opened here), the control
    // context with the device's name and version, and the register and interrupt blocks, then runs the
    // product's Initialize() and returns its result.
    EKVStatus Initialize(const DeviceInformationType& info);
    // Initialises the block with the control context and files it under (type, instance), replacing and
    // deleting an earlier block there. The device takes the block in every case: one that fails to
    // initialise is deleted and its failure returned. -16 for a null block.
    EKVStatus MapWidget(VLK4Widget* block, VLK4WidgetType type, unsigned long instance);
    // The block, or null. Further instances of the register block (20) and the interrupt block (24)
    // are made on first asking; no other block is ever made here.
    VLK4Widget* GetWidget(VLK4WidgetType type, unsigned long instance);
    // Appends one entry per block type, then sorts the whole list by name. 2 when the list is not empty
    // afterwards, else -2.
    EKVStatus GetWidgets(std::list<WidgetInstancesType>& widgets);

protected:
    // A product's Initialize(): loads the feature table of the device's type, builds the product's blocks in
    // order and, when the product has board memory, its allocator. -2, reported, for a type the product does
    // not serve; else the first failing step's status, or the last step's.
    EKVStatus InitializeProduct(const VLK4DeviceProduct& product);
    // Names, describes and places every block of the product's tables that the device has, through
    // AddWidget; a device type the product does not serve has none of them. Always 2.
    EKVStatus IndexProduct(const VLK4DeviceProduct& product);

    typedef std::map<unsigned long, VLK4Widget*> InstanceMap;
    typedef std::map<VLK4WidgetType, InstanceMap> WidgetMap;

    VLK4BaseIO* mpBaseIO;
    DeviceInformationType mDeviceInfo;
    VLK4DeviceControl* mpDeviceControl;
    // Owned by the control context.
    VLK4DeviceFeatures* mpDeviceFeatures;
    WidgetMap mWidgets;
    VLK4BufferMemoryMgr* mpMemoryMapper;
    std::string mStatus;

private:
    // Makes a register or interrupt block with its name and description and files it at
    // (type, instance); the filed block, or null for any other type or when filing fails.
    EKVStatus CreateAccessWidget(VLK4WidgetType type, unsigned long instance, VLK4Widget*& block);
};
