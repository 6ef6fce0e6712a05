/*
 * Programs a histogram block: its colour conversion, its bucket count and the memory address it
 * writes to. Hardware fields lie at mRegisterOffset, while the buffer and video configurations,
 * the colour range and the matrix preset number are kept in virtual registers at
 * mVirtualRegisterOffset, which Initialize must set first. A source configuration or colour range
 * goes through ConfigureCSC, which picks pixel formats and a matrix; a buffer configuration
 * becomes a write address in UpdateBufferNumber. Members cache the last configurations, and the
 * matching getters refresh them from the virtual registers.
 */
#include "vlk4/widgets/VLK4HistogramWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4CSCCoefficient.h"
#include "vlk4/widgets/VLK4CSCMatrixFields.h"
#include "vlk4/widgets/VLK4RegisterField.h"
#include "vlk4/widgets/VLK4VideoSourceField.h"

#include <cstdint>

namespace
{

constexpr unsigned cAllBits = 0xFFFFFFFF;

// Virtual registers, from the virtual base.
constexpr unsigned cBufferConfig = 0;
// Word offsets within the virtual block. The buffer configuration starts at 0, the video
// configuration at 16 and the colour range at 32, so each saved configuration has 16 words before
// it would run into its neighbour.
constexpr unsigned cVideoConfig = 16;
constexpr unsigned cColorRange = 32;
constexpr unsigned cPresetNum = 33;

constexpr VLK4RegisterField cInputPixelFormat = {0, 0, 2};
constexpr VLK4RegisterField cOutputPixelFormat = {0, 4, 2};
constexpr VLK4RegisterField cChromaFilterEdge = {0, 8, 1};
constexpr VLK4RegisterField cChromaFilterSelect = {0, 12, 2};
constexpr VLK4CSCMatrixFields cMatrixFields = {
    {{1, 0, 16}, {1, 16, 16}, {2, 0, 16}}, 3, {{12, 0, 16}, {12, 16, 16}, {13, 0, 16}}};
constexpr VLK4RegisterField cFrameCount = {60, 0, 4};
constexpr VLK4RegisterField cBucketsLog = {61, 0, 4};
constexpr unsigned cLittleEndianBit = 4;
constexpr unsigned cWriteEnableBit = 5;
constexpr unsigned cCSCResetBit = 8;
constexpr unsigned cResetBit = 9;
constexpr unsigned cControlWord = 61;
constexpr VLK4RegisterField cWriteAddress = VLK4WholeRegister(62);
constexpr VLK4VideoSourceField cInputSelect = {{63, 0, 8}};

constexpr unsigned cMinBucketsLog = 1;
constexpr unsigned cMaxBucketsLog = 10;
constexpr unsigned cDefaultBufferSize = 0x100000;

// Values of each enumeration the block takes: 1 .. count, held as codes 0 .. count - 1.
constexpr unsigned cPixelFormats = 3;
constexpr unsigned cChromaFilterEdges = 2;
constexpr unsigned cChromaFilterSelects = 3;

// A code read back: code c is value c + 1, a code beyond the enumeration is 0.
unsigned ValueOfCode(unsigned code, unsigned count)
{
    // With three formats, codes 0, 1 and 2 give 1, 2 and 3, and the two-bit field's last code, 3,
    // gives 0, a value the setters refuse.
    return code < count ? code + 1 : 0;
}

} // namespace

VLK4HistogramWidget::VLK4HistogramWidget()
    : VLK4FeatureWidget(VLK4_Feature_HistogramWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_HistogramVirtual),
      mColorRange(VLK4_VideoColorRange_SMPTE)
{
}

// The base class must succeed first, since mpDeviceFeatures is used right after it. The instance
// then needs its own virtual block, found at the device's virtual base plus the offset listed for
// the instance: base 0x1000 and offset 0x80 give 0x1080. Without the base feature, or with too few
// listed offsets, the widget counts as absent.
EKVStatus VLK4HistogramWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    if (!mpDeviceFeatures->QueryExist(VLK4_Feature_VirtualRegisterBase) ||
        instance >= mpDeviceFeatures->QueryNumValues(VLK4_Feature_HistogramVirtual))
    {
        return EKV_STATUS_ABSENT;
    }
    mVirtualRegisterOffset = mpDeviceFeatures->QueryInteger(VLK4_Feature_VirtualRegisterBase, 0) +
                             mpDeviceFeatures->QueryInteger(VLK4_Feature_HistogramVirtual,
                                                            static_cast<uint32_t>(instance));
    return EKV_STATUS_SUCCESS;
}

