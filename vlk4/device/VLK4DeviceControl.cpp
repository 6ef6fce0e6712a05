/*
 * Builds and tears down the helper objects of one device. Initialize takes the transport, binds
 * the register cache, message object and interrupt link to it, then makes the feature lookup that
 * the interrupt vector is given, and ends with the three maps, which get only the name and
 * version. The getters return the plain pointers held here; the destructor deletes all of these
 * objects but the transport, so a caller must neither delete one nor use it after this object is
 * gone.
 */
#include "vlk4/device/VLK4DeviceControl.h"

#include "vlk4/device/VLK4AudioSourceMap.h"
#include "vlk4/device/VLK4AudioStreamMap.h"
#include "vlk4/device/VLK4BaseIO.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4InterruptLink.h"
#include "vlk4/device/VLK4InterruptVector.h"
#include "vlk4/device/VLK4LocalMessage.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/device/network/VLK4NetworkMessage.h"

VLK4DeviceControl::VLK4DeviceControl()
    : mpBaseIO(nullptr), mpRegisterCache(nullptr), mpDeviceFeatures(nullptr), mpMessage(nullptr),
      mpInterruptLink(nullptr), mpInterruptVector(nullptr), mpVideoSourceMap(nullptr),
      mpAudioSourceMap(nullptr), mpAudioStreamMap(nullptr)
{
}

VLK4DeviceControl::~VLK4DeviceControl()
{
    // Deleting null does nothing, so this also fits a context that was never initialised or that
    // stopped half-way.
    delete mpRegisterCache;
    delete mpDeviceFeatures;
    delete mpMessage;
    delete mpInterruptLink;
    delete mpVideoSourceMap;
    delete mpAudioSourceMap;
    delete mpAudioStreamMap;
    delete mpInterruptVector;
}

EKVStatus VLK4DeviceControl::Initialize(VLK4BaseIO* baseIO, std::string deviceName, unsigned int version)
{
    if (mpBaseIO != nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    if (baseIO == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // The stored transport doubles as the mark that Initialize has run, and it is set before the
    // first step that can fail.
    mpBaseIO = baseIO;

    EKVStatus status = EKV_STATUS_SUCCESS;
    // Null here unless a derived class has filled the protected pointer; an object put there is
    // kept and not initialised by this method. The same holds for the tests below.
    if (mpRegisterCache == nullptr)
    {
        mpRegisterCache = new VLK4RegisterCache;
        status = mpRegisterCache->Initialize(mpBaseIO);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    if (mpMessage == nullptr)
    {
        // The transport decides the class; both kinds are held and initialised through
        // VLK4BaseMessage.
        if (mpBaseIO->IsNetwork())
        {
            mpMessage = new VLK4NetworkMessage;
        }
        else
        {
            mpMessage = new VLK4LocalMessage;
        }
        status = mpMessage->Initialize(mpBaseIO);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    if (mpInterruptLink == nullptr)
    {
        mpInterruptLink = new VLK4InterruptLink;
        status = mpInterruptLink->Initialize(mpBaseIO);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    if (mpDeviceFeatures == nullptr)
    {
        // Empty until the product class loads the device's feature table into it.
        mpDeviceFeatures = new VLK4DeviceFeatures;
    }
    if (mpInterruptVector == nullptr)
    {
        mpInterruptVector = new VLK4InterruptVector;
        // The vector gets the lookup by pointer, so the lookup has to be made first.
        status = mpInterruptVector->Initialize(mpDeviceFeatures, deviceName, version);
        // A status above 0 is enough here, while the other steps accept EKV_STATUS_SUCCESS alone:
        // a 1 passes this test but would end Initialize at the others.
        if (status < 1)
        {
            return status;
        }
    }
    if (mpVideoSourceMap == nullptr)
    {
        mpVideoSourceMap = new VLK4VideoSourceMap;
        status = mpVideoSourceMap->Initialize(deviceName, version);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    if (mpAudioSourceMap == nullptr)
    {
        mpAudioSourceMap = new VLK4AudioSourceMap;
        status = mpAudioSourceMap->Initialize(deviceName, version);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    if (mpAudioStreamMap == nullptr)
    {
        mpAudioStreamMap = new VLK4AudioStreamMap;
        status = mpAudioStreamMap->Initialize(deviceName, version);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

VLK4BaseMessage* VLK4DeviceControl::GetMessageControl()
{
    return mpMessage;
}

VLK4RegisterCache* VLK4DeviceControl::GetRegisterCache()
{
    return mpRegisterCache;
}

VLK4InterruptLink* VLK4DeviceControl::GetInterruptLink()
{
    return mpInterruptLink;
}

VLK4DeviceFeatures* VLK4DeviceControl::GetDeviceFeatures()
{
    return mpDeviceFeatures;
}

VLK4VideoSourceMap* VLK4DeviceControl::GetVideoSourceMap()
{
    return mpVideoSourceMap;
}

VLK4AudioSourceMap* VLK4DeviceControl::GetAudioSourceMap()
{
    return mpAudioSourceMap;
}

VLK4AudioStreamMap* VLK4DeviceControl::GetAudioStreamMap()
{
    return mpAudioStreamMap;
}

VLK4InterruptVector* VLK4DeviceControl::GetInterruptVector()
{
    return mpInterruptVector;
}

VLK4BaseIO* VLK4DeviceControl::GetBaseIO()
{
    return mpBaseIO;
}
