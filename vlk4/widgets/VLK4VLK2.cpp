/*
 * Turns two constant tables, register names and bit fields with named values, into the register
 * index that VLK4Widget keeps. The field table is checked during compilation, so
 * BuildRegisterIndex walks it without testing entries at run time. Data flows one way, from the
 * tables through AddRegister, AddField and AddEnum into the base class. Those calls address
 * registers and fields by position, so the registers go in first, then a field, then that field's
 * values. Position also carries meaning in the tables: a name's place is its register number, and
 * a field's place among its register's entries is its index.
 */
#include "vlk4/widgets/VLK4VLK2.h"

#include <array>
#include <cstdint>
#include <span>

namespace
{

// The older boards' register names, by register number.
constexpr std::array<const char*, VLK4VLK2::cRegisterCount> vlk2RegStrings = {
    "RegGlobalControl",
    "RegCh1Control",
    "RegCh1PCIAccessFrame",
    "RegCh1OutputFrame",
    "RegCh1InputFrame",
    "RegCh2Control",
    "RegCh2PCIAccessFrame",
    "RegCh2OutputFrame",
    "RegCh2InputFrame",
    "RegVidProcControl",
    "RegVidProcXptControl",
    "RegMixerCoefficient",
    "RegSplitControl",
    "RegFlatMattleValue",
    "RegOutputTimingControl",
    "RegPanControl",
    "RegReserved2",
    "RegFlashProgramReg",
    "RegLineCount",
    "RegReserved3",
    "RegVidIntControl",
    "RegStatus",
    "RegInputStatus",
    "RegAudDetect",
    "RegAudControl",
    "RegAudSourceSelect",
    "RegAudOutputLastAddr",
    "RegAudInputLastAddr",
    "RegAudCounter",
    "RegRP188InOut1DBB",
    "RegRP188InOut1Bits0_31",
    "RegRP188InOut1Bits32_63",
    "RegDMA1HostAddr",
    "RegDMA1LocalAddr",
    "RegDMA1XferCount",
    "RegDMA1NextDesc",
    "RegDMA2HostAddr",
    "RegDMA2LocalAddr",
    "RegDMA2XferCount",
    "RegDMA2NextDesc",
    "RegDMA3HostAddr",
    "RegDMA3LocalAddr",
    "RegDMA3XferCount",
    "RegDMA3NextDesc",
    "RegDMA4HostAddr",
    "RegDMA4LocalAddr",
    "RegDMA4XferCount",
    "RegDMA4NextDesc",
    "RegDMAControl",
    "RegDMAIntControl",
    "RegBoardID",
    "RegReserved51",
    "RegReserved52",
    "RegReserved53",
    "RegReserved54",
    "RegReserved55",
    "RegReserved56",
    "RegReserved57",
    "RegReserved58",
    "RegReserved59",
    "RegReserved60",
    "RegReserved61",
    "RegReserved62",
    "RegReserved63",
    "RegRP188InOut2DBB",
    "RegRP188InOut2Bits0_31",
    "RegRP188InOut2Bits32_63",
    "RegReserved67",
    "RegCh1ColorCorrectioncontrol",
    "RegCh2ColorCorrectioncontrol",
    "RegRS422Transmit",
    "RegRS422Receive",
    "RegRS422Control",
    "RegReserved73",
    "RegReserved74",
    "RegReserved75",
    "RegReserved76",
    "RegReserved77",
    "RegReserved78",
    "RegReserved79",
    "RegReserved80",
    "RegRQ5AnalogInputStatus",
    "RegAnalogInputFormatSelection",
    "RegReserved83",
    "RegRQ5ProcAmpC1Y_C1CB",
    "RegRQ5ProcAmpC1CR_C2CB",
    "RegRQ5ProcAmpC2CROffsetY",
    "RegRQ5AudioDelay",
    "RegAuxInterruptDelay",
    "RegReserved89",
    "RegRQ5I2CControl",
    "RegRQ5I2C1Address",
    "RegRQ5I2C1Data",
    "RegRQ5I2C2Address",
    "RegRQ5I2C2Data",
    "RegRQ5ReferenceSelect",
    "RegAverageAudioLevelChan1_2",
    "RegAverageAudioLevelChan3_4",
    "RegAverageAudioLevelChan5_6",
    "RegAverageAudioLevelChan7_8",
    "RegDMA1HostAddrHigh",
    "RegDMA1NextDescHigh",
    "RegDMA2HostAddrHigh",
    "RegDMA2NextDescHigh",
    "RegDMA3HostAddrHigh",
    "RegDMA3NextDescHigh",
    "RegDMA4HostAddrHigh",
    "RegDMA4NextDescHigh",
    "RegReserved108",
    "RegReserved109",
    "RegReserved110",
    "RegReserved111",
    "RegReserved112",
    "RegReserved113",
    "RegReserved114",
    "RegReserved115",
    "RegSysmonControl",
    "RegSysmonConfig1_0",
    "RegSysmonConfig2",
    "RegSysmonVccIntDieTemp",
    "RegInternalExternalVoltage",
    "RegFlashProgramReg2",
    "RegReserved122",
    "RegReserved123",
    "RegReserved124",
    "RegReserved125",
    "RegReserved126",
    "RegReserved127",
    "RegTuvi2AnalogOutControl",
    "RegTuvi2SDIOut1Control",
    "RegTuvi2SDIOut2Control",
    "RegTuvi2ConversionControl",
    "RegTuvi2FrameSync1Control",
    "RegReserved133",
    "RegTuvi2FrameSync2Control",
    "RegReserved135",
    "Xpt1 COMP CONV CSC LUT",
    "Xpt2 DLO FS2 FS1 FB1",
    "Xpt3 X OUT2 OUT1 AVID",
    "Xpt4 MBK MBV MFK MFV",
    "Xpt5 CSC2K CSC2 LUT2 FB2",
    "Xpt6 CONV2 HDMI ICT Water",
    "RegTuvi2CSCoefficients1_2",
    "RegTuvi2CSCoefficients3_4",
    "RegTuvi2CSCoefficients5_6",
    "RegTuvi2CSCoefficients7_8",
    "RegTuvi2CSCoefficients9",
    "RegTuvi2CS2Coefficients1_2",
    "RegTuvi2CS2Coefficients3_4",
    "RegTuvi2CS2Coefficients5_6",
    "RegTuvi2CS2Coefficients7_8",
    "RegTuvi2CS2Coefficients9",
    "RegField1Line21CaptionDecode",
    "RegField2Line21CaptionDecode",
    "RegField1Line21CaptionEncode",
    "RegField2Line21CaptionEncode",
    "RegVANCGrabberSetup",
    "RegVANCGrabberStatus1",
    "RegVANCGrabberStatus2",
    "RegVANCGrabberDataBuffer",
    "RegVANCInserterSetup1",
    "RegVANCInserterSetup2",
    "RegVANCInserterDataBuffer",
    "RegReserved163",
    "RegReserved164",
    "RegCh1ControlExtended",
    "RegCh2ControlExtended",
    "RegAFDVANCGrabber",
    "RegRQ5DownConverter2Control",
    "RegReserved169",
    "RegReserved170",
    "RegAFDVANCInserterSDI1",
    "RegAFDVANCInserterSDI2",
    "RegAudioChannelMappingCh1",
    "RegAudioChannelMappingCh2",
    "RegAudioChannelMappingCh3",
    "RegAudioChannelMappingCh4",
    "RegAudioChannelMappingCh5",
    "RegAudioChannelMappingCh6",
    "RegAudioChannelMappingCh7",
    "RegAudioChannelMappingCh8",
    "RegReserved181",
    "RegReserved182",
    "RegReserved183",
    "RegReserved184",
    "RegReserved185",
    "RegReserved186",
    "RegReserved187",
    "RegVideoPayloadIDLinkA",
    "RegVideoPayloadIDLinkB",
    "RegReserved190",
    "RegReserved191",
    "RegReserved192",
    "RegReserved193",
    "RegReserved194",
    "RegReserved195",
    "RegReserved196",
    "RegReserved197",
    "RegReserved198",
    "RegReserved199",
    "RegReserved200",
    "RegReserved201",
    "RegReserved202",
    "RegReserved203",
    "RegReserved204",
    "RegReserved205",
    "RegReserved206",
    "RegReserved207",
    "RegReserved208",
    "RegReserved209",
    "RegReserved210",
    "RegReserved211",
    "RegReserved212",
    "RegReserved213",
    "RegReserved214",
    "RegReserved215",
    "RegReserved216",
    "RegReserved217",
    "RegReserved218",
    "RegReserved219",
    "RegReserved220",
    "RegReserved221",
    "RegReserved222",
    "RegReserved223",
    "RegReserved224",
    "RegReserved225",
    "RegReserved226",
    "RegReserved227",
    "RegReserved228",
    "RegReserved229",
    "RegReserved230",
    "RegReserved231",
    "RegSDIInput3GStatus",
    "RegSDIInput3GStatus2",
    "RegSDIOut1VPIDA",
    "RegSDIOut1VPIDB",
    "RegSDIOut2VPIDA",
    "RegSDIOut2VPIDB",
    "RegSDIIn2VPIDA",
    "RegSDIIn2VPIDB",
    "RegAud2Control",
    "RegAud2SourceSelect",
    "RegAud2OutputLastAddr",
    "RegAud2InputLastAddr",
    "RegRS4222Transmit",
    "RegRS4222Receive",
    "RegRS4222Control",
    "RegVidProc2Control",
    "RegMixer2Coefficient",
    "RegFlatMattle2Value",
    "Tuvi2RegXptSelectGroup9",
    "Tuvi2RegXptSelectGroup10",
    "RegLTC2OutBits0_31",
    "RegLTC2OutBits32_63",
    "RegLTC2InBits0_31",
    "RegLTC2InBits32_63",
};

// One named setting of a field. The number is the field's own content, counted from the field's
// lowest bit, not the bits as they sit in the register: 720p is 1 here but 0x80 in the whole word,
// because Standard starts at bit 7.
struct VLK2Value
{
    const char* name;
    int value;
};

// A run of bits within one register. The order of entries for the same register decides their
// field indexes; they need not be adjacent, since BuildRegisterIndex counts per register.
struct VLK2Field
{
    // Used directly as a position in the index, so it must be below cRegisterCount.
    unsigned long reg;
    const char* name;
    // The field covers bit to bit + width - 1: 7 with a width of 3 is bits 7 to 9.
    uint8_t bit;
    uint8_t width;
    // A view that owns nothing, so it has to point at arrays of static lifetime such as the ones
    // below. Empty for a field shown as a plain number without named settings.
    std::span<const VLK2Value> values;
};

// These eight codes use up the 3-bit field; a ninth rate would fail the compile-time check.
constexpr VLK2Value cFrameRates[] = {{"Not Valid", 0}, {"60.00", 1}, {"59.94", 2}, {"30.00", 3},
                                     {"29.97", 4},     {"25.00", 5}, {"24.00", 6}, {"23.98", 7}};
// Codes 10 to 15 would also fit the 4-bit field but have no name here.
constexpr VLK2Value cGeometries[] = {{"1920x1080", 0}, {"1280x720", 1}, {"720x486", 2}, {"720x576", 3},
                                     {"n/a", 4},       {"n/a", 5},      {"720x508", 6}, {"720x598", 7},
                                     {"1920x1112", 8}, {"1280x740", 9}};
constexpr VLK2Value cStandards[] = {{"1080i", 0}, {"720p", 1}, {"480i", 2}, {"576i", 3}, {"1080p", 4}};
// In the boards' order, not the values'.
constexpr VLK2Value cReferenceSources[] = {
    {"Reference In", 0}, {"SDI", 1}, {"HDMI", 5}, {"Analog", 4}, {"Free Run", 3}};
// Shared by a one-bit field and a four-bit one; the latter can also hold 2 to 15, which get no
// name.
constexpr VLK2Value cOffOn[] = {{"off", 0}, {"on", 1}};
constexpr VLK2Value cClocking[] = {
    {"Synch to field", 0}, {"Synch to frame", 1}, {"Immediate", 2}, {"Reserved", 3}};
// Shared by both RP188 bits, which read as a direction: clear is input, set is output.
constexpr VLK2Value cRP188[] = {{"input", 0}, {"output", 1}};
// The upper bit picks the channel and the lower bit the bank: binary 10 is channel 2, bank 0.
constexpr VLK2Value cColorBanks[] = {
    {"Ch. 1 bank 0", 0}, {"Ch. 1 bank 1", 1}, {"Ch. 2 bank 0", 2}, {"Ch. 2 bank 1", 3}};

// Register 0 is covered from bit 0 to bit 31 without gap or overlap; registers 119 and 120 are
// each split into two 16-bit halves. As an example, 0x8A in register 0 gives 2 in bits 0 to 2
// (59.94), 1 in bits 3 to 6 (1280x720) and 1 in bits 7 to 9 (720p).
constexpr VLK2Field cFields[] = {
    {0, "Frame Rate", 0, 3, cFrameRates},
    {0, "Frame Geometry", 3, 4, cGeometries},
    {0, "Standard", 7, 3, cStandards},
    {0, "Ref. Source", 10, 3, cReferenceSources},
    {0, "Reserved", 13, 2, {}},
    {0, "Ch. 2 link b", 15, 1, cOffOn},
    {0, "2 LED's", 16, 4, cOffOn},
    {0, "Register Clocking", 20, 2, cClocking},
    {0, "Extended Frame Rates", 22, 1, {}},
    {0, "Duallink in enabled", 23, 1, {}},
    {0, "Reserved", 24, 3, {}},
    {0, "Duallink out enabled", 27, 1, {}},
    {0, "Ch. 1 RP188 Enabled", 28, 1, cRP188},
    {0, "Ch. 2 RP188 Enabled", 29, 1, cRP188},
    {0, "Color Correction Bank", 30, 2, cColorBanks},
    {119, "Die temp", 0, 16, {}},
    {119, "Core Voltage", 16, 16, {}},
    {120, "Int. Aux Voltage", 0, 16, {}},
    {120, "Ext. Voltage", 16, 16, {}},
};

// Judges each entry by itself, so overlapping fields, repeated values and codes without a name
// pass unnoticed. Being consteval, it costs nothing at run time.
consteval bool FieldsFitTheirRegisters()
{
    for (const VLK2Field& field : cFields)
    {
        // Zero width is refused because such a field has no bits. The sum is computed as int, so
        // the uint8_t members cannot wrap; 16 + 16 = 32 just passes and ends at bit 31.
        if (field.reg >= VLK4VLK2::cRegisterCount || field.width == 0 || field.bit + field.width > 32)
        {
            return false;
        }
        for (const VLK2Value& value : field.values)
        {
            // A field of n bits holds 0 to 2^n - 1: with a width of 3 the limit is 8, so HDMI at 5
            // is accepted and 8 would not be. The shift is done on an int, which restricts named
            // settings to fields of at most 30 bits.
            if (value.value < 0 || value.value >= (1 << field.width))
            {
                return false;
            }
        }
    }
    return true;
}
// A bad entry stops the build here, which lets BuildRegisterIndex ignore what AddField and AddEnum
// return.
static_assert(FieldsFitTheirRegisters(), "every field lies within its register and names values it can hold");

} // namespace

