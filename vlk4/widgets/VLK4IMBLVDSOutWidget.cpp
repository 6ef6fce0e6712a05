/*
 * Programs the raster, the 3D and 4K bits and the two link sources of an LVDS output.
 * SetSourceConfiguration looks the video format up in a constant table and passes the row to
 * SetupHardwareConfig, which writes the 4K bit and then the raster words. Link sources are
 * translated to and from 8-bit codes by mpVideoSourceMap. No setting is remembered here: the bit
 * and link getters read the registers, through mpRegisterCache and relative to mRegisterOffset, so
 * those base members must be set up first.
 */
#include "vlk4/widgets/VLK4IMBLVDSOutWidget.h"

#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterField.h"

namespace
{

// A field is given as word, lowest bit and width: 3D and 4K are bits 9 and 10 of word 0, the links
// bits 0 to 7 and 16 to 23 of word 63.
constexpr VLK4RegisterField c3D444 = {0, 9, 1};
constexpr VLK4RegisterField c4K = {0, 10, 1};
constexpr VLK4RegisterField cLinkA = {63, 0, 8};
constexpr VLK4RegisterField cLinkB = {63, 16, 8};
constexpr unsigned cFirstRasterWord = 2;
constexpr uint32_t cWidest2K = 2048;

// Fills the struct by position, so the values must stay in its field order. The second field and
// the reserved words are 0, which makes a row fit for progressive formats only.
constexpr VLK4IMBLVDSOutHwCfg Row(VLK4VideoFormat format, uint32_t active, uint32_t total,
                                  uint32_t verticalTotal, uint32_t activeStart, uint32_t activeEnd,
                                  uint32_t fifoBStart)
{
    return {format, 1, active, total, verticalTotal, activeStart, activeEnd, 0, 0, 0, 0, 0, fifoBStart};
}

// The active start and end are both inclusive: 1121 - 42 + 1 and 1097 - 18 + 1 each give 1080
// lines, also in the Dual rows, whose format has 2160. The last column lies just under 15/16 of
// the line total: 5500 gives 5156 (from 5156.25) and 4400 gives 4124 (from 4125). Keep one row per
// format, as the lookup stops at the first match.
constexpr VLK4IMBLVDSOutHwCfg cHardwareConfigs[] = {
    Row(VLK4_VideoFormat_1920x1080p_2398, 1920, 5500, 1125, 42, 1121, 5156),
    Row(VLK4_VideoFormat_1920x1080p_2400, 1920, 5500, 1125, 42, 1121, 5156),
    Row(VLK4_VideoFormat_1920x1080p_2500, 1920, 5280, 1125, 42, 1121, 4949),
    Row(VLK4_VideoFormat_1920x1080p_2997, 1920, 4400, 1125, 42, 1121, 4124),
    Row(VLK4_VideoFormat_1920x1080p_3000, 1920, 4400, 1125, 42, 1121, 4124),
    Row(VLK4_VideoFormat_1920x1080p_4795, 1920, 2750, 1125, 42, 1121, 2578),
    Row(VLK4_VideoFormat_1920x1080p_4800, 1920, 2750, 1125, 42, 1121, 2578),
    Row(VLK4_VideoFormat_1920x1080p_5000, 1920, 2640, 1125, 42, 1121, 2474),
    Row(VLK4_VideoFormat_1920x1080p_5994, 1920, 2250, 1125, 42, 1121, 2109),
    Row(VLK4_VideoFormat_1920x1080p_6000, 1920, 2250, 1125, 42, 1121, 2109),
    Row(VLK4_VideoFormat_2048x1080p_2398, 2048, 5500, 1125, 42, 1121, 5156),
    Row(VLK4_VideoFormat_2048x1080p_2400, 2048, 5500, 1125, 42, 1121, 5156),
    Row(VLK4_VideoFormat_2048x1080p_2500, 2048, 5280, 1125, 42, 1121, 4949),
    Row(VLK4_VideoFormat_2048x1080p_2997, 2048, 4400, 1125, 42, 1121, 4124),
    Row(VLK4_VideoFormat_2048x1080p_3000, 2048, 4400, 1125, 42, 1121, 4124),
    Row(VLK4_VideoFormat_2048x1080p_4795, 2048, 2750, 1125, 42, 1121, 2578),
    Row(VLK4_VideoFormat_2048x1080p_4800, 2048, 2750, 1125, 42, 1121, 2578),
    Row(VLK4_VideoFormat_2048x1080p_5000, 2048, 2640, 1125, 42, 1121, 2474),
    Row(VLK4_VideoFormat_2048x1080p_5994, 2048, 2250, 1100, 18, 1097, 2109),
    Row(VLK4_VideoFormat_2048x1080p_6000, 2048, 2250, 1100, 18, 1097, 2109),
    Row(VLK4_VideoFormat_4096x2160p_2400_Dual, 4096, 5500, 1100, 18, 1097, 5156),
    Row(VLK4_VideoFormat_4096x2160p_2500_Dual, 4096, 5280, 1100, 18, 1097, 4949),
    Row(VLK4_VideoFormat_4096x2160p_3000_Dual, 4096, 4500, 1100, 18, 1097, 4218),
};

} // namespace

