#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoChannel.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4RegisterField.h"
#include "vlk4/widgets/VLK4SDIIOEnums.h"
#include "vlk4/widgets/VLK4SDIOutEnums.h"

#include <cstdint>

// One SDI transmitter: from a configuration and transport it programs rate, standard, mode, 3G level and
// reference clock and the payload identifier it inserts, and works the configuration back out of its
// control word. It also selects the embedded audio, the video source of each link, limiting, RGB range and
// black level, force-to-black and squelch, and resets the transmitter. Later generations derive from it.
class VLK4SDIOutputWidget : public VLK4FeatureWidget
{
public:
    VLK4SDIOutputWidget();
    ~VLK4SDIOutputWidget() override;

    // -12 when the device lists no SDI output of this instance.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    // Without a transport, the configuration's own (automatic map, link 1). -2 for a transport that is
    // neither SD, HD nor 3G, -11 for a rate or standard past its enumeration; nothing is written then.
    virtual EKVStatus SetVideoConfiguration(VLK4VideoConfiguration* configuration,
                                            VLK4SDITransport* transport);
    virtual EKVStatus SetPayloadIDInsertionEnable(bool global, bool secondField, bool overwrite);
    virtual EKVStatus GetPayloadIDInsertionEnable(bool& global, bool& secondField, bool& overwrite);
    virtual EKVStatus SetPayloadMultichannelIDEnable(bool enable);
    virtual EKVStatus GetPayloadMultichannelIDEnable(bool& enable);
    // -6 without a configuration; the transport may be null. -2 when no format fits the control word.
    virtual EKVStatus GetVideoConfiguration(VLK4VideoConfiguration* configuration,
                                            VLK4SDITransport* transport);
    virtual EKVStatus SetVideoFormat(VLK4VideoFormat format);
    virtual EKVStatus GetVideoFormat(VLK4VideoFormat& format);
    virtual EKVStatus SetActiveVideoLimit(VLK4SDIOutLimit limit);
    virtual EKVStatus GetActiveVideoLimit(VLK4SDIOutLimit& limit);
    virtual EKVStatus SetForceToBlack(bool black);
    // True only when both links are forced to black.
    virtual EKVStatus GetForceToBlack(bool& black);
    virtual EKVStatus SetRGBRangeSelect(VLK4SDIOutRGBRangeSelect range);
    virtual EKVStatus GetRGBRangeSelect(VLK4SDIOutRGBRangeSelect& range);
    virtual EKVStatus SetRGBBlackLevelSelect(VLK4SDIOutRGBBlackLevelSelect level);
    virtual EKVStatus GetRGBBlackLevelSelect(VLK4SDIOutRGBBlackLevelSelect& level);
    virtual EKVStatus SetModeSelect(VLK4SDIIOMode mode);
    virtual EKVStatus GetModeSelect(VLK4SDIIOMode& mode);
    virtual EKVStatus SetRefClkSelect(VLK4SDIOutRefClkSelect select);
    virtual EKVStatus GetRefClkSelect(VLK4SDIOutRefClkSelect& select);
    virtual EKVStatus Set3GLevelSelect(VLK4SDIIO3GLevel level);
    virtual EKVStatus Get3GLevelSelect(VLK4SDIIO3GLevel& level);
    virtual EKVStatus SetAudioSourceLinkA(VLK4AudioProcessor processor);
    virtual EKVStatus GetAudioSourceLinkA(VLK4AudioProcessor& processor);
    virtual EKVStatus SetAudioSourceLinkB(VLK4AudioProcessor processor);
    virtual EKVStatus GetAudioSourceLinkB(VLK4AudioProcessor& processor);
    virtual EKVStatus SetAudioMuteLinkA(bool mute);
    virtual EKVStatus GetAudioMuteLinkA(bool& mute);
    virtual EKVStatus SetAudioMuteLinkB(bool mute);
    virtual EKVStatus GetAudioMuteLinkB(bool& mute);
    virtual EKVStatus SetAudioSuppressLinkA(bool suppress);
    virtual EKVStatus GetAudioSuppressLinkA(bool& suppress);
    virtual EKVStatus SetAudioSuppressLinkB(bool suppress);
    virtual EKVStatus GetAudioSuppressLinkB(bool& suppress);
    virtual EKVStatus SquelchLinkA(bool squelch);
    virtual EKVStatus SquelchLinkB(bool squelch);
    virtual EKVStatus Reset();
    virtual EKVStatus GetResetState(bool& reset);
    virtual EKVStatus SetForceToBlackLinkA(bool black);
    virtual EKVStatus GetForceToBlackLinkA(bool& black);
    virtual EKVStatus SetForceToBlackLinkB(bool black);
    virtual EKVStatus GetForceToBlackLinkB(bool& black);
    virtual EKVStatus SetPayloadIDField1Line(unsigned line);
    virtual EKVStatus GetPayloadIDField1Line(unsigned& line);
    virtual EKVStatus SetPayloadIDField2Line(unsigned line);
    virtual EKVStatus GetPayloadIDField2Line(unsigned& line);
    virtual EKVStatus SetPayloadIDBytes(uint8_t byte1, uint8_t byte2, uint8_t byte3, uint8_t byte4a,
                                        uint8_t byte4b);
    // Byte 4 is link A's for channel 1 and link B's for channel 2 (-13 for another channel); -4 for a byte
    // number other than 1 to 4.
    virtual EKVStatus SetPayloadIDByte(VLK4VideoChannel channel, uint8_t byte, uint8_t value);
    virtual EKVStatus GetPayloadIDByte(VLK4VideoChannel channel, uint8_t byte, uint8_t& value);
    virtual EKVStatus SetPayloadIDOverwrite(bool overwrite);
    virtual EKVStatus GetPayloadIDOverwrite(bool& overwrite);
    virtual EKVStatus SetPayloadIDField2Enable(bool enable);
    virtual EKVStatus GetPayloadIDField2Enable(bool& enable);
    virtual EKVStatus SetPayloadIDGlobalEnable(bool enable);
    virtual EKVStatus GetPayloadIDGlobalEnable(bool& enable);
    virtual EKVStatus GetPllStatus(VLK4SDIOutputPllStatus& status);
    // Through the device's video source map, on this block's bus.
    virtual EKVStatus SetVideoSourceLinkA(VLK4VideoSource source);
    virtual EKVStatus GetVideoSourceLinkA(VLK4VideoSource& source);
    virtual EKVStatus SetVideoSourceLinkB(VLK4VideoSource source);
    virtual EKVStatus GetVideoSourceLinkB(VLK4VideoSource& source);

protected:
    // Word 0 and its fields.
    static constexpr unsigned cControlWord = 0;
    static constexpr VLK4RegisterField cFrameRate = {0, 0, 4};
    static constexpr VLK4RegisterField cVidStd = {0, 8, 3};
    static constexpr VLK4RegisterField cLimit = {0, 16, 1};
    static constexpr VLK4RegisterField cRGBRange = {0, 17, 1};
    static constexpr VLK4RegisterField cRGBBlackLevel = {0, 18, 1};
    static constexpr VLK4RegisterField cOutputMode = {0, 19, 1};
    static constexpr VLK4RegisterField cTXMode = {0, 20, 2};
    static constexpr VLK4RegisterField cRefClk = {0, 24, 1};
    static constexpr VLK4RegisterField c3GLevel = {0, 25, 1};
    static constexpr VLK4RegisterField cTXReset = {0, 26, 1};
    static constexpr VLK4RegisterField cForceBlackA = {0, 28, 1};
    static constexpr VLK4RegisterField cForceBlackB = {0, 29, 1};
    static constexpr VLK4RegisterField cSquelchA = {0, 30, 1};
    static constexpr VLK4RegisterField cSquelchB = {0, 31, 1};
    static constexpr VLK4RegisterField cPllStatus = {1, 0, 1};
    static constexpr VLK4RegisterField cInSelLinkA = {63, 0, 8};
    static constexpr VLK4RegisterField cInSelLinkB = {63, 16, 8};