// Gives only the chroma filter a starting state; the matrix, the pixel formats and the write
// address are left for later calls to set.
EKVStatus VLK4HistogramWidget::InitializeHardware()
{
    const EKVStatus status = SetChromaFilterEdgeMode(VLK4_HistogramCSCChromaFilterEdge_Extend);
    if (status <= 0)
    {
        return status;
    }
    return SetChromaFilterSelect(VLK4_HistogramCSCChromaFilterSelect_Full);
}

EKVStatus VLK4HistogramWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4HistogramRegisterIndex);
}

// Takes over the whole buffer configuration, then lets UpdateBufferNumber turn its number into an
// address and save it. The member is replaced before the number is checked, so after a failure it
// can differ from the virtual registers until GetConfiguration reloads it.
EKVStatus VLK4HistogramWidget::SetConfiguration(VLK4HistogramBufferConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    mBufferConfiguration = *configuration;
    uint32_t number = 0;
    const EKVStatus status = mBufferConfiguration.GetBufferNumber(number);
    if (status <= 0)
    {
        return status;
    }
    return UpdateBufferNumber(number);
}

// Reloads the member from the virtual registers, which therefore win over the cached copy. A null
// argument is accepted and just refreshes the member, whereas SetConfiguration refuses one.
EKVStatus VLK4HistogramWidget::GetConfiguration(VLK4HistogramBufferConfiguration* configuration)
{
    const EKVStatus status =
        ReadVirtualState(&mBufferConfiguration, static_cast<unsigned>(mVirtualRegisterOffset) + cBufferConfig);
    if (status <= 0)
    {
        return status;
    }
    if (configuration != nullptr)
    {
        *configuration = mBufferConfiguration;
    }
    return EKV_STATUS_SUCCESS;
}

// Buffers of equal size lie back to back from the base address: number 3 with size 0 and base
// 0x2000000 takes the default size 0x100000 and gives 0x2300000. The arithmetic is unsigned and
// wraps without an error, so the caller's number must keep the result in range.
EKVStatus VLK4HistogramWidget::ComputeFrameBufferAddress(unsigned number, unsigned& address, unsigned& size)
{
    uint32_t bufferSize = 0;
    EKVStatus status = mBufferConfiguration.GetBufferSize(bufferSize);
    if (status <= 0)
    {
        return status;
    }
    uint32_t base = 0;
    status = mBufferConfiguration.GetBufferBaseAddress(base);
    if (status <= 0)
    {
        return status;
    }
    size = bufferSize == 0 ? cDefaultBufferSize : bufferSize;
    address = number * size + base;
    return EKV_STATUS_SUCCESS;
}

// Moves the histogram to another buffer of the configuration held in mBufferConfiguration. The
// hardware address goes first and the number is stored only once that write has succeeded, so a
// failed address write leaves the stored number as it was.
EKVStatus VLK4HistogramWidget::UpdateBufferNumber(unsigned number)
{
    unsigned address = 0;
    unsigned size = 0;
    EKVStatus status = ComputeFrameBufferAddress(number, address, size);
    if (status <= 0)
    {
        return status;
    }
    status = SetWriteAddress(address);
    if (status <= 0)
    {
        return status;
    }
    status = mBufferConfiguration.SetBufferNumber(number);
    if (status <= 0)
    {
        return status;
    }
    status = WriteVirtualState(&mBufferConfiguration, static_cast<unsigned>(mVirtualRegisterOffset) + cBufferConfig);
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}

// Keeps a copy because SetHistogramColorRange needs the source again later, then programs the
// conversion for the current mColorRange. The copy reaches the virtual registers only after that
// succeeded, so they describe a source the hardware was set up for.
EKVStatus VLK4HistogramWidget::SetSourceConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    mSourceConfiguration = *configuration;
    EKVStatus status = ConfigureCSC(&mSourceConfiguration, mColorRange);
    if (status <= 0)
    {
        return status;
    }
    status = WriteVirtualState(&mSourceConfiguration, static_cast<unsigned>(mVirtualRegisterOffset) + cVideoConfig);
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HistogramWidget::GetSourceConfiguration(VLK4VideoConfiguration* configuration)
{
    const EKVStatus status =
        ReadVirtualState(&mSourceConfiguration, static_cast<unsigned>(mVirtualRegisterOffset) + cVideoConfig);
    if (status <= 0)
    {
        return status;
    }
    if (configuration != nullptr)
    {
        *configuration = mSourceConfiguration;
    }
    return EKV_STATUS_SUCCESS;
}

