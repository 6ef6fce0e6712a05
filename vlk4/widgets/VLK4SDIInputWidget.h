#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/common/VLK4VideoStandard.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4HardwareRateCode.h"
#include "vlk4/widgets/VLK4RegisterField.h"
#include "vlk4/widgets/VLK4SDIIOEnums.h"
#include "vlk4/widgets/VLK4SDIInEnums.h"
#include "vlk4/widgets/VLK4SDIInputStatus.h"

#include <cstdint>
#include <span>

// One SDI receiver: whether it is locked, the arriving format from its status bits through a hardware
// format table, refined by the payload identifiers of links A and B, its error counters, reset and each
// status bit on its own. Later generations of the receiver derive from it.
class VLK4SDIInputWidget : public VLK4FeatureWidget
{
public:
    // One row of a hardware format table; a level of -1 matches any level.
    struct HardwareFormat
    {
        int32_t format;
        int32_t standard;
        int32_t transportMap;
        int32_t standardCode;
        int32_t rateCode;
        int32_t rxMode;
        int32_t levelB;
    };

    // Each ends with a row of format 0.
    static const HardwareFormat* const sHardwareFormatYUV;
    static const HardwareFormat* const sHardwareFormatRGB;

    VLK4SDIInputWidget();
    ~VLK4SDIInputWidget() override;

    // -12 when the device lists no SDI input of this instance.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    // Without a signal, or with one no table row knows, the status carries format 0 and
    // mInputLocked says which it was.
    virtual EKVStatus GetInputStatus(VLK4SDIInputStatus& status);
    virtual EKVStatus SetIgnoreVPID(bool ignoreVpid, bool rgbInput);
    virtual EKVStatus GetIgnoreVPID(bool& ignoreVpid, bool& rgbInput);
    // Either pointer may be null.
    virtual EKVStatus GetVideoConfiguration(VLK4VideoConfiguration* configuration,
                                            VLK4SDITransport* transport);
    virtual EKVStatus GetVideoFormat(VLK4VideoFormat& format);
    virtual EKVStatus InitClearErrors();
    virtual EKVStatus ClearErrors();
    virtual EKVStatus GetClearErrors(VLK4SDIInClearErrors& state);
    // Holds the receiver in reset.
    virtual EKVStatus Reset();
    virtual EKVStatus GetResetState(bool& reset);
    virtual EKVStatus GetFrameRate(VLK4VideoRate& rate);
    virtual EKVStatus GetVideoStandard(VLK4VideoStandard& standard);
    virtual EKVStatus GetVideoRxm(VLK4SDIInRxm& rxm);
    virtual EKVStatus GetFormatValid(VLK4SDIInRxValid& valid);
    virtual EKVStatus GetModeValid(VLK4SDIInRxModeValid& valid);
    virtual EKVStatus GetGtxPllLocked(VLK4SDIInPllLocked& locked);
    virtual EKVStatus GetDetectedMode(VLK4SDIIOMode& mode);
    virtual EKVStatus GetDetected3GLevel(VLK4SDIIO3GLevel& level);
    virtual EKVStatus GetVpidAValid(VLK4SDIInRxVPIDValid& valid);
    virtual EKVStatus GetVpidBValid(VLK4SDIInRxVPIDValid& valid);
    virtual EKVStatus GetCRCErrorState(VLK4SDIInRxCRCError& error);
    virtual EKVStatus GetDetectedBadField(VLK4SDIInFieldIntegrity& integrity);
    // -2 when the link's identifier is not marked valid.
    virtual EKVStatus GetVpidA(unsigned& vpid);
    virtual EKVStatus GetVpidB(unsigned& vpid);

protected:
    static constexpr VLK4RegisterField cAbsent = {0, 0, 0};

    // Where each field of the receiver lies; a field of width 0 is one this receiver does not have, and an
    // operation on it answers -12 without touching the device.
    struct Layout
    {
        VLK4RegisterField clrErrors;
        VLK4RegisterField rxReset;
        VLK4RegisterField frameRate;
        VLK4RegisterField vidStd;
        VLK4RegisterField rxm;
        VLK4RegisterField rxLocked;
        VLK4RegisterField modeLocked;
        VLK4RegisterField gtxPllLocked;
        VLK4RegisterField rxMode;
        VLK4RegisterField levelB;
        VLK4RegisterField vpidAValid;
        VLK4RegisterField vpidBValid;
        VLK4RegisterField crcError;
        VLK4RegisterField badField;
        VLK4RegisterField vpidA;
        VLK4RegisterField vpidB;
        // The raster, crop and blanking registers of the second generation on.
        VLK4RegisterField hPhase;
        VLK4RegisterField vPhase;
        VLK4RegisterField hCadence;
        VLK4RegisterField totalWidth;
        VLK4RegisterField activeWidth;
        VLK4RegisterField totalHeight;
        VLK4RegisterField field2BlankStart;
        VLK4RegisterField field2BlankEnd;
        VLK4RegisterField field1BlankEnd;
        VLK4RegisterField fidLow;
        VLK4RegisterField fidHigh;
        unsigned cropControlWord;
        unsigned vBlankSizeWord;
        // The rate codes past 8 that the frame-rate field takes.
        std::span<const VLK4HardwareRateCode::Extra> rateExtras;
    };

    static const Layout cFirstLayout;

    // A field of the block; -12 for one the receiver lacks, else the access's status. The value is
    // written only after a successful read.
    EKVStatus ReadField(const VLK4RegisterField& field, unsigned& value);
    EKVStatus WriteField(const VLK4RegisterField& field, unsigned value);
    EKVStatus ReadWord(unsigned word, unsigned& value);
    EKVStatus WriteWord(unsigned word, unsigned value);
    EKVStatus ReadVirtualWord(unsigned word, unsigned& value);
    EKVStatus WriteVirtualWord(unsigned word, unsigned value);
    // The rule of the single-bit getters: 2 for a set bit, 1 for a clear one, 0 when the read failed.
    template <class Result> EKVStatus ReadBit(const VLK4RegisterField& field, Result& result)
    {
        unsigned value = 0;
        const EKVStatus status = ReadField(field, value);
        result = static_cast<Result>(status == EKV_STATUS_SUCCESS ? (value != 0 ? 2 : 1) : 0);
        return status;
    }

    // The colour, sampling and aspect a transport map and clock imply.
    static void ApplyColour(VLK4VideoConfiguration& configuration, VLK4PixelRate pixelRate,
                            VLK4TransportMap map, VLK4VideoColorRange rgbRange);
    // Reads both identifiers (0 when not valid or not readable): a failed validity read is returned.
    EKVStatus ReadPayloadIDs(unsigned& vpidA, unsigned& vpidB);

    const Layout* mpLayout;
    uint32_t mRegisterBase;
    uint32_t mVirtualRegisterBase;
    uint32_t mField1BlankLineStart;
    uint32_t mVideoHeight;
    bool mIgnoreVpid;
    bool mRGBInput;
};
