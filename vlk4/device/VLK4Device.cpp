/*
 * Takes a device from its identity record to an opened set of hardware blocks. Initialize(info)
 * has to run first: it makes the transport, the control context on top of it, the register and
 * interrupt blocks, and then calls the product's own Initialize(), for which InitializeProduct
 * does the table-driven work. MapWidget files the blocks in a map and takes ownership of them, and
 * Open, Close and InitializeHardware walk that map in ascending order of type and instance. Where
 * a status is tested as below 1 or not above 0, any positive value passes; a few steps accept
 * nothing but EKV_STATUS_SUCCESS.
 */
#include "vlk4/device/VLK4Device.h"

#include "ekvstuff/system/EKVDebug.h"
#include "vlk4/common/VLK4BufferMemoryMgr.h"
#include "vlk4/device/VLK4BaseMessage.h"
#include "vlk4/device/VLK4DeviceBlockBuilder.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4DeviceProduct.h"
#include "vlk4/device/mac/VLK4LocalIO.h"
#include "vlk4/device/network/VLK4NetworkIO.h"
#include "vlk4/widgets/VLK4InterruptIO.h"
#include "vlk4/widgets/VLK4RegisterIO.h"
#include "vlk4/widgets/VLK4Widget.h"

#include <array>
#include <cstdio>

namespace
{
constexpr int32_t cReportGroup = 6;
constexpr int32_t cSeverityError = 3;
// The hardware-state message asks rather than sets.
constexpr unsigned long long cHardwareStateQuery = 0x4;
} // namespace

VLK4Device::VLK4Device()
    : mpBaseIO(nullptr), mpDeviceControl(nullptr), mpDeviceFeatures(nullptr), mpMemoryMapper(nullptr)
{
}

VLK4Device::~VLK4Device()
{
    // During this destructor a virtual call reaches the base version, so VLK4Device::Close runs
    // even when a product overrides Close. It has to come before the deletes because it calls into
    // the blocks and the transport.
    Close();
    for (auto& type : mWidgets)
    {
        for (auto& instance : type.second)
        {
            delete instance.second;
        }
    }
    mWidgets.clear();
    // The order is the reverse of construction: blocks were initialised with the control context
    // and the context with the transport, so each goes before the object it was given.
    // mpDeviceFeatures is not deleted because the control context owns it.
    delete mpDeviceControl;
    delete mpBaseIO;
    delete mpMemoryMapper;
}

EKVStatus VLK4Device::Initialize(const DeviceInformationType& info)
{
    EKVStatus status = EKV_STATUS_SUCCESS;
    // A transport or control context left by an earlier call is kept, so a repeated call does not
    // replace either.
    if (mpBaseIO == nullptr)
    {
        VLK4BaseIO* transport = nullptr;
        if (info.port != 0)
        {
            transport = new VLK4NetworkIO;
        }
        else
        {
            transport = new VLK4LocalIO;
        }
        status = transport->Initialize(info);
        if (status < 1)
        {
            // mpBaseIO is still null here, so Open and Close go on returning -16 and a later
            // Initialize starts again with a new transport.
            delete transport;
            return status;
        }
        mpBaseIO = transport;
    }
    if (mpDeviceControl == nullptr)
    {
        mpDeviceControl = new VLK4DeviceControl;
        status = mpDeviceControl->Initialize(mpBaseIO, info.name, info.deviceVersion);
        if (status != EKV_STATUS_SUCCESS)
        {
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                             "VLK4Device::%s: Could not initialize Device Control %08x", "Initialize",
                             status);
            return status;
        }
    }
    // A borrowed pointer. InitializeProduct uses it without a null check, which is why a null ends
    // the set-up here.
    mpDeviceFeatures = mpDeviceControl->GetDeviceFeatures();
    if (mpDeviceFeatures == nullptr)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4Device::%s: Could not retrieve the Device Features", "Initialize");
        return EKV_STATUS_FAILED;
    }
    // Has to be stored before the product's Initialize() runs: InitializeProduct picks the variant
    // by GetType(), which reads mDeviceInfo.
    mDeviceInfo = info;

    VLK4Widget* block = nullptr;
    // On a repeated call MapWidget deletes the blocks filed here before, so pointers taken earlier
    // from GetWidget for instance 0 no longer hold.
    status = CreateAccessWidget(VLK4_WidgetType_RegisterIO, 0, block);
    if (status <= 0)
    {
        return status;
    }
    status = CreateAccessWidget(VLK4_WidgetType_InterruptIO, 0, block);
    if (status <= 0)
    {
        return status;
    }
    // The call without arguments is virtual and reaches the product's version; a class that does
    // not override it ends here with -2.
    return Initialize();
}

