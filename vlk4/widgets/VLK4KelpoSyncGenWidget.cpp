/*
 * Adds linear time code and external reference access to the base sync generator. The time code
 * calls each read or write one field of words 6 to 11, while the external reference calls hand the
 * register cache and base to a shared reader. The register index follows the same split: the
 * base's registers go in first, then the external reference and time code rows joined here.
 */
#include "vlk4/widgets/VLK4KelpoSyncGenWidget.h"

#include "vlk4/driver/VLK4ExternalReferenceIndexRows.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/widgets/VLK4ExternalReference.h"
#include "vlk4/widgets/VLK4HardwareRateCode.h"

namespace
{

// Words 4 ("ExternalRefStatus"), 6 to 9 (the LTC words out and in), 10 ("TimeCodeControl") and 11
// ("TimeCodeStatus").
constexpr VLK4RegisterField cTimeCodeOutLow = VLK4WholeRegister(6);
constexpr VLK4RegisterField cTimeCodeOutHigh = VLK4WholeRegister(7);
constexpr VLK4RegisterField cTimeCodeInLow = VLK4WholeRegister(8);
constexpr VLK4RegisterField cTimeCodeInHigh = VLK4WholeRegister(9);
// Shares word 10 with the loopback bit: bits 0 to 3 here, bit 4 there. The codes do not follow
// rate order, since 5000 is 8 while 5994 is 2 and 3000 is 3.
constexpr VLK4RegisterField cTimeCodeRate = {10, 0, 4};
constexpr VLK4RegisterField cLoopback = {10, 4, 1};
constexpr VLK4RegisterField cDetect = {11, 0, 1};

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cTimeCodeRows[] = {
    Register(6, "TimeCodeOut 31 0"),
    Register(7, "TimeCodeOut 63 32"),
    Register(8, "TimeCodeIn 31 0"),
    Register(9, "TimeCodeIn 63 32"),
    Register(10, "TimeCodeControl"),
        Field(0, 4, "TimeCodeControl FrameRate"), Value(0, "Unknown"), Value(1, "6000"), Value(2, "5994"),
            Value(8, "5000"), Value(3, "3000"), Value(4, "2997"), Value(5, "2500"), Value(6, "2400"),
            Value(7, "2398"),
        Field(4, 1, "TimeCodeControl Loopback Enable"),
    Register(11, "TimeCodeStatus"),
        Field(0, 1, "TimeCodeStatus Detect"),
};
// clang-format on

constexpr auto cRows = Join(VLK4ExternalReferenceIndex::cRows, cTimeCodeRows);

// The time code rows supply six registers, three fields and nine values; the external reference
// rows make up the other one, three and sixteen. Adding or removing a row on either side stops the
// build until these counts are changed too.
static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 7, .fields = 6, .values = 25, .inputSelectFields = 0, .virtualRegisters = 0}));

} // namespace

VLK4KelpoSyncGenWidget::VLK4KelpoSyncGenWidget() = default;

EKVStatus VLK4KelpoSyncGenWidget::BuildRegisterIndex()
{
    // Has to come first, because the register count passed to the builder below must already
    // include the base's registers. If the base fails, none of the rows here are added.
    const EKVStatus status = VLK4SyncGeneratorWidget::BuildRegisterIndex();
    if (status <= 0)
    {
        return status;
    }
    // The base's count, read without building: this runs while the index is being built.
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cRows, GetRegisters().size());
}

EKVStatus VLK4KelpoSyncGenWidget::SetFrameRate(VLK4VideoRate rate)
{
    // The range is checked before the conversion, and an out-of-range rate becomes code 0, the
    // index's "Unknown". Both cases then fail below without touching the register.
    const unsigned code = rate < cVLK4VideoRateCount ? VLK4HardwareRateCode::ToCode(rate) : 0;
    if (code == 0)
    {
        return EKV_STATUS_FAILED;
    }
    return WriteField(cTimeCodeRate, code);
}

EKVStatus VLK4KelpoSyncGenWidget::GetFrameRate(VLK4VideoRate& rate)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(cTimeCodeRate, code);
    if (status < 1)
    {
        return status;
    }
    // Four bits can hold 0 to 15 but the index names only 0 to 8, so the code may match no rate.
    // The result stays in a local until it is known, leaving the caller's rate unchanged on
    // failure.
    const VLK4VideoRate found = VLK4HardwareRateCode::ToRate(code);
    if (found == VLK4_VideoRate_Unknown)
    {
        return EKV_STATUS_FAILED;
    }
    rate = found;
    return EKV_STATUS_SUCCESS;
}

// Carries bits 31 to 0 of the 64-bit code; bits 63 to 32 need a separate SetTimeCodeOutputHigh
// call.
EKVStatus VLK4KelpoSyncGenWidget::SetTimeCodeOutputLow(unsigned int word)
{
    return WriteField(cTimeCodeOutLow, word);
}

EKVStatus VLK4KelpoSyncGenWidget::GetTimeCodeOutputLow(unsigned int& word)
{
    return ReadField(cTimeCodeOutLow, word);
}

EKVStatus VLK4KelpoSyncGenWidget::SetTimeCodeOutputHigh(unsigned int word)
{
    return WriteField(cTimeCodeOutHigh, word);
}

EKVStatus VLK4KelpoSyncGenWidget::GetTimeCodeOutputHigh(unsigned int& word)
{
    return ReadField(cTimeCodeOutHigh, word);
}

EKVStatus VLK4KelpoSyncGenWidget::GetTimeCodeInputLow(unsigned int& word)
{
    return ReadField(cTimeCodeInLow, word);
}

EKVStatus VLK4KelpoSyncGenWidget::GetTimeCodeInputHigh(unsigned int& word)
{
    return ReadField(cTimeCodeInHigh, word);
}

// Writes value only when the read succeeds, so on failure the caller's variable keeps what it held
// and the status must be checked.
EKVStatus VLK4KelpoSyncGenWidget::ReadFlag(const VLK4RegisterField& field, bool& value)
{
    unsigned bit = 0;
    const EKVStatus status = ReadField(field, bit);
    if (status > 0)
    {
        value = bit != 0;
    }
    return status;
}

EKVStatus VLK4KelpoSyncGenWidget::SetLTCLoopbackEnable(bool enable)
{
    return WriteField(cLoopback, enable ? 1 : 0);
}

EKVStatus VLK4KelpoSyncGenWidget::GetLTCLoopbackEnable(bool& enable)
{
    return ReadFlag(cLoopback, enable);
}

// A positive status only means the register was read; whether time code is present is told by
// detected.
EKVStatus VLK4KelpoSyncGenWidget::GetLTCInputDetect(bool& detected)
{
    return ReadFlag(cDetect, detected);
}

EKVStatus VLK4KelpoSyncGenWidget::GetExternalReferenceConfiguration(VLK4VideoConfiguration* configuration)
{
    return VLK4ExternalReference::Read(mpRegisterCache, mRegisterBase, configuration);
}

EKVStatus VLK4KelpoSyncGenWidget::GetExternalReferenceFormat(VLK4VideoFormat& format)
{
    return VLK4ExternalReference::ReadFormat(mpRegisterCache, mRegisterBase, format);
}