VLK4VLK2::VLK4VLK2() = default;

// Statuses at or below zero from the base class pass through unchanged, and any positive one is
// reported as plain success. Nothing is added to the index here.
EKVStatus VLK4VLK2::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4Widget::Initialize(control, instance);
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}

// Expects an empty index, which is when GetNumberOfRegisters calls it. A second direct call would
// append another 256 registers and put the fields on the first set again.
EKVStatus VLK4VLK2::BuildRegisterIndex()
{
    // Ascending order from an empty index makes position equal register number, so field.reg
    // serves as the register index below. Registers are entered one word long, as hardware rather
    // than virtual, and neither read-only nor write-only.
    for (unsigned long reg = 0; reg < cRegisterCount; reg++)
    {
        AddRegister(vlk2RegStrings[reg], vlk2RegStrings[reg], reg, 1, false, false, true, false);
    }
    // A field's index within its register is the count of its register's fields before it.
    std::array<unsigned long, cRegisterCount> fieldsOf{};
    for (const VLK2Field& field : cFields)
    {
        // Has to precede the field's values, because AddEnum refuses a field index that does not
        // exist yet.
        AddField(field.reg, field.name, "", field.bit, field.width, VLK4_FieldType_Unsigned,
                 VLK4_FieldDisplayPreference_Hexadecimal, 0);
        // Runs zero times for a field with an empty span, such as Die temp.
        for (const VLK2Value& value : field.values)
        {
            AddEnum(field.reg, fieldsOf[field.reg], value.name, "", value.value);
        }
        // Raised only after the values are in, so that they land on the field just added. Frame
        // Rate is field 0 of register 0 and Frame Geometry field 1, while Die temp starts again at
        // 0 in register 119.
        fieldsOf[field.reg]++;
    }
    return EKV_STATUS_SUCCESS;
}

// No argument is examined: a register beyond 255 or a zero mask gets the same failure, and nothing
// is sent to a device.
EKVStatus VLK4VLK2::RegisterWrite(unsigned int reg, unsigned int value, unsigned int mask, unsigned int shift,
                                  unsigned long long flags)
{
    return EKV_STATUS_FAILED;
}

// The pointer is never dereferenced, so the caller's variable keeps its old content and the status
// has to be tested before that variable is used.
EKVStatus VLK4VLK2::RegisterRead(unsigned int reg, unsigned int* value, unsigned int mask, unsigned int shift,
                                 unsigned long long flags)
{
    return EKV_STATUS_FAILED;
}
