/*
 * Gives access to the interrupt words through whole-register fields and describes them for the
 * register index. The accessors hand the register cache and the block's mRegisterOffset to the
 * fields, so the offset has to be set before they are used. The index, by contrast, lists plain
 * word numbers 0 to 3, without that offset.
 */
#include "vlk4/widgets/VLK4VideoInterruptWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/widgets/VLK4RegisterField.h"

#include <string>

namespace
{
constexpr VLK4RegisterField cEnable = VLK4WholeRegister(0);
constexpr VLK4RegisterField cActive = VLK4WholeRegister(1);
constexpr VLK4RegisterField cClear = VLK4WholeRegister(2);
constexpr unsigned cAuxData = 3;
constexpr unsigned cInterrupts = 32;

// One of the three words of interrupt bits as the register index describes it.
struct InterruptWord
{
    unsigned word;
    const char* name;
    const char* bitDescription;
    const char* offName;
    const char* onName;
};

// Drives BuildRegisterIndex: one row yields one register with 32 one-bit fields, each with an off
// and an on name.
constexpr InterruptWord cInterruptWords[] = {
    {0, "Interrupt Enable", "Interrupt Enable Bit", "Disabled", "Enabled"},
    {1, "Interrupt Active", "Interrupt Active Bit", "Inactive", "Active"},
    {2, "Interrupt Clear", "Interrupt Clear Bit", "Idle", "Clear"},
};
} // namespace

VLK4VideoInterruptWidget::VLK4VideoInterruptWidget()
    : VLK4FeatureWidget(VLK4_Feature_VideoInterruptWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4VideoInterruptWidget::BuildRegisterIndex()
{
    // A device without the block is not an error: the index stays empty and success is returned.
    if (mpDeviceFeatures == nullptr || !mpDeviceFeatures->QueryExist(VLK4_Feature_VideoInterruptWidget))
    {
        return EKV_STATUS_SUCCESS;
    }
    for (const InterruptWord& word : cInterruptWords)
    {
        const long count = AddRegister(word.name, "", word.word, 1, false, false, true, false);
        // AddRegister returns the new count, so the register just added sits one below it: a count
        // of 1 means index 0.
        const unsigned long reg = static_cast<unsigned long>(count - 1);
        for (unsigned bit = 0; bit < cInterrupts; bit++)
        {
            const std::string name = "Interrupt " + std::to_string(bit);
            const long fields = AddField(reg, name.c_str(), word.bitDescription, bit, 1,
                                         VLK4_FieldType_Unsigned, VLK4_FieldDisplayPreference_Decimal, 0);
            // Same count-to-index step, here within the register.
            const unsigned long field = static_cast<unsigned long>(fields - 1);
            AddEnum(reg, field, word.offName, "", 0);
            AddEnum(reg, field, word.onName, "", 1);
        }
    }
    AddRegister("Interrupt Aux Data", "", cAuxData, 1, false, false, true, false);
    return EKV_STATUS_SUCCESS;
}

// Takes the whole word, not a change to it: to enable one more interrupt, combine its bit with
// what GetEnableBits returns.
EKVStatus VLK4VideoInterruptWidget::SetEnableBits(unsigned bits)
{
    return cEnable.Write(mpRegisterCache, mRegisterOffset, bits);
}

EKVStatus VLK4VideoInterruptWidget::GetEnableBits(unsigned& bits)
{
    return cEnable.Read(mpRegisterCache, mRegisterOffset, bits);
}

EKVStatus VLK4VideoInterruptWidget::GetActiveBits(unsigned& bits)
{
    return cActive.Read(mpRegisterCache, mRegisterOffset, bits);
}

EKVStatus VLK4VideoInterruptWidget::SetClearBits(unsigned bits)
{
    return cClear.Write(mpRegisterCache, mRegisterOffset, bits);
}