    // The words that move between generations: embedded audio and the three payload identifier words.
    struct PayloadWords
    {
        unsigned audio;
        unsigned lines;
        unsigned bytes;
        unsigned control;
    };

    EKVStatus ReadField(const VLK4RegisterField& field, unsigned& value);
    EKVStatus WriteField(const VLK4RegisterField& field, unsigned value);
    // The bits of the mask of a whole word; the others keep their values.
    EKVStatus WriteMasked(unsigned word, unsigned value, unsigned mask);
    EKVStatus WriteVirtualWord(unsigned word, unsigned value);
    EKVStatus ReadVirtualWord(unsigned word, unsigned& value);
    EKVStatus WriteBool(const VLK4RegisterField& field, bool value);
    EKVStatus ReadBool(const VLK4RegisterField& field, bool& value);
    // A field of values 0 and 1: -11 for a larger value on set, -2 for one read back.
    EKVStatus WriteChoice(const VLK4RegisterField& field, unsigned value);
    template <class Choice> EKVStatus ReadChoice(const VLK4RegisterField& field, Choice& choice)
    {
        unsigned value = 0;
        const EKVStatus status = ReadField(field, value);
        if (status < 1)
        {
            return status;
        }
        if (value > 1)
        {
            return EKV_STATUS_FAILED;
        }
        choice = static_cast<Choice>(value);
        return status;
    }
    VLK4RegisterField AudioField(unsigned shift) const { return {mPayloadWords.audio, shift, 1}; }

    // The codes of a rate and a standard; -11 for one past its enumeration.
    EKVStatus RateCode(VLK4VideoRate rate, unsigned& code) const;
    EKVStatus StandardCode(VLK4VideoStandard standard, uint32_t activeWidth, unsigned& code) const;
    // TXMode of a transport: 1 SD, 0 HD, 2 3G; -2 for none of them.
    static EKVStatus TransmitMode(const VLK4SDITransport& transport, unsigned& mode);
    // The payload lines and bytes of the configuration on the transport, and insertion switched on. When no
    // identifier can be built for it, none is written: insertion goes off and the rest goes on.
    EKVStatus WritePayloadIdentifier(const VLK4VideoConfiguration* configuration,
                                     const VLK4SDITransport& transport);
    EKVStatus SetVideoSource(const VLK4RegisterField& field, VLK4VideoSource source);
    EKVStatus GetVideoSource(const VLK4RegisterField& field, VLK4VideoSource& source);

    uint32_t mRegisterBase;
    uint32_t mVirtualRegisterBase;
    uint32_t m2KActiveWidth;
    uint32_t mField1BlankLineStart;
    uint32_t mVideoHeight;
    bool mMultichannelIDEnable;
    uint32_t mRateCodes[cVLK4VideoRateCount];
    uint32_t mStandardCodes[cVLK4VideoStandardCount];
    PayloadWords mPayloadWords;
};
