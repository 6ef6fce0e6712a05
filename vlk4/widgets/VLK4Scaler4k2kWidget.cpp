/*
 * Programs the 4K-to-2K converter through a control word, a base address word and an input select
 * word, and works out which format comes out. SetConfiguration sets the input bits and stores the
 * configuration in the virtual registers; GetVideoOutputConfiguration reads it back, adds the PsF
 * output bit from the control word and looks the format up in one of three tables built from runs
 * of formats. The single-bit setters change the control word only, so the stored configuration
 * does not follow them.
 */
#include "vlk4/widgets/VLK4Scaler4k2kWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterField.h"

namespace
{
// Covers bits 0 to 2, the same RGB, 4:4:4 and PsF input bits that have their own setters, so that
// SetConfiguration can write the three together.
constexpr VLK4RegisterField cMode{0, 0, 3};
constexpr VLK4RegisterField cDebug{0, 4, 2};
constexpr VLK4RegisterField cBaseAddress = VLK4WholeRegister(1);
constexpr unsigned cControl = 0;
constexpr unsigned cInputSelect = 63;
constexpr unsigned cRGBBit = 0;
constexpr unsigned c444Bit = 1;
constexpr unsigned cPsfInputBit = 2;
constexpr unsigned cPsfOutputBit = 3;
constexpr unsigned cFreezeWriteBit = 7;
constexpr unsigned c12BitBit = 8;
// Both freeze bits at once: "FreezeWrite" and "FreezeRead".
constexpr unsigned cFreezeMask = 0x1080;
constexpr unsigned cModeRGB = 1;
constexpr unsigned cMode444 = 2;
constexpr unsigned cModePsf = 4;

// A run of input formats mapped in order onto a run of output formats.
struct FormatRun
{
    unsigned firstIn;
    unsigned lastIn;
    unsigned firstOut;
};

// Both ends of a run are inclusive, and the distance from firstIn carries over to the output: with
// the run 59 to 63 onto 21, format 61 becomes 21 + 2 = 23. The table starts out zeroed, so a
// format outside the runs stays 0, which the lookup takes as no output. Where runs overlap, the
// later one wins.
template <std::size_t N> constexpr VLK4Scaler4k2kWidget::FormatTable MakeTable(const FormatRun (&runs)[N])
{
    VLK4Scaler4k2kWidget::FormatTable table{};
    for (const FormatRun& run : runs)
    {
        for (unsigned in = run.firstIn; in <= run.lastIn; in++)
        {
            table[in] = run.firstOut + (in - run.firstIn);
        }
    }
    return table;
}

// 1080-line formats pass through; quad 2160-line ones go to the 1080-line format of the same kind and rate.
constexpr FormatRun cOutputRuns[] = {
    {21, 25, 21}, {26, 35, 26}, {39, 43, 39}, {44, 53, 44},
    {59, 63, 21}, {64, 73, 26}, {74, 78, 39}, {79, 88, 44},
};
// PsF in, progressive of the same rate out.
constexpr FormatRun cPsfToPRuns[] = {{21, 25, 26}, {39, 43, 44}, {59, 63, 26}, {74, 78, 44}};
// Progressive in, PsF of the same rate out; only rates up to 30 have a PsF form.
constexpr FormatRun cPToPsfRuns[] = {{26, 30, 21}, {44, 48, 39}, {64, 68, 21}, {79, 83, 39}};
} // namespace

const VLK4Scaler4k2kWidget::FormatTable VLK4Scaler4k2kWidget::sVideoOutputTable = MakeTable(cOutputRuns);
const VLK4Scaler4k2kWidget::FormatTable VLK4Scaler4k2kWidget::sPsfToPTable = MakeTable(cPsfToPRuns);
const VLK4Scaler4k2kWidget::FormatTable VLK4Scaler4k2kWidget::sPToPsfTable = MakeTable(cPToPsfRuns);

VLK4Scaler4k2kWidget::VLK4Scaler4k2kWidget()
    : VLK4FeatureWidget(VLK4_Feature_Scaler4k2kWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_Scaler4k2kVirtual)
{
    // The input configuration is kept at mVirtualRegisterOffset, so the widget cannot do without
    // its virtual registers.
    NeedVirtualRegisters();
}

EKVStatus VLK4Scaler4k2kWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4Scaler4k2kRegisterIndex);
}

