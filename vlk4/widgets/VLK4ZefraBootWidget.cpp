/*
 * Turns the named bit fields of a boot register block into register cache reads and writes for the
 * board classes. A field's word is added to the block's register offset, and its shift and width
 * become the mask. The typed readers all go through ReadField and treat a status above zero as
 * success, passing a failing status back with the caller's output untouched. Initialize has to
 * succeed before any field access, since it supplies the register cache.
 */
#include "vlk4/widgets/VLK4ZefraBootWidget.h"

#include "vlk4/device/VLK4RegisterCache.h"

namespace
{
// Gives the field's bits in place: shift 12 and width 4 make 15 << 12, or 0xF000. Width 32 is
// handled apart because shifting a 32-bit value by 32 is undefined in C++.
constexpr unsigned Mask(unsigned shift, unsigned width)
{
    return (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1) << shift;
}
} // namespace

VLK4ZefraBootWidget::VLK4ZefraBootWidget(_VLK4Feature bootFeature)
    : VLK4FeatureWidget(bootFeature, VLK4FeatureWidget::Placement::CS3, VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4ZefraBootWidget::SetFanSpeedControlPWM(unsigned short)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4ZefraBootWidget::ReadField(const Field& field, unsigned& value)
{
    unsigned read = 0;
    const EKVStatus status =
        mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + field.word, &read,
                                      Mask(field.shift, field.width), field.shift);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

EKVStatus VLK4ZefraBootWidget::WriteField(const Field& field, unsigned value)
{
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + field.word, value,
                                          Mask(field.shift, field.width), field.shift);
}

EKVStatus VLK4ZefraBootWidget::ReadFlag(const Field& field, bool& flag)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(field, value);
    if (status > 0)
    {
        flag = value != 0;
    }
    return status;
}

// The narrowing loses nothing for fields of up to 16 bits, such as the keypad words; a wider field
// would lose its upper bits here.
EKVStatus VLK4ZefraBootWidget::ReadShort(const Field& field, unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(field, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4ZefraBootWidget::ReadProductID(unsigned& id)
{
    unsigned low = 0;
    EKVStatus status = ReadField(cProductIDLow, low);
    if (status < 1)
    {
        return status;
    }
    unsigned high = 0;
    status = ReadField(cProductIDHigh, high);
    if (status < 1)
    {
        return status;
    }
    // With low 0x1234 and high 0x0001 the id is 0x00011234.
    id = low | high << 16;
    return status;
}

EKVStatus VLK4ZefraBootWidget::ReadSlotPresent(const Field& field, bool& present)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(field, value);
    if (status > 0)
    {
        // A single presence bit, value 1 or 2, counts as absent, yet the read still succeeds.
        present = value == 3;
    }
    return status;
}

EKVStatus VLK4ZefraBootWidget::WriteClamped(const Field& field, unsigned value, unsigned top)
{
    // For a four-bit field with top 15, a request of 20 is written as 15, as 20 does not fit the
    // field.
    return WriteField(field, value > top ? top : value);
}