EKVStatus VLK4Device::CreateAccessWidget(VLK4WidgetType type, unsigned long instance, VLK4Widget*& block)
{
    // Cleared first so that every failure leaves null. GetWidget relies on this, as it does not
    // look at the status.
    block = nullptr;
    VLK4Widget* created = nullptr;
    if (type == VLK4_WidgetType_RegisterIO)
    {
        created = new VLK4RegisterIO;
        created->SetName("Reg IO");
        created->SetDescription("Register I/O widget");
    }
    else if (type == VLK4_WidgetType_InterruptIO)
    {
        created = new VLK4InterruptIO;
        created->SetName("Int IO");
        created->SetDescription("Interrupt I/O widget");
    }
    else
    {
        return EKV_STATUS_FAILED;
    }
    const EKVStatus status = MapWidget(created, type, instance);
    // On failure MapWidget has already deleted the block, so the pointer must not be handed out.
    if (status > 0)
    {
        block = created;
    }
    return status;
}

EKVStatus VLK4Device::MapWidget(VLK4Widget* block, VLK4WidgetType type, unsigned long instance)
{
    if (block == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    // The block is initialised before the map is touched. A failure therefore leaves an earlier
    // block at that place as it was, and adds no null entry for the loops in Open and Close, which
    // use each pointer unchecked.
    const EKVStatus status = block->Initialize(mpDeviceControl, instance);
    if (status < 1)
    {
        delete block;
        return status;
    }
    block->SetType(type);
    // The lookup adds a null entry when there is none, and deleting null does nothing. Since slot
    // refers to the pointer inside the map, assigning to it files the block. The comparison keeps
    // a block that is mapped again at its own place from being deleted.
    VLK4Widget*& slot = mWidgets[type][instance];
    if (slot != block)
    {
        delete slot;
        slot = block;
    }
    return EKV_STATUS_SUCCESS;
}

VLK4Widget* VLK4Device::GetWidget(VLK4WidgetType type, unsigned long instance)
{
    // Uses find because operator[] would insert an empty entry just for asking.
    auto kind = mWidgets.find(type);
    if (kind == mWidgets.end())
    {
        return nullptr;
    }
    auto found = kind->second.find(instance);
    if (found != kind->second.end())
    {
        return found->second;
    }
    VLK4Widget* block = nullptr;
    if (type == VLK4_WidgetType_RegisterIO || type == VLK4_WidgetType_InterruptIO)
    {
        CreateAccessWidget(type, instance, block);
    }
    return block;
}

EKVStatus VLK4Device::GetWidgets(std::list<WidgetInstancesType>& widgets)
{
    for (const auto& kind : mWidgets)
    {
        // The lowest instance gives the name for the whole type: instances 0, 1 and 2 make one
        // entry with a count of 3 and the name of instance 0.
        if (kind.second.empty() || kind.second.begin()->second == nullptr)
        {
            continue;
        }
        WidgetInstancesType entry;
        entry.type = kind.first;
        entry.instances = static_cast<uint16_t>(kind.second.size());
        entry.name = kind.second.begin()->second->GetWidgetName();
        widgets.push_back(entry);
    }
    // Entries the caller already had in the list are sorted along with the new ones and count
    // towards the result, so a list passed in with one entry gives success even if the device has
    // no blocks.
    widgets.sort([](const WidgetInstancesType& left, const WidgetInstancesType& right)
                 { return left.name < right.name; });
    return widgets.empty() ? EKV_STATUS_FAILED : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Device::AddWidget(const char* name, const char* description, VLK4WidgetType type,
                                unsigned long instance, unsigned long registerOffset)
{
    // The lookup can create: naming a register or interrupt instance that is not there yet makes
    // it. For other types a missing block is passed over.
    VLK4Widget* block = GetWidget(type, instance);
    if (block != nullptr)
    {
        block->SetRegisterOffset(registerOffset);
        block->SetName(name);
        block->SetDescription(description);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Device::Open()
{
    if (mpBaseIO == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    EKVStatus status = mpBaseIO->Open();
    if (status <= 0)
    {
        return status;
    }
    // Comes after the transport is open so that a product's check can reach the hardware, and
    // before the blocks so that a failure opens none of them.
    status = GetHardwareStatus();
    if (status <= 0)
    {
        return status;
    }
    for (auto& kind : mWidgets)
    {
        for (auto& instance : kind.second)
        {
            // Each block overwrites the status. If the register block (20) fails with -2 and the
            // interrupt block (24) then opens last with 2, the device returns 2 and only the log
            // shows the failure.
            status = instance.second->Open();
            if (status <= 0)
            {
                // The device opens without the block; the other instances of its type are not tried.
                EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                                 "VLK4Device::%s: Could not open %s (type %u instance %lu) %08x", "Open",
                                 instance.second->GetWidgetName().c_str(), static_cast<unsigned>(kind.first),
                                 instance.first, status);
                break;
            }
        }
    }
    return status;
}

EKVStatus VLK4Device::Close()
{
    if (mpBaseIO == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    for (auto& kind : mWidgets)
    {
        for (auto& instance : kind.second)
        {
            // No record is kept of which blocks opened, so this also reaches blocks whose Open
            // failed or was not tried. The transport closes last, after the blocks that were set
            // up on top of it.
            instance.second->Close();
        }
    }
    return mpBaseIO->Close();
}

bool VLK4Device::IsOpen()
{
    return mpBaseIO != nullptr && mpBaseIO->IsOpen();
}

_VLK4DeviceType VLK4Device::GetType()
{
    return static_cast<_VLK4DeviceType>(mDeviceInfo.deviceType);
}

uint32_t VLK4Device::GetBoardID()
{
    return 0;
}

std::string VLK4Device::GetStatus()
{
    return mStatus;
}

std::string VLK4Device::GetName()
{
    return mDeviceInfo.name;
}

std::string VLK4Device::GetDescription()
{
    return mDeviceInfo.description;
}

unsigned int VLK4Device::GetDeviceVersion()
{
    return mDeviceInfo.deviceVersion;
}

EKVStatus VLK4Device::GetDriverVersion(DriverVersionType& version)
{
    version = mDeviceInfo.driverVersion;
    return EKV_STATUS_SUCCESS;
}

std::string VLK4Device::GetDriverBuildDate()
{
    return mDeviceInfo.driverBuildDate;
}

std::string VLK4Device::GetDriverBuildTime()
{
    return mDeviceInfo.driverBuildTime;
}

_VLK4HardwareState VLK4Device::GetDriverHardwareState()
{
    const _VLK4HardwareState none = static_cast<_VLK4HardwareState>(0);
    VLK4BaseMessage* message = mpDeviceControl != nullptr ? mpDeviceControl->GetMessageControl() : nullptr;
    if (message == nullptr)
    {
        return none;
    }
    _VLK4HardwareState first = none;
    _VLK4HardwareState second = none;
    // The call fills two states, of which only the first is returned. A failed call gives 0
    // whatever it may have written.
    if (message->HardwareState(first, second, cHardwareStateQuery) <= 0)
    {
        return none;
    }
    return first;
}

EKVStatus VLK4Device::GetHardwareStatus()
{
    return EKV_STATUS_SUCCESS;
}

VLK4DeviceControl* VLK4Device::GetDeviceControl()
{
    return mpDeviceControl;
}

VLK4DeviceFeatures* VLK4Device::GetDeviceFeatures()
{
    // Null until Initialize has made the control context, so callers have to test the result.
    return mpDeviceControl != nullptr ? mpDeviceControl->GetDeviceFeatures() : nullptr;
}

VLK4BufferMemoryMgr* VLK4Device::GetMemoryMapper()
{
    return mpMemoryMapper;
}

bool VLK4Device::IsDriverBuildDebug()
{
    return mDeviceInfo.debugBuild;
}

EKVStatus VLK4Device::InitializeHardware()
{
    // The device's own set-up comes before that of its blocks; a failure here leaves every block
    // untouched.
    EKVStatus status = InitializeDeviceHardware();
    if (status <= 0)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4Device::%s: HW Init failed - %s", "InitializeHardware", mStatus.c_str());
        return status;
    }
    for (auto& kind : mWidgets)
    {
        for (auto& instance : kind.second)
        {
            status = instance.second->InitializeHardware();
            // Stricter than Open: any status other than EKV_STATUS_SUCCESS, even a positive one,
            // stops the walk, and later blocks are not initialised.
            if (status != EKV_STATUS_SUCCESS)
            {
                EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                                 "VLK4Device::%s: HW Init failed for %s", "InitializeHardware",
                                 instance.second->GetWidgetName().c_str());
                return status;
            }
        }
    }
    SetHardwareInitialized(true);
    return EKV_STATUS_SUCCESS;
}

// The base drops the argument and keeps no flag, so IsHardwareInitialized answers false even after
// InitializeHardware has succeeded. Both are virtual.
EKVStatus VLK4Device::SetHardwareInitialized(bool)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Device::IsHardwareInitialized(bool& initialized)
{
    initialized = false;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Device::InitializeDeviceHardware()
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Device::Initialize()
{
    return EKV_STATUS_FAILED;
}

namespace
{
// The variant of the product that serves the device type; null for none.
const VLK4DeviceProduct::Variant* VariantOf(const VLK4DeviceProduct& product, _VLK4DeviceType type)
{
    // The first match wins if a type is listed twice. The result points into the product's own
    // table and lives as long as that does.
    for (size_t i = 0; i < product.variantCount; ++i)
    {
        if (product.variants[i].type == type)
        {
            return &product.variants[i];
        }
    }
    return nullptr;
}

// The variant's block tables in the order they are built.
std::array<VLK4DeviceProduct::Blocks, 3> StepsOf(const VLK4DeviceProduct& product,
                                                 const VLK4DeviceProduct::Variant& variant)
{
    // Exactly one of the two middle tables is chosen: with processorSide set the order is blocks,
    // processorBlocks, tailBlocks.
    return {product.blocks, variant.processorSide ? product.processorBlocks : product.hostBlocks,
            product.tailBlocks};
}
} // namespace

EKVStatus VLK4Device::InitializeProduct(const VLK4DeviceProduct& product)
{
    const VLK4DeviceProduct::Variant* variant = VariantOf(product, GetType());
    if (variant == nullptr)
    {
        std::fprintf(stderr, "%s: device type not found?\n", "Initialize");
        return EKV_STATUS_FAILED;
    }
    if (variant->table != VLK4DeviceProduct::cNoTable)
    {
        // Loaded before any block is built because the builder reads register offsets and instance
        // counts from the features. A failed load ends the set-up only when the product has
        // tableRequired set.
        const EKVStatus loaded = mpDeviceFeatures->AddTable(variant->table, 0);
        if (product.tableRequired && loaded != EKV_STATUS_SUCCESS)
        {
            return loaded;
        }
    }

    EKVStatus status = EKV_STATUS_SUCCESS;
    for (const VLK4DeviceProduct::Blocks& step : StepsOf(product, *variant))
    {
        if (step.count == 0)
        {
            continue;
        }
        status = VLK4DeviceBlockBuilder::Build(*this, step.rows, step.count);
        // On failure the blocks built so far stay filed in the device, which deletes them in its
        // destructor.
        if (status < 1)
        {
            return status;
        }
    }
    // Waits until all steps are built, since AddWidget has effect only on blocks it can find or
    // make.
    if (product.indexed)
    {
        IndexProduct(product);
    }
    if (!product.boardMemory)
    {
        return status;
    }
    // The board memory is handed out by the allocator; a table without a size fails its initialisation.
    const int64_t memory = mpDeviceFeatures->QueryInteger(VLK4_Feature_FrameBufferMemorySize, 0);
    VLK4BufferMemoryMgr* mapper = new VLK4BufferMemoryMgr;
    // The new allocator is stored before it is initialised, so the device owns it, and deletes it
    // later, even if initialize fails.
    delete mpMemoryMapper;
    mpMemoryMapper = mapper;
    return mapper->initialize(static_cast<unsigned>(memory));
}

EKVStatus VLK4Device::IndexProduct(const VLK4DeviceProduct& product)
{
    const VLK4DeviceProduct::Variant* variant = VariantOf(product, GetType());
    if (variant == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    // Walks the same tables in the same order as InitializeProduct; an empty one needs no test
    // because Index then loops zero times.
    for (const VLK4DeviceProduct::Blocks& step : StepsOf(product, *variant))
    {
        VLK4DeviceBlockBuilder::Index(*this, step.rows, step.count);
    }
    return EKV_STATUS_SUCCESS;
}
