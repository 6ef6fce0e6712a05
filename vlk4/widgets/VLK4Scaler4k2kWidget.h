#pragma once

#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

#include <array>
#include <cstdint>

// The 4K-to-2K down-converter: takes a quad-link 4K picture from up to four sources and gives the
// matching 1080-line picture. Keeps the input configuration in its virtual registers and derives the
// output configuration from it and the PsF output bit.
class VLK4Scaler4k2kWidget : public VLK4FeatureWidget
{
public:
    static constexpr unsigned cFormatCount = 232;
    using FormatTable = std::array<uint32_t, cFormatCount>;

    // Indexed by input format; 0 means no output format.
    static const FormatTable sVideoOutputTable;
    static const FormatTable sPsfToPTable;
    static const FormatTable sPToPsfTable;

    VLK4Scaler4k2kWidget();

    EKVStatus BuildRegisterIndex() override;

    // Sets the RGB, 4:4:4 and PsF input bits from the configuration and keeps it in the virtual registers.
    virtual EKVStatus SetConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus GetConfiguration(VLK4VideoConfiguration* configuration);
    // -2 when the input format has no 1080-line form with the PsF output chosen.
    virtual EKVStatus GetVideoOutputConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus SetRGB(bool rgb);
    virtual EKVStatus GetRGB(bool& rgb);
    virtual EKVStatus Set444(bool sampling444);
    virtual EKVStatus Get444(bool& sampling444);
    virtual EKVStatus SetPsfInput(bool psf);
    virtual EKVStatus GetPsfInput(bool& psf);
    virtual EKVStatus SetPsfOutput(bool psf);
    virtual EKVStatus GetPsfOutput(bool& psf);
    virtual EKVStatus SetDebug(int stream);
    virtual EKVStatus GetDebug(int& stream);
    // 1 = frozen in both the write and the read bit.
    virtual EKVStatus SetFreeze(bool freeze);
    virtual EKVStatus GetFreeze(bool& freeze);
    virtual EKVStatus Set12Bit(bool twelveBit);
    virtual EKVStatus Get12Bit(bool& twelveBit);
    virtual EKVStatus SetBaseAddress(unsigned address);
    virtual EKVStatus GetBaseAddress(unsigned& address);
    virtual EKVStatus SetVideoSourceA(VLK4VideoSource source);
    virtual EKVStatus GetVideoSourceA(VLK4VideoSource& source);
    virtual EKVStatus SetVideoSourceB(VLK4VideoSource source);
    virtual EKVStatus GetVideoSourceB(VLK4VideoSource& source);
    virtual EKVStatus SetVideoSourceC(VLK4VideoSource source);
    virtual EKVStatus GetVideoSourceC(VLK4VideoSource& source);
    virtual EKVStatus SetVideoSourceD(VLK4VideoSource source);
    virtual EKVStatus GetVideoSourceD(VLK4VideoSource& source);

private:
    EKVStatus setBit(unsigned shift, bool on);
    EKVStatus getBit(unsigned shift, bool& on);
    EKVStatus setSource(unsigned input, VLK4VideoSource source);
    EKVStatus getSource(unsigned input, VLK4VideoSource& source);

    VLK4VideoConfiguration mInputConfiguration;
};
