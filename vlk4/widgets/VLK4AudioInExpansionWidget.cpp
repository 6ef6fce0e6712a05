/*
 * Binds the shared crosspoint table to the expansion FPGA's register block and adds the decoder
 * module's two words to the index. Set and Get pass the block's cache and offset to
 * VLK4AudioInCrosspoint, so range checks and their status codes come from there. The module words
 * follow directly on the 48 table words.
 */
#include "vlk4/widgets/VLK4AudioInExpansionWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/widgets/VLK4AudioInCrosspoint.h"

namespace
{

// The decoder module sits at words 48 and 49.
constexpr unsigned cModuleControlWord = 48;

} // namespace

VLK4AudioInExpansionWidget::VLK4AudioInExpansionWidget()
    : VLK4AudioModuleWidget(VLK4_Feature_AudioInExpansionWidget, cModuleControlWord)
{
}

EKVStatus VLK4AudioInExpansionWidget::BuildRegisterIndex()
{
    // A device without the feature, or no feature list at all, leaves the index empty and still
    // counts as success.
    if (mpDeviceFeatures == nullptr || !mpDeviceFeatures->QueryExist(VLK4_Feature_AudioInExpansionWidget))
    {
        return EKV_STATUS_SUCCESS;
    }
    VLK4AudioInCrosspoint::AddTableIndex(*this, VLK4AudioInCrosspoint::Numbering::Expansion);
    struct Field
    {
        const char* name;
        unsigned bit;
        const char* zero;
        const char* one;
    };
    struct Register
    {
        const char* name;
        unsigned word;
        // Sized for the larger register. The status word fills only two entries and leaves the
        // third with null names, so the loop below must stop at count.
        Field fields[3];
        unsigned count;
    };
    // Words 48 and 49 are written out here and must stay in step with cModuleControlWord, which
    // the constructor hands to the base class. VFSStatus reads 0 for valid, the reverse of the
    // entry valid bit in the table.
    constexpr Register registers[] = {
        {"DolbyDecoder Control",
         48,
         {{"ModuleReset", 0, "Idle", "Active"},
          {"ModuleEnable", 4, "Disable", "Enable"},
          {"SyncEnable", 8, "Disable", "Enable"}},
         3},
        {"DolbyDecoder Status",
         49,
         {{"ErrStatus", 0, "Normal", "Error"}, {"VFSStatus", 4, "Valid", "NotValid"}},
         2},
    };
    for (const Register& reg : registers)
    {
        const unsigned long index =
            static_cast<unsigned long>(AddRegister(reg.name, "", reg.word, 1, false, false, true, false) - 1);
        for (unsigned f = 0; f < reg.count; ++f)
        {
            const Field& field = reg.fields[f];
            AddField(index, field.name, "", field.bit, 1, VLK4_FieldType_Unsigned,
                     VLK4_FieldDisplayPreference_Decimal, 0);
            // f names the field by its position, which holds because fields are added in the same
            // order.
            AddEnum(index, f, field.zero, "", 0);
            AddEnum(index, f, field.one, "", 1);
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioInExpansionWidget::SetCrosspoint(VLK4_AudioInProcID proc, unsigned input, unsigned source,
                                                    bool valid)
{
    return VLK4AudioInCrosspoint::Set(mpRegisterCache, mRegisterOffset, proc, input, source, valid);
}

EKVStatus VLK4AudioInExpansionWidget::GetCrosspoint(VLK4_AudioInProcID proc, unsigned input,
                                                    VLK4_AudioInSourceID& id, unsigned& channel, bool& valid)
{
    // The numbering passed is that of this block's valid entries; the shared code switches to the
    // main numbering when the valid bit is clear.
    return VLK4AudioInCrosspoint::Get(mpRegisterCache, mRegisterOffset,
                                      VLK4AudioInCrosspoint::Numbering::Expansion, proc, input, id, channel,
                                      valid);
}