// Reruns the conversion for the source last left in mSourceConfiguration, and keeps the new range
// only once that succeeded. For a source that is not 4:2:2 the matrix does not depend on this
// range, yet the value is stored and takes effect when a 4:2:2 source follows.
EKVStatus VLK4HistogramWidget::SetHistogramColorRange(VLK4VideoColorRange range)
{
    const EKVStatus status = ConfigureCSC(&mSourceConfiguration, range);
    if (status <= 0)
    {
        return status;
    }
    mColorRange = range;
    return WriteVirtualWord(cColorRange, static_cast<unsigned>(range));
}

EKVStatus VLK4HistogramWidget::GetHistogramColorRange(VLK4VideoColorRange& range)
{
    unsigned value = 0;
    const EKVStatus status = ReadVirtualWord(cColorRange, value);
    if (status <= 0)
    {
        return status;
    }
    mColorRange = static_cast<VLK4VideoColorRange>(value);
    range = mColorRange;
    return status;
}

EKVStatus VLK4HistogramWidget::SetBucketsLog(unsigned log2Buckets)
{
    // The value is an exponent: 1 to 10 means 2 to 1024 buckets. The four-bit field could hold up
    // to 15, so the limit has to be enforced here.
    if (log2Buckets < cMinBucketsLog || log2Buckets > cMaxBucketsLog)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return cBucketsLog.Write(mpRegisterCache, mRegisterOffset, log2Buckets);
}

EKVStatus VLK4HistogramWidget::GetBucketsLog(unsigned& log2Buckets)
{
    return cBucketsLog.Read(mpRegisterCache, mRegisterOffset, log2Buckets);
}

EKVStatus VLK4HistogramWidget::SetLittleEndian(bool enable)
{
    return WriteBit(cLittleEndianBit, enable);
}

EKVStatus VLK4HistogramWidget::GetLittleEndian(bool& enable)
{
    return ReadBit(cLittleEndianBit, enable);
}

EKVStatus VLK4HistogramWidget::SetWriteEnable(bool enable)
{
    return WriteBit(cWriteEnableBit, enable);
}

EKVStatus VLK4HistogramWidget::GetWriteEnable(bool& enable)
{
    return ReadBit(cWriteEnableBit, enable);
}

EKVStatus VLK4HistogramWidget::GetFrameCount(unsigned& count)
{
    return cFrameCount.Read(mpRegisterCache, mRegisterOffset, count);
}

EKVStatus VLK4HistogramWidget::SetResetCSC(bool reset)
{
    return WriteBit(cCSCResetBit, reset);
}

EKVStatus VLK4HistogramWidget::GetResetCSC(bool& reset)
{
    return ReadBit(cCSCResetBit, reset);
}

EKVStatus VLK4HistogramWidget::SetResetNonCSC(bool reset)
{
    return WriteBit(cResetBit, reset);
}

EKVStatus VLK4HistogramWidget::GetResetNonCSC(bool& reset)
{
    return ReadBit(cResetBit, reset);
}

EKVStatus VLK4HistogramWidget::SetWriteAddress(unsigned address)
{
    return cWriteAddress.Write(mpRegisterCache, mRegisterOffset, address);
}

EKVStatus VLK4HistogramWidget::GetWriteAddress(unsigned& address)
{
    return cWriteAddress.Read(mpRegisterCache, mRegisterOffset, address);
}

// Uses the same 4:4:4 format on both sides with the unity preset, so no colour conversion is
// applied. The stored source and colour range are neither consulted nor changed, and the next
// successful SetSourceConfiguration or SetHistogramColorRange replaces this setup.
EKVStatus VLK4HistogramWidget::SetUnityCSC()
{
    EKVStatus status = SetInputPixelFormat(VLK4_HistogramCSCPixelFormat_YCbCr444);
    if (status <= 0)
    {
        return status;
    }
    status = SetOutputPixelFormat(VLK4_HistogramCSCPixelFormat_YCbCr444);
    if (status <= 0)
    {
        return status;
    }
    VLK4CSCMatrix matrix(VLK4_CSCMatrix_Preset_Unity);
    return SetCSCMatrix(matrix);
}