// The mode bits go out first; if that write fails, the virtual registers still hold the previous
// configuration. The PsF output bit lies outside the mode field and is left to SetPsfOutput. An
// RGB 4:4:4 input that is PsF gives mode 1 + 2 + 4 = 7.
EKVStatus VLK4Scaler4k2kWidget::SetConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    mInputConfiguration = *configuration;
    unsigned mode = 0;
    if (configuration->IsColorSpaceRGB())
    {
        mode |= cModeRGB;
    }
    if (configuration->IsSampling444() || configuration->IsSampling4444())
    {
        mode |= cMode444;
    }
    const VLK4InternalTransport transport(configuration);
    // PsF shows as a progressive picture on a transport that is not progressive;
    // GetVideoOutputConfiguration applies the same test.
    if (configuration->IsProgressive() && !transport.IsProgressive())
    {
        mode |= cModePsf;
    }
    const EKVStatus status = cMode.Write(mpRegisterCache, mRegisterOffset, mode);
    if (status <= 0)
    {
        return status;
    }
    return WriteVirtualState(&mInputConfiguration, static_cast<unsigned>(mVirtualRegisterOffset));
}

EKVStatus VLK4Scaler4k2kWidget::GetConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Refreshes the member from the virtual registers instead of relying on what the last
    // SetConfiguration left in it. The caller's object is written only after the read succeeds.
    const EKVStatus status =
        ReadVirtualState(&mInputConfiguration, static_cast<unsigned>(mVirtualRegisterOffset));
    if (status <= 0)
    {
        return status;
    }
    *configuration = mInputConfiguration;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler4k2kWidget::GetVideoOutputConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // All changes are made on a local copy, so a failure at any step leaves the caller's
    // configuration untouched.
    VLK4VideoConfiguration local;
    EKVStatus status = GetConfiguration(&local);
    if (status <= 0)
    {
        return status;
    }
    VLK4VideoFormat format{};
    status = local.GetVideoFormat(format);
    if (status <= 0)
    {
        return status;
    }
    bool psfOutput = false;
    status = GetPsfOutput(psfOutput);
    if (status <= 0)
    {
        return status;
    }
    const VLK4InternalTransport transport(&local);
    // The input side comes from the stored configuration, not from the PsF input bit, while the
    // output side comes from the register bit.
    const bool psfInput = local.IsProgressive() && !transport.IsProgressive();
    // PsF on both sides or on neither uses the plain table, which keeps the kind. Progressive
    // format 64 gives 26 there, but 21 from sPToPsfTable once PsF output is on.
    const FormatTable& table = psfInput && !psfOutput   ? sPsfToPTable
                               : !psfInput && psfOutput ? sPToPsfTable
                                                        : sVideoOutputTable;
    const unsigned index = static_cast<unsigned>(format);
    // The range test has to come first, since it guards the table index. A 0 entry means there is
    // no output for this pairing: format 69 with PsF output lies past the run 64 to 68 and fails
    // here.
    if (index >= cFormatCount || table[index] == 0)
    {
        return EKV_STATUS_FAILED;
    }
    status = local.SetVideoFormat(static_cast<VLK4VideoFormat>(table[index]));
    if (status <= 0)
    {
        return status;
    }
    // The stored configuration describes the input, so the channel is set to 1 whatever the input
    // used.
    status = local.SetVideoChannel(static_cast<VLK4VideoChannel>(1));
    if (status <= 0)
    {
        return status;
    }
    *configuration = local;
    return EKV_STATUS_SUCCESS;
}

