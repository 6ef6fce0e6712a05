/*
 * Drives the audio de-embedder controls through the register cache. Initialize has to succeed
 * first, because it computes the sub-block bases that the later reads and writes start from. Each
 * operation on a source turns it into a sub-block number through the video source map, then reads
 * or writes a single field at that base; the two link operations pass through a narrower check
 * that admits fewer inputs. A caller's result is assigned only after the register read has
 * succeeded.
 */
#include "vlk4/widgets/VLK4EmbeddedAudioInWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterFlag.h"

namespace
{

constexpr unsigned cSubBlockWords = 16;
// Words of a sub-block.
constexpr VLK4RegisterField cStandardDefinition{0, 0, 1};
// Shares word 0 with the standard definition flag, so each of the two must be written as a field
// and not as a whole word.
constexpr VLK4RegisterField cLinkBSelect{0, 4, 1};
// One bit per audio group in the low four bits of word 1, apart from the control bits in word 0.
constexpr VLK4RegisterField cGroupsPresent{1, 0, 4};
constexpr unsigned cGroups = 4;

} // namespace

VLK4EmbeddedAudioInWidget::VLK4EmbeddedAudioInWidget()
    : VLK4FeatureWidget(VLK4_Feature_EmbeddedAudioInWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature),
      mSubBlockBase{}
{
}

EKVStatus VLK4EmbeddedAudioInWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        // On failure the bases keep their earlier values, which are zero after construction.
        return status;
    }
    for (unsigned i = 0; i < cSubBlocks; ++i)
    {
        // With 16 words to a sub-block, the fourth input (i = 3) starts at mRegisterOffset + 48.
        mSubBlockBase[i] = mRegisterOffset + cSubBlockWords * i;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4EmbeddedAudioInWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4EmbeddedAudioInRegisterIndex);
}

EKVStatus VLK4EmbeddedAudioInWidget::SubBlock(VLK4VideoSource source, unsigned& code)
{
    // The map is tested here on behalf of all the source operations, none of which tests it again.
    if (mpVideoSourceMap == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    uint32_t mapped = 0;
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, mapped);
    if (status < 1)
    {
        return status;
    }
    // The map can return a code that has no sub-block here. Without this bound a code of 4 would
    // index past the end of mSubBlockBase.
    if (mapped >= cSubBlocks)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    code = mapped;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4EmbeddedAudioInWidget::LinkSubBlock(VLK4VideoSource source, unsigned& code)
{
    // Codes count from zero, so the second and fourth inputs are 1 and 3. For the other two, code
    // is already filled in when the call is refused, so callers must go by the status.
    const EKVStatus status = SubBlock(source, code);
    if (status < 1)
    {
        return status;
    }
    // Only SDI 2 and SDI 4 carry a link select.
    return (code == 1 || code == 3) ? EKV_STATUS_SUCCESS : EKV_STATUS_BAD_PARAMETER;
}

EKVStatus VLK4EmbeddedAudioInWidget::SetSourceConfiguration(VLK4VideoSource source,
                                                            VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned code = 0;
    const EKVStatus status = SubBlock(source, code);
    if (status < 1)
    {
        return status;
    }
    const VLK4InternalTransport transport(configuration);
    // The flag is written in both directions, so moving an input from standard definition to
    // another rate clears the bit.
    return VLK4WriteFlag(cStandardDefinition, mpRegisterCache, mSubBlockBase[code],
                         transport.IsVideoPixelRateSD());
}

EKVStatus VLK4EmbeddedAudioInWidget::VerifySourceConfiguration(VLK4VideoSource source,
                                                               VLK4VideoConfiguration* configuration,
                                                               bool& matches)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned code = 0;
    EKVStatus status = SubBlock(source, code);
    if (status < 1)
    {
        return status;
    }
    const VLK4InternalTransport transport(configuration);
    bool standardDefinition = false;
    status = VLK4ReadFlag(cStandardDefinition, mpRegisterCache, mSubBlockBase[code], standardDefinition);
    // A failed read leaves matches untouched. A mismatch is not a failure: it returns success with
    // matches false.
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // The same question the setter asks, so that a 3G transport written then verified matches.
    matches = standardDefinition == transport.IsVideoPixelRateSD();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4EmbeddedAudioInWidget::SetSourceLink(VLK4VideoSource source,
                                                   VLK4EmbeddedAudioInLinkSelector selector)
{
    unsigned code = 0;
    const EKVStatus status = LinkSubBlock(source, code);
    if (status < 1)
    {
        return status;
    }
    // Any selector other than link B clears the bit, which GetSourceLink reads back as link A.
    return VLK4WriteFlag(cLinkBSelect, mpRegisterCache, mSubBlockBase[code],
                         selector == VLK4_EmbeddedAudioInLink_B);
}

EKVStatus VLK4EmbeddedAudioInWidget::GetSourceLink(VLK4VideoSource source,
                                                   VLK4EmbeddedAudioInLinkSelector& selector)
{
    unsigned code = 0;
    EKVStatus status = LinkSubBlock(source, code);
    if (status < 1)
    {
        return status;
    }
    bool linkB = false;
    status = VLK4ReadFlag(cLinkBSelect, mpRegisterCache, mSubBlockBase[code], linkB);
    if (status == EKV_STATUS_SUCCESS)
    {
        selector = linkB ? VLK4_EmbeddedAudioInLink_B : VLK4_EmbeddedAudioInLink_A;
    }
    return status;
}

EKVStatus VLK4EmbeddedAudioInWidget::GetGroupsPresent(VLK4VideoSource source, bool* present)
{
    if (present == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned code = 0;
    EKVStatus status = SubBlock(source, code);
    if (status < 1)
    {
        return status;
    }
    unsigned bits = 0;
    status = cGroupsPresent.Read(mpRegisterCache, mSubBlockBase[code], bits);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    for (unsigned g = 0; g < cGroups; ++g)
    {
        // The caller's array needs room for four entries. Bits of 0101, for example, set
        // present[0] and present[2], which are groups 1 and 3.
        present[g] = ((bits >> g) & 1) != 0;
    }
    return EKV_STATUS_SUCCESS;
}