// Converts to the opposite colour space: a 4:2:2 source is taken as YCbCr and becomes RGB, any
// other source is taken as RGB and becomes YCbCr 4:2:2. The preset is computed, which relies on
// four consecutive presets per direction in the order HD full, SD full, HD SMPTE, SD SMPTE. The
// writes stop at the first failure, and earlier ones stay in place.
EKVStatus VLK4HistogramWidget::ConfigureCSC(VLK4VideoConfiguration* configuration, VLK4VideoColorRange range)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const VLK4InternalTransport transport(configuration);
    const unsigned sd = transport.IsVideoPixelRateSD() ? 1 : 0;
    VLK4HistogramCSCPixelFormat input = VLK4_HistogramCSCPixelFormat_RGB444;
    VLK4HistogramCSCPixelFormat output = VLK4_HistogramCSCPixelFormat_YC422;
    unsigned preset = 0;
    if (configuration->IsSampling422())
    {
        // YCbCr to RGB, in the range the histogram asks for.
        input = VLK4_HistogramCSCPixelFormat_YC422;
        output = VLK4_HistogramCSCPixelFormat_RGB444;
        // SD with the SMPTE range adds 1 + 2 and takes the fourth preset; a source that is not SD,
        // with any other range, adds nothing and takes the first.
        preset = VLK4_CSCMatrix_Preset_YCbCr709ToRGBFull + sd + 2 * (range == VLK4_VideoColorRange_SMPTE ? 1 : 0);
    }
    else
    {
        // RGB to YCbCr, from the range the source is in.
        preset = VLK4_CSCMatrix_Preset_RGBFullToYCbCr709 + sd + 2 * (configuration->IsColorRangeSMPTE() ? 1 : 0);
    }
    EKVStatus status = SetInputPixelFormat(input);
    if (status <= 0)
    {
        return status;
    }
    status = SetOutputPixelFormat(output);
    if (status <= 0)
    {
        return status;
    }
    VLK4CSCMatrix matrix(static_cast<VLK4CSCMatrix_Preset>(preset));
    status = SetCSCMatrix(matrix);
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HistogramWidget::SetInputPixelFormat(VLK4HistogramCSCPixelFormat format)
{
    // The enumeration starts at 1 and the hardware codes at 0, so format 2 is written as code 1.
    // Rejecting 0 matters because subtracting 1 from it would wrap to a huge unsigned code.
    if (format < 1 || static_cast<unsigned>(format) > cPixelFormats)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return cInputPixelFormat.Write(mpRegisterCache, mRegisterOffset, static_cast<unsigned>(format) - 1);
}

EKVStatus VLK4HistogramWidget::GetInputPixelFormat(VLK4HistogramCSCPixelFormat& format)
{
    unsigned code = 0;
    const EKVStatus status = cInputPixelFormat.Read(mpRegisterCache, mRegisterOffset, code);
    if (status > 0)
    {
        format = static_cast<VLK4HistogramCSCPixelFormat>(ValueOfCode(code, cPixelFormats));
    }
    return status;
}

EKVStatus VLK4HistogramWidget::SetOutputPixelFormat(VLK4HistogramCSCPixelFormat format)
{
    if (format < 1 || static_cast<unsigned>(format) > cPixelFormats)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return cOutputPixelFormat.Write(mpRegisterCache, mRegisterOffset, static_cast<unsigned>(format) - 1);
}

EKVStatus VLK4HistogramWidget::GetOutputPixelFormat(VLK4HistogramCSCPixelFormat& format)
{
    unsigned code = 0;
    const EKVStatus status = cOutputPixelFormat.Read(mpRegisterCache, mRegisterOffset, code);
    if (status > 0)
    {
        format = static_cast<VLK4HistogramCSCPixelFormat>(ValueOfCode(code, cPixelFormats));
    }
    return status;
}

EKVStatus VLK4HistogramWidget::SetChromaFilterEdgeMode(VLK4HistogramCSCChromaFilterEdge mode)
{
    if (mode < 1 || static_cast<unsigned>(mode) > cChromaFilterEdges)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return cChromaFilterEdge.Write(mpRegisterCache, mRegisterOffset, static_cast<unsigned>(mode) - 1);
}

EKVStatus VLK4HistogramWidget::GetChromaFilterEdgeMode(VLK4HistogramCSCChromaFilterEdge& mode)
{
    unsigned code = 0;
    const EKVStatus status = cChromaFilterEdge.Read(mpRegisterCache, mRegisterOffset, code);
    if (status > 0)
    {
        // Two modes fill the one-bit field exactly, so unlike the pixel formats no code read here
        // turns into 0.
        mode = static_cast<VLK4HistogramCSCChromaFilterEdge>(ValueOfCode(code, cChromaFilterEdges));
    }
    return status;
}