VLK4IMBLVDSOutWidget::VLK4IMBLVDSOutWidget()
    : VLK4FeatureWidget(VLK4_Feature_IMBLVDSOutWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4IMBLVDSOutWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4IMBLVDSOutRegisterIndex);
}

const VLK4IMBLVDSOutHwCfg* VLK4IMBLVDSOutWidget::HardwareConfigs(unsigned& count)
{
    // Taken from the array itself, so a new row is counted without further change. The returned
    // pointer refers to static storage and must not be freed.
    count = sizeof(cHardwareConfigs) / sizeof(cHardwareConfigs[0]);
    return cHardwareConfigs;
}

EKVStatus VLK4IMBLVDSOutWidget::RegisterWrite(unsigned reg, unsigned value, unsigned mask, unsigned shift)
{
    // reg counts from the start of this widget's registers: 2 means two words past
    // mRegisterOffset.
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + reg, value, mask, shift);
}

EKVStatus VLK4IMBLVDSOutWidget::RegisterRead(unsigned reg, unsigned* value, unsigned mask, unsigned shift)
{
    return mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + reg, value, mask, shift);
}

EKVStatus VLK4IMBLVDSOutWidget::SetupHardwareConfig(const VLK4IMBLVDSOutHwCfg* row)
{
    if (row == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Written for narrow rows too, so a 2048 or 1920 row clears a 4K bit left by an earlier 4096
    // row or by Set4KEnabled.
    EKVStatus status =
        c4K.Write(mpRegisterCache, mRegisterOffset, row->horizontalActive > cWidest2K ? 1u : 0u);
    if (status <= 0)
    {
        return status;
    }
    // The position in this array decides the register: horizontalActive goes to word 2,
    // horizontalTotal to word 3 and readFifoBStart to word 10. The format, the enabled flag and
    // the reserved fields are left out on purpose of that mapping and never reach the hardware.
    const uint32_t words[] = {
        row->horizontalActive,          row->horizontalTotal,         row->field1VerticalTotal,
        row->field1VerticalActiveStart, row->field1VerticalActiveEnd, row->field2VerticalTotal,
        row->field2VerticalActiveStart, row->field2VerticalActiveEnd, row->readFifoBStart};
    for (unsigned i = 0; i < sizeof(words) / sizeof(words[0]); i++)
    {
        // Nothing is rolled back on failure: if the write for i = 4 fails, words 2 to 5 and the 4K
        // bit already hold the new row.
        status = RegisterWrite(cFirstRasterWord + i, words[i], 0xFFFFFFFF, 0);
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4IMBLVDSOutWidget::SetSourceConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Starts as Unknown, which has no row, so a configuration that leaves it unchanged ends in
    // EKV_STATUS_UNSUPPORTED with no register written.
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    configuration->GetVideoFormat(format);
    for (const VLK4IMBLVDSOutHwCfg& row : cHardwareConfigs)
    {
        if (row.videoFormat == format)
        {
            const EKVStatus status = SetupHardwareConfig(&row);
            return status <= 0 ? status : EKV_STATUS_SUCCESS;
        }
    }
    return EKV_STATUS_UNSUPPORTED;
}

EKVStatus VLK4IMBLVDSOutWidget::GetSourceConfiguration(VLK4VideoConfiguration*)
{
    return EKV_STATUS_ABSENT;
}

EKVStatus VLK4IMBLVDSOutWidget::Set3DEnabled(bool enabled)
{
    return c3D444.Write(mpRegisterCache, mRegisterOffset, enabled ? 1u : 0u);
}

EKVStatus VLK4IMBLVDSOutWidget::Get3DEnabled(bool& enabled)
{
    return ReadBit(c3D444.shift, enabled);
}

// Shares its bit with SetupHardwareConfig, so the later call wins: to override the choice made
// from the row's width, call this after SetSourceConfiguration.
EKVStatus VLK4IMBLVDSOutWidget::Set4KEnabled(bool enabled)
{
    return c4K.Write(mpRegisterCache, mRegisterOffset, enabled ? 1u : 0u);
}

EKVStatus VLK4IMBLVDSOutWidget::Get4KEnabled(bool& enabled)
{
    return ReadBit(c4K.shift, enabled);
}

EKVStatus VLK4IMBLVDSOutWidget::SetVideoSourceLinkA(VLK4VideoSource source)
{
    return SelectLink(cLinkA.shift, source);
}

EKVStatus VLK4IMBLVDSOutWidget::GetVideoSourceLinkA(VLK4VideoSource& source)
{
    return SelectedLink(cLinkA.shift, source);
}

EKVStatus VLK4IMBLVDSOutWidget::SetVideoSourceLinkB(VLK4VideoSource source)
{
    return SelectLink(cLinkB.shift, source);
}

EKVStatus VLK4IMBLVDSOutWidget::GetVideoSourceLinkB(VLK4VideoSource& source)
{
    return SelectedLink(cLinkB.shift, source);
}

EKVStatus VLK4IMBLVDSOutWidget::ReadBit(unsigned shift, bool& enabled)
{
    unsigned bit = 0;
    // The bit is read into a local, so on failure the caller's flag keeps its former value.
    const EKVStatus status = VLK4RegisterField{0, shift, 1}.Read(mpRegisterCache, mRegisterOffset, bit);
    if (status <= 0)
    {
        return status;
    }
    enabled = bit != 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4IMBLVDSOutWidget::SelectLink(unsigned shift, VLK4VideoSource source)
{
    uint32_t code = 0;
    // The code depends on mBus as well as on the source. An unmapped source returns here, before
    // the link register is touched.
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // Both links live in the same word, so cLinkA.word serves link B as well and only the shift
    // tells them apart.
    return VLK4RegisterField{cLinkA.word, shift, 8}.Write(mpRegisterCache, mRegisterOffset, code);
}

EKVStatus VLK4IMBLVDSOutWidget::SelectedLink(unsigned shift, VLK4VideoSource& source)
{
    unsigned code = 0;
    EKVStatus status = VLK4RegisterField{cLinkA.word, shift, 8}.Read(mpRegisterCache, mRegisterOffset, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // A code read from the register may have no source; mapping into a local first keeps the
    // caller's source unchanged in that case.
    VLK4VideoSource mapped = VLK4_VideoSource_Unused;
    status = mpVideoSourceMap->MapVideoSource(static_cast<uint32_t>(code), mapped);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    source = mapped;
    return EKV_STATUS_SUCCESS;
}
