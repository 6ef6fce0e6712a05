/*
 * Gives the boards' control blocks their shared field access and the System Monitor conversions
 * from raw readings to volts and degrees. A read goes from ReadField through the register cache to
 * a flag, a raw number or a decoded temperature, and outputs change only on a status above zero.
 * The conversions touch no registers, so a board picks the one that fits its hardware in its own
 * decode methods.
 */
#include "vlk4/widgets/VLK4ZefraControlWidget.h"

#include "vlk4/device/VLK4RegisterCache.h"

namespace
{
// A field at shift 16 of width 16 gives 0xFFFF0000; the 32-bit frame aperture field takes the
// special branch, which avoids an undefined shift by 32.
constexpr unsigned Mask(unsigned shift, unsigned width)
{
    return (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1) << shift;
}
} // namespace

VLK4ZefraControlWidget::VLK4ZefraControlWidget(_VLK4Feature controlFeature)
    : VLK4FeatureWidget(controlFeature, VLK4FeatureWidget::Placement::Video, VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4ZefraControlWidget::ReadField(const Field& field, unsigned& value)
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

EKVStatus VLK4ZefraControlWidget::WriteField(const Field& field, unsigned value)
{
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + field.word, value,
                                          Mask(field.shift, field.width), field.shift);
}

EKVStatus VLK4ZefraControlWidget::ReadFlag(const Field& field, bool& flag)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(field, value);
    if (status > 0)
    {
        flag = value != 0;
    }
    return status;
}

EKVStatus VLK4ZefraControlWidget::ReadDieTemp(float& degrees)
{
    unsigned raw = 0;
    const EKVStatus status = ReadField(cDieTemp, raw);
    if (status > 0)
    {
        // The call is virtual, so the same raw field can be plain degrees on one board and a
        // System Monitor code on another.
        degrees = DecodeDieTemp(raw);
    }
    return status;
}

float VLK4ZefraControlWidget::SystemMonitorVoltage(unsigned raw)
{
    // Raw 0x8000 shifts down to 512 and gives 1.5 volts. The cast comes before the division, which
    // would otherwise truncate to zero.
    return static_cast<float>(raw >> 6) / 1024.0f * 3.0f;
}

float VLK4ZefraControlWidget::SystemMonitorTemperature(unsigned raw)
{
    // Raw 38400 shifts down to 600 and gives about 22.1 degrees; a raw zero gives -273.15, so a
    // zero reading is not zero degrees.
    return static_cast<float>(raw >> 6) * 503.975f / 1024.0f - 273.15f;
}