EKVStatus VLK4HistogramWidget::SetChromaFilterSelect(VLK4HistogramCSCChromaFilterSelect select)
{
    if (select < 1 || static_cast<unsigned>(select) > cChromaFilterSelects)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return cChromaFilterSelect.Write(mpRegisterCache, mRegisterOffset, static_cast<unsigned>(select) - 1);
}

EKVStatus VLK4HistogramWidget::GetChromaFilterSelect(VLK4HistogramCSCChromaFilterSelect& select)
{
    unsigned code = 0;
    const EKVStatus status = cChromaFilterSelect.Read(mpRegisterCache, mRegisterOffset, code);
    if (status > 0)
    {
        select = static_cast<VLK4HistogramCSCChromaFilterSelect>(ValueOfCode(code, cChromaFilterSelects));
    }
    return status;
}

// The coefficient registers do not say which preset they came from, so its number is recorded in a
// virtual word for GetCSCMatrix. The coefficients go first: if their write fails, the recorded
// preset is unchanged.
EKVStatus VLK4HistogramWidget::SetCSCMatrix(VLK4CSCMatrix& matrix)
{
    EKVStatus status = cMatrixFields.Write(mpRegisterCache, mRegisterOffset, matrix);
    if (status <= 0)
    {
        return status;
    }
    status = WriteVirtualWord(cPresetNum, static_cast<unsigned>(matrix.mPreset));
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}

// Rebuilds the matrix from two places, coefficients from the hardware and the preset from its
// virtual word. If the second read fails the coefficients have already been read, so the matrix
// should not be used after a failure.
EKVStatus VLK4HistogramWidget::GetCSCMatrix(VLK4CSCMatrix& matrix)
{
    EKVStatus status = cMatrixFields.Read(mpRegisterCache, mRegisterOffset, matrix);
    if (status <= 0)
    {
        return status;
    }
    unsigned value = 0;
    status = ReadVirtualWord(cPresetNum, value);
    if (status <= 0)
    {
        return status;
    }
    matrix.mPreset = static_cast<VLK4CSCMatrix_Preset>(value);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HistogramWidget::SetCSC_InputSelect(VLK4VideoSource source)
{
    return cInputSelect.Write(mpRegisterCache, mRegisterOffset, mpVideoSourceMap, mBus, source);
}

EKVStatus VLK4HistogramWidget::GetCSC_InputSelect(VLK4VideoSource& source)
{
    return cInputSelect.Read(mpRegisterCache, mRegisterOffset, mpVideoSourceMap, source);
}

int VLK4HistogramWidget::CSCConvertFloatToInt(double value)
{
    return VLK4CSCCoefficient::FloatToInt(value);
}

double VLK4HistogramWidget::CSCConvertIntToFloat(int value)
{
    return VLK4CSCCoefficient::IntToFloat(value);
}

int VLK4HistogramWidget::CSCHardwareLimit(int value)
{
    return VLK4CSCCoefficient::HardwareLimit(value);
}

EKVStatus VLK4HistogramWidget::WriteBit(unsigned shift, bool value)
{
    // The field is one bit wide because word 61 also holds the bucket count and the other
    // controls, which must survive the change.
    return VLK4RegisterField{cControlWord, shift, 1}.Write(mpRegisterCache, mRegisterOffset, value ? 1u : 0u);
}

EKVStatus VLK4HistogramWidget::ReadBit(unsigned shift, bool& value)
{
    unsigned bit = 0;
    const EKVStatus status = VLK4RegisterField{cControlWord, shift, 1}.Read(mpRegisterCache, mRegisterOffset, bit);
    if (status > 0)
    {
        value = bit != 0;
    }
    return status;
}

// Words are counted from the virtual offset, so Initialize must have succeeded first: colour range
// word 32 at offset 0x1080 is register 0x10A0. The full mask and zero shift store the value whole.
EKVStatus VLK4HistogramWidget::WriteVirtualWord(unsigned word, unsigned value)
{
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mVirtualRegisterOffset) + word, value, cAllBits, 0);
}

EKVStatus VLK4HistogramWidget::ReadVirtualWord(unsigned word, unsigned& value)
{
    // Reading into a local keeps the caller's value as it was when the read fails.
    unsigned read = 0;
    const EKVStatus status =
        mpRegisterCache->RegisterRead(static_cast<unsigned>(mVirtualRegisterOffset) + word, &read, cAllBits, 0);
    if (status > 0)
    {
        value = read;
    }
    return status;
}
