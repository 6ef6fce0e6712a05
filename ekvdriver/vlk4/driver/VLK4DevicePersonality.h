#pragma once

// The one path every device personality takes: its module is allocated for its own device type alone, its
// handlers are connected in front of the chain, and each message is forwarded down the chain before the
// personality's own step acts on it. A personality is a table of steps over a module that begins with
// VLK4DeviceModule.

#include "ekvdriver/vlk4/driver/VLK4DeviceSupport.h"

#include <cstddef>
#include <cstdint>

struct VLK4DevicePersonality;

// The registers of a block of virtual registers that a board's blocks keep their state in.
inline constexpr uint32_t cVLK4DeviceVirtualRegisters = 0x10000;

// Where each connected handler keeps the handler it was connected in front of.
enum VLK4DeviceHandler : uint32_t
{
    VLK4DeviceHandler_RootState,
    VLK4DeviceHandler_HardwareState,
    VLK4DeviceHandler_RegisterMap,
    VLK4DeviceHandler_Interrupt,
    VLK4DeviceHandler_Count,
};

// What every personality's module begins with; the personality's own fields follow it.
struct VLK4DeviceModule
{
    const VLK4DevicePersonality* personality;
    VLK4Root* root;
    VLK4Dispatch* dispatch;
    VLK4Register* registerObject;
    VLK4DeviceFeatures* features;
    _VLK4DispatchHandler previous[VLK4DeviceHandler_Count];
    // The register windows that VLK4DeviceMapTableWindows maps.
    VLK4DeviceWindows windows;
    // The interrupt registers, the interrupt source masks and the device's time counter, where the
    // personality has them.
    uint32_t interruptEnable;
    uint32_t interruptStatus;
    uint32_t dmaCommon;
    VLK4DeviceSources sources;
    VLK4DeviceTime time;
};

// A state step sees a state message of its type and size once the rest of the chain succeeded, and gives
// the status the message carries back.
typedef EKVStatus (*VLK4DeviceStateStep)(VLK4DeviceModule* module, const _VLK4StateMessage* change,
                                         bool before, bool after);
typedef EKVStatus (*VLK4DeviceRegisterMapStep)(VLK4DeviceModule* module, const _VLK4RegisterMapMessage* map);

// A personality. The root-state and hardware-state handlers are always connected (a missing step: the
// message succeeds), the register-map and interrupt handlers only when the personality has the step. The
// root's closing frees the module after the step.
struct VLK4DevicePersonality
{
    uint32_t deviceType;
    size_t moduleSize;
    // The feature table VLK4DeviceLoadTable loads.
    uint32_t featureTable;
    // What VLK4DeviceEnableInterrupts sets in the interrupt-enable register.
    uint32_t interruptEnableBits;
    VLK4DeviceStateStep rootState;
    VLK4DeviceStateStep hardwareState;
    VLK4DeviceRegisterMapStep registerMap;
    const VLK4DeviceInterruptSteps* interrupt;
    // For VLK4DeviceMapTableWindows: each window's register whose all-ones reading says the board left the
    // bus, when the windows are tested.
    uint32_t windowTestRegister[2];
    bool windowsTested;
};

// The register-map step of a device whose two windows, the DMA block's and the video block's, start at the
// registers its feature table names: maps the window the message names, once.
EKVStatus VLK4DeviceMapTableWindows(VLK4DeviceModule* module, const _VLK4RegisterMapMessage* map);

// A feature of the loaded tables (0 when they do not name it).
int64_t VLK4DeviceFeature(VLK4DeviceModule* module, uint32_t feature, uint32_t index = 0);
// Loads the personality's feature table, in the revision given, in place of what was loaded.
void VLK4DeviceLoadTable(VLK4DeviceModule* module, int32_t revision);
// Interrupt steps over the module's interrupt registers: the enable step sets the personality's enable bits.
EKVStatus VLK4DeviceEnableInterrupts(void* module);
EKVStatus VLK4DeviceDisableInterrupts(void* module);

// Sets up the device's time counter from the loaded tables and registers it and the system time with the
// root.
void VLK4DeviceRegisterTimes(VLK4DeviceModule* module);

// Reads the interrupt status and writes it back to acknowledge it, unless it reads all ones (the board left
// the bus) or, when zeroIsForeign, 0 (the interrupt is not the device's): *status tells the caller which. The
// failing register access's status, else success.
EKVStatus VLK4DeviceAcknowledgeInterrupt(VLK4DeviceModule* module, bool zeroIsForeign, uint32_t* status);

// The end of a primary interrupt step: when readDma, adds the sources of the DMA engines that the DMA common
// register names (only while it marks them pending, when pendingOnly), then hands the mask to the message and
// to the root's interrupt times. The failing register access's status, else success.
EKVStatus VLK4DeviceFinishInterrupt(VLK4DeviceModule* module, _VLK4InterruptMessage* message, uint64_t mask,
                                    bool readDma, bool pendingOnly);

// Maps count registers of memory at the register the feature names; failed when the tables do not name it.
EKVStatus VLK4DeviceAddMemory(VLK4DeviceModule* module, uint32_t* block, uint32_t count, uint32_t feature);

// Maps each block of virtual registers at the register its feature names, once: *added tells whether they
// are. The first failing map's status, else success.
EKVStatus VLK4DeviceAddVirtualBlocks(VLK4DeviceModule* module,
                                     uint32_t (*blocks)[cVLK4DeviceVirtualRegisters],
                                     const uint32_t* features, uint32_t count, uint8_t* added);

// Whether the message is the root's change to running, after it: the first revision of the personality's
// table is then loaded and the DMA engines' enumerator added.
bool VLK4DeviceRootRuns(VLK4DeviceModule* module, const _VLK4StateMessage* change, bool after);

// The interrupt registers from the loaded tables: the enable register is the video block's control widget
// that controlFeature names, the status register follows it, and the DMA common register is the DMA
// block's common widget.
void VLK4DeviceSetInterruptRegisters(VLK4DeviceModule* module, uint32_t controlFeature);

// The root-state step of a board whose tables must place its virtual registers: once the root runs,
// failed when they do not; success otherwise.
EKVStatus VLK4DeviceRootStateNeedsVirtualRegisters(VLK4DeviceModule* module, const _VLK4StateMessage* change,
                                                   bool before, bool after);

// Acknowledges the DMA common interrupt of a board that raises it beside its own.
EKVStatus VLK4DeviceAcknowledgeDmaCommon(VLK4DeviceModule* module);

// The start of the primary interrupt step of a board on a shared line that raises the DMA common interrupt
// beside its own: acknowledges both. *claimed is false when the status reads 0 (another device's
// interrupt, success); a status of all ones (the board left the bus) fails. The failing register access's
// status, else success.
EKVStatus VLK4DeviceClaimSharedInterrupt(VLK4DeviceModule* module, uint32_t* status, bool* claimed);

// Connects the personality when the root's device is its type: missing without a root, success and
// nothing connected for another device, failed when its module cannot be allocated.
EKVStatus VLK4DeviceInitializePersonality(VLK4Root* root, const VLK4DevicePersonality* personality);