// Builds a one-bit field at the given shift of the control word. Any positive status from the
// write is returned as plain success; zero and negative ones pass through.
EKVStatus VLK4Scaler4k2kWidget::setBit(unsigned shift, bool on)
{
    const EKVStatus status =
        VLK4RegisterField{cControl, shift, 1}.Write(mpRegisterCache, mRegisterOffset, on ? 1u : 0u);
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

EKVStatus VLK4Scaler4k2kWidget::getBit(unsigned shift, bool& on)
{
    unsigned value = 0;
    const EKVStatus status =
        VLK4RegisterField{cControl, shift, 1}.Read(mpRegisterCache, mRegisterOffset, value);
    // Returning here keeps the caller's flag unchanged when the read fails.
    if (status <= 0)
    {
        return status;
    }
    on = value == 1;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler4k2kWidget::SetRGB(bool rgb)
{
    return setBit(cRGBBit, rgb);
}

EKVStatus VLK4Scaler4k2kWidget::GetRGB(bool& rgb)
{
    return getBit(cRGBBit, rgb);
}

EKVStatus VLK4Scaler4k2kWidget::Set444(bool sampling444)
{
    return setBit(c444Bit, sampling444);
}

EKVStatus VLK4Scaler4k2kWidget::Get444(bool& sampling444)
{
    return getBit(c444Bit, sampling444);
}

// Changes the register bit alone. The output format is still derived from the configuration last
// stored, so a new input kind that should affect it has to go through SetConfiguration.
EKVStatus VLK4Scaler4k2kWidget::SetPsfInput(bool psf)
{
    return setBit(cPsfInputBit, psf);
}

EKVStatus VLK4Scaler4k2kWidget::GetPsfInput(bool& psf)
{
    return getBit(cPsfInputBit, psf);
}

EKVStatus VLK4Scaler4k2kWidget::SetPsfOutput(bool psf)
{
    return setBit(cPsfOutputBit, psf);
}

EKVStatus VLK4Scaler4k2kWidget::GetPsfOutput(bool& psf)
{
    return getBit(cPsfOutputBit, psf);
}

// The field is two bits wide at shift 4, which leaves room for streams 0 to 3.
EKVStatus VLK4Scaler4k2kWidget::SetDebug(int stream)
{
    const EKVStatus status = cDebug.Write(mpRegisterCache, mRegisterOffset, static_cast<unsigned>(stream));
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

EKVStatus VLK4Scaler4k2kWidget::GetDebug(int& stream)
{
    unsigned value = 0;
    const EKVStatus status = cDebug.Read(mpRegisterCache, mRegisterOffset, value);
    if (status <= 0)
    {
        return status;
    }
    stream = static_cast<int>(value);
    return EKV_STATUS_SUCCESS;
}

// Value and mask are both 0x1080 when freezing, so bits 7 and 12 change in one write and the other
// control bits are kept. Clearing uses the same mask with value 0.
EKVStatus VLK4Scaler4k2kWidget::SetFreeze(bool freeze)
{
    const EKVStatus status = mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + cControl,
                                                            freeze ? cFreezeMask : 0u, cFreezeMask, 0);
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

EKVStatus VLK4Scaler4k2kWidget::GetFreeze(bool& freeze)
{
    // Bit 7 stands for both freeze bits, because SetFreeze moves them together.
    return getBit(cFreezeWriteBit, freeze);
}

EKVStatus VLK4Scaler4k2kWidget::Set12Bit(bool twelveBit)
{
    return setBit(c12BitBit, twelveBit);
}

EKVStatus VLK4Scaler4k2kWidget::Get12Bit(bool& twelveBit)
{
    return getBit(c12BitBit, twelveBit);
}

EKVStatus VLK4Scaler4k2kWidget::SetBaseAddress(unsigned address)
{
    const EKVStatus status = cBaseAddress.Write(mpRegisterCache, mRegisterOffset, address);
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

EKVStatus VLK4Scaler4k2kWidget::GetBaseAddress(unsigned& address)
{
    const EKVStatus status = cBaseAddress.Read(mpRegisterCache, mRegisterOffset, address);
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

// The four inputs share one register, a byte each from the low end: A is input 0 at shift 0 and D
// is input 3 at shift 24. The source is first turned into a code for this widget's bus, and
// nothing is written when it has none.
EKVStatus VLK4Scaler4k2kWidget::setSource(unsigned input, VLK4VideoSource source)
{
    uint32_t code = 0;
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return VLK4RegisterField{cInputSelect, input * 8, 8}.Write(mpRegisterCache, mRegisterOffset, code);
}

// The reverse path of setSource: the input's byte is read and mapped back to a source. The
// caller's variable is set only when both steps succeed.
EKVStatus VLK4Scaler4k2kWidget::getSource(unsigned input, VLK4VideoSource& source)
{
    unsigned code = 0;
    EKVStatus status =
        VLK4RegisterField{cInputSelect, input * 8, 8}.Read(mpRegisterCache, mRegisterOffset, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    VLK4VideoSource mapped = VLK4_VideoSource_Unused;
    status = mpVideoSourceMap->MapVideoSource(static_cast<uint32_t>(code), mapped);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    source = mapped;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler4k2kWidget::SetVideoSourceA(VLK4VideoSource source)
{
    return setSource(0, source);
}

EKVStatus VLK4Scaler4k2kWidget::GetVideoSourceA(VLK4VideoSource& source)
{
    return getSource(0, source);
}

EKVStatus VLK4Scaler4k2kWidget::SetVideoSourceB(VLK4VideoSource source)
{
    return setSource(1, source);
}

EKVStatus VLK4Scaler4k2kWidget::GetVideoSourceB(VLK4VideoSource& source)
{
    return getSource(1, source);
}

EKVStatus VLK4Scaler4k2kWidget::SetVideoSourceC(VLK4VideoSource source)
{
    return setSource(2, source);
}

EKVStatus VLK4Scaler4k2kWidget::GetVideoSourceC(VLK4VideoSource& source)
{
    return getSource(2, source);
}

EKVStatus VLK4Scaler4k2kWidget::SetVideoSourceD(VLK4VideoSource source)
{
    return setSource(3, source);
}

EKVStatus VLK4Scaler4k2kWidget::GetVideoSourceD(VLK4VideoSource& source)
{
    return getSource(3, source);
}
