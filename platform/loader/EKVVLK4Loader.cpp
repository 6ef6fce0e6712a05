// Loads the driver into the kernel stand-in when the program starts, as the operating system loads a
// kernel extension for the devices it matches: the driver's bundle joins the catalogue, and the
// registry's start-up brings up the simulated devices of EKV_SIM_DEVICES, which the catalogue offers to
// the driver. Linked as an object into every program and test that talks to a device through the
// platform; nothing refers to it.

#include "ekvdriver/vlk4/driver/mac/device/VLK4MacDriverBundle.h"
#include "platform/iokit/IORegistry.h"
#include "platform/iokit/kernel/IOCatalogue.h"
#include "platform/sim/SimMachine.h"

namespace
{
class EKVVLK4Loader
{
public:
    EKVVLK4Loader()
    {
        IOCatalogue::addDrivers(&cVLK4MacDriverBundle);
        IORegistry::SetStartupHook(&SimMachine::StartProcessMachine);
    }
};

const EKVVLK4Loader sLoader;
} // namespace
