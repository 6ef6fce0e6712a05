/*
 * Checks the constant feature tables from two sides. The raw tests walk the stored rows with Rows
 * and look at counts, names, terminators and the place of include rows, without following an
 * include. The parameterised test instead loads one table per device into a fresh
 * VLK4DeviceFeatures and compares what its queries answer, so values that arrive through an
 * include count there too. Its expectations are small blocks joined by All and Join into kDevices.
 * These namespace-scope constants are initialised from top to bottom, so a block must stand above
 * whatever joins it. kSuffixes and kInterruptSources are indexed by number, which makes the order
 * of their entries part of the check.
 */
#include "vlk4/device/VLK4DeviceFeatures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The shipped feature tables: their shape, and the values each device reads from them.

namespace
{

// The identifier of each feature id, written out independently of the enumeration so that a wrong
// number in it shows up as a row whose name does not match its id.
const char* const kSuffixes[] = {
    "",
    "ADAV801Widget",
    "ADAV801WidgetSize",
    "AEFirmwareVersionOffset",
    "AESControlWidget",
    "AESControlWidgetSize",
    "AnalogComponentInWidget",
    "AnalogComponentInWidgetSize",
    "AnalogComponentOutWidget",
    "AnalogComponentOutWidgetSize",
    "AnalogCompositeInWidget",
    "AnalogCompositeInWidgetSize",
    "AnalogCompositeOutWidget",
    "AnalogCompositeOutWidgetSize",
    "AnalogVideoInOskelWidget",
    "AnalogVideoInOskelWidgetSize",
    "AnalogVideoOutOskelWidget",
    "AnalogVideoOutOskelWidgetSize",
    "AncExtractorVirtual",
    "AncExtractorWidget",
    "AncExtractorWidgetSize",
    "AncInserterVirtual",
    "AncInserterWidget",
    "AncInserterWidgetSize",
    "AudioBufferTable",
    "AudioBufferVirtual",
    "AudioBufferWidget",
    "AudioBufferWidgetSize",
    "AudioBufferWidget_BurstSize",
    "AudioBufferWidget_VLK4_AudioFormat_16Channel_48kHz",
    "AudioBufferWidget_VLK4_AudioFormat_16Channel_96kHz",
    "AudioBufferWidget_VLK4_AudioFormat_8Channel_48kHz",
    "AudioBufferWidget_VLK4_AudioFormat_8Channel_96kHz",
    "AudioBufferWidget_NumPlayStreams",
    "AudioBufferWidget_SampleFormat_1Sample_32Bit",
    "AudioBufferWidget_SampleFormat_4Sample_24Bit",
    "AudioCrosspointOskelWidget",
    "AudioCrosspointOskelWidgetSize",
    "AudioInExpansionWidget",
    "AudioInExpansionWidgetSize",
    "AudioInMainWidget",
    "AudioInMainWidgetSize",
    "AudioMemoryOskelWidget",
    "AudioMemoryOskelWidgetSize",
    "AudioMemoryWidget",
    "AudioMemoryWidgetSize",
    "AudioMixDownOskelWidget",
    "AudioMixDownOskelWidgetSize",
    "AudioOutExpansionWidget",
    "AudioOutExpansionWidgetSize",
    "AudioOutMainWidget",
    "AudioOutMainWidgetSize",
    "AudioProcOskelWidget",
    "AudioProcOskelWidgetSize",
    "AudioProcWidget",
    "AudioProcWidgetSize",
    "BayerFramerWidget",
    "BayerFramerWidgetSize",
    "BootFPGAConfigWriteRegister",
    "BootFPGAWidget",
    "BootFPGAWidgetPhysicalAddress",
    "BootFPGAWidgetSize",
    "C763IfWidget",
    "C763IfWidgetSize",
    "C763IfWidgetSze",
    "C763Widget",
    "C763WidgetPhysicalAddress",
    "C763WidgetSize",
    "CS2MapSize",
    "CS2PhysicalAddress",
    "CS2RegisterBase",
    "CS3MapSize",
    "CS3PhysicalAddress",
    "CS3RegisterBase",
    "CSCVirtual",
    "CSCWidget",
    "CSCWidgetSize",
    "CTLFrameRateConverterWidget",
    "CTLFrameRateConverterWidgetSize",
    "TUDeinterlacerVirtual",
    "CVTDeinterlacerWidget",
    "CVTDeinterlacerWidgetSize",
    "ConfigFPGAWidget",
    "ConfigFPGAWidgetSize",
    "ConfigWidget0ConfigPort",
    "ConfigWidget0FlashPort",
    "ConfigWidget1ConfigPort",
    "ConfigWidget1FlashPort",
    "ConfigWidget2ConfigPort",
    "ConfigWidget2FlashPort",
    "ConfigWidgetConfigPortFeature",
    "ConfigWidgetFlashPortFeature",
    "TrivakUltraControlVirtual",
    "TrivakUltraControlWidget",
    "TrivakUltraControlWidgetSize",
    "TrivakUltraDeviceName",
    "DravineDeviceName",
    "DeBayerWidget",
    "DeBayerWidgetSize",
    "",
    "DeviceTimeFrequency",
    "DeviceTimeRegister",
    "DeviceTimeRegisterHigh",
    "DeviceTimeRegisterLow",
    "DolbyWidget",
    "DolbyWidgetSize",
    "DownConvertWidget",
    "DownConvertWidgetSize",
    "DualLinkInVirtual",
    "DualLinkInWidget",
    "DualLinkInWidgetSize",
    "DualLinkOutVirtual",
    "DualLinkOutWidget",
    "DualLinkOutWidgetSize",
    "DualSyncGeneratorWidget",
    "DualSyncGeneratorWidgetSize",
    "DualSyncGeneratorWidgetSourceComponentIn1",
    "DualSyncGeneratorWidgetSourceCompositeIn1",
    "DualSyncGeneratorWidgetSourceExternal",
    "DualSyncGeneratorWidgetSourceFiberIn1",
    "DualSyncGeneratorWidgetSourceFiberIn2",
    "DualSyncGeneratorWidgetSourceFreeRun",
    "DualSyncGeneratorWidgetSourceHDMIIn1",
    "DualSyncGeneratorWidgetSourceSDIIn1",
    "DualSyncGeneratorWidgetSourceSDIIn2",
    "EmbeddedAudioInWidget",
    "EmbeddedAudioInWidgetSize",
    "ExpansionSlotWidget",
    "ExpansionSlotWidgetSize",
    "RQ7BootWidget",
    "RQ7BootWidgetSize",
    "FastPreviewVirtual",
    "FastPreviewWidget",
    "FastPreviewWidgetSize",
    "KelpoControlWidget",
    "KelpoControlWidgetSize",
    "KelpoDeviceName",
    "KelpoPPCDeviceName",
    "FrameBufferCaptureVirtual",
    "FrameBufferCaptureWidget",
    "FrameBufferCaptureWidgetSize",
    "FrameBufferMemorySize",
    "FrameBufferPlayVirtual",
    "FrameBufferPlayWidget",
    "FrameBufferPlayWidgetSize",
    "FrameBufferVirtual",
    "FrameBufferWidget",
    "FrameBufferWidgetSize",
    "FrameBufferWidget_Capture_FieldIDOffset_1080i",
    "FrameBufferWidget_Capture_FieldIDOffset_1080p",
    "FrameBufferWidget_Capture_FieldIDOffset_2k1080i",
    "FrameBufferWidget_Capture_FieldIDOffset_2k1080p",
    "FrameBufferWidget_Capture_FieldIDOffset_2k1556i",
    "FrameBufferWidget_Capture_FieldIDOffset_2kCf2178p",
    "FrameBufferWidget_Capture_FieldIDOffset_486i",
    "FrameBufferWidget_Capture_FieldIDOffset_486p",
    "FrameBufferWidget_Capture_FieldIDOffset_576i",
    "FrameBufferWidget_Capture_FieldIDOffset_576p",
    "FrameBufferWidget_Capture_FieldIDOffset_720p",
    "FrameBufferWidget_Capture_FieldIDOffset_Cf2178p",
    "FrameBufferWidget_Capture_LineOffset_1080i",
    "FrameBufferWidget_Capture_LineOffset_1080p",
    "FrameBufferWidget_Capture_LineOffset_2k1080i",
    "FrameBufferWidget_Capture_LineOffset_2k1080p",
    "FrameBufferWidget_Capture_LineOffset_2k1556i",
    "FrameBufferWidget_Capture_LineOffset_2kCf2178p",
    "FrameBufferWidget_Capture_LineOffset_486i",
    "FrameBufferWidget_Capture_LineOffset_486p",
    "FrameBufferWidget_Capture_LineOffset_576i",
    "FrameBufferWidget_Capture_LineOffset_576p",
    "FrameBufferWidget_Capture_LineOffset_720p",
    "FrameBufferWidget_Capture_LineOffset_Cf2178p",
    "FrameBufferWidget_Display_FieldIDOffset",
    "FrameBufferWidget_Display_FieldIDOffset_1080i",
    "FrameBufferWidget_Display_FieldIDOffset_1080p",
    "FrameBufferWidget_Display_FieldIDOffset_2k1080i",
    "FrameBufferWidget_Display_FieldIDOffset_2k1080p",
    "FrameBufferWidget_Display_FieldIDOffset_2k1556i",
    "FrameBufferWidget_Display_FieldIDOffset_2kCf2178p",
    "FrameBufferWidget_Display_FieldIDOffset_486i",
    "FrameBufferWidget_Display_FieldIDOffset_486p",
    "FrameBufferWidget_Display_FieldIDOffset_576i",
    "FrameBufferWidget_Display_FieldIDOffset_576p",
    "FrameBufferWidget_Display_FieldIDOffset_720p",
    "FrameBufferWidget_Display_FieldIDOffset_Cf2178p",
    "FrameBufferWidget_Display_LineOffset_1080i",
    "FrameBufferWidget_Display_LineOffset_1080p",
    "FrameBufferWidget_Display_LineOffset_2k1080i",
    "FrameBufferWidget_Display_LineOffset_2k1080p",
    "FrameBufferWidget_Display_LineOffset_2k1556i",
    "FrameBufferWidget_Display_LineOffset_2kCf2178p",
    "FrameBufferWidget_Display_LineOffset_486i",
    "FrameBufferWidget_Display_LineOffset_486p",
    "FrameBufferWidget_Display_LineOffset_576i",
    "FrameBufferWidget_Display_LineOffset_576p",
    "FrameBufferWidget_Display_LineOffset_720p",
    "FrameBufferWidget_Display_LineOffset_Cf2178p",
    "GenlockWidget",
    "GenlockWidgetSize",
    "GenlockWidget_XptMode",
    "GhostbusterWidget",
    "GhostbusterWidgetSize",
    "GlobalAudioWidget",
    "GlobalAudioWidgetSize",
    "HDMI4kOutExpSize",
    "HDMI4kOutExpWidget",
    "HDMI4kOutVirtual",
    "HDMI4kOutWidget",
    "HDMI4kOutWidgetSize",
    "HDMIInAdv7619Widget",
    "HDMIInAdv7619WidgetSize",
    "HDMIInWidget",
    "HDMIInWidgetSize",
    "HDMIOutWidget",
    "HDMIOutWidgetNoSourceMapping",
    "HDMIOutWidgetSize",
    "HardwareRegistersWidget",
    "HardwareRegistersWidgetSize",
    "HardwareStatusRegisterOffset",
    "HistogramVirtual",
    "HistogramWidget",
    "HistogramWidgetSize",
    "IMBLVDSOutWidget",
    "IMBLVDSOutWidgetSize",
    "IMMRPCIe1Widget",
    "IMMRPCIe1WidgetPhysicalAddress",
    "IMMRPCIe1WidgetSize",
    "InterruptControlVirtual",
    "InterruptControlWidget",
    "InterruptControlWidgetSize",
    "InterruptSource_AncExtDone",
    "InterruptSource_AudioWrap",
    "InterruptSource_ButtonChange",
    "InterruptSource_DisplayFifoNotFull",
    "InterruptSource_DriveChange",
    "InterruptSource_IpxFrameDone",
    "InterruptSource_NwlDma",
    "InterruptSource_P2PComm1",
    "InterruptSource_P2PComm2",
    "InterruptSource_PowerChange",
    "InterruptSource_PowerDown",
    "InterruptSource_SDIInput",
    "InterruptSource_SDIInputFrame",
    "InterruptSource_SPIMaster",
    "InterruptSource_SensorDone",
    "InterruptSource_Temp1High",
    "InterruptSource_Temp2High",
    "InterruptSource_VP1AncExtractDone_Field0",
    "InterruptSource_VP1AncExtractDone_Field1",
    "InterruptSource_VP1InputVBI_Field0",
    "InterruptSource_VP1InputVBI_Field1",
    "InterruptSource_VP1OutputVBI_Field0",
    "InterruptSource_VP1OutputVBI_Field1",
    "InterruptSource_VP2AncExtractDone_Field0",
    "InterruptSource_VP2AncExtractDone_Field1",
    "InterruptSource_VP2InputVBI_Field0",
    "InterruptSource_VP2InputVBI_Field1",
    "InterruptSource_VP2OutputVBI_Field0",
    "InterruptSource_VP2OutputVBI_Field1",
    "InterruptSource_VideoOutput",
    "InterruptSource_VideoOutputFrame",
    "InterruptSource_VideoOutputFrame2",
    "InterruptSource_VideoOutputFrame4",
    "InterruptSource_VideoOutputFramePulse",
    "IntopixJP2KDecWidget",
    "IntopixJP2KDecWidgetSize",
    "ZefraQuadBaseTable",
    "ZefraQuadBootWidget",
    "ZefraQuadBootWidgetSize",
    "ZefraQuadControlWidget",
    "ZefraQuadControlWidgetSize",
    "ZefraQuadDeviceName",
    "ZefraRackBootWidget",
    "ZefraRackBootWidgetSize",
    "ZefraRackControlWidget",
    "ZefraRackControlWidgetSize",
    "LTCControlWidget",
    "LTCControlWidgetSize",
    "LTCIOVirtual",
    "LTCIOWidget",
    "LTCIOWidgetSize",
    "LUT1DMasterWidget",
    "LUT1DTable",
    "LUT1DTableSize",
    "LUT1DVirtual",
    "LUT1DWidget",
    "LUT1DWidgetSize",
    "LUT1DWidget_NumChannels",
    "LUT1DWidget_NumEntries",
    "LUT1DWidget_NumLUTs",
    "MixerKeyerWidget",
    "MixerKeyerWidgetSize",
    "NwlCommonSize",
    "NwlCommonWidget",
    "NwlEngineSize",
    "NwlEngineWidget",
    "NwlRegisterBase",
    "OuputLineDelays",
    "P2PCommEndpointID",
    "P2PCommWidget",
    "P2PCommWidgetSize",
    "PMBusDeviceList",
    "PMBusWidget",
    "PMBusWidgetSize",
    "PanelDisplayVirtual",
    "PanelDisplayWidget",
    "PanelDisplayWidgetSize",
    "PersistRegisterBase",
    "ProResDecoderVirtual",
    "ProResDecoderWidget",
    "ProResDecoderWidgetSize",
    "ProResEncoderVirtual",
    "ProResEncoderWidget",
    "ProResEncoderWidgetSize",
    "PtoIConverterWidget",
    "PtoIConverterWidgetSize",
    "OskelDeviceName",
    "RGBProcAmpWidget",
    "RGBProcAmpWidgetSize",
    "ROICursorGenWidget",
    "ROICursorGenWidgetSize",
    "RawCalibrationWidget",
    "RawCalibrationWidgetSize",
    "ReferenceInputWidget",
    "ReferenceInputWidgetSize",
    "RegisterSyncMap_External",
    "RegisterSyncMap_Field",
    "RegisterSyncMap_Frame",
    "RegisterSyncMap_Immediate",
    "RegisterSyncString_External",
    "RegisterSyncString_Field",
    "RegisterSyncString_Frame",
    "RegisterSyncString_Immediate",
    "RouteTable",
    "SDIInputVirtual",
    "SDIInputWidget",
    "SDIInputWidgetInterruptIndex",
    "SDIInputWidgetInterruptOffset",
    "SDIInputWidgetSize",
    "SDIOutputVirtual",
    "SDIOutputWidget",
    "SDIOutputWidgetSize",
    "SDRAMWidget",
    "SDRAMWidgetSize",
    "Scaler1dCt_Coefficient_Table_Offset",
    "Scaler1dCt_FPGA_Control_Offset",
    "Scaler1dCt_RSM_Control_Offset",
    "Scaler1dCt_Scaler_Control_Offset",
    "Scaler1dCt_WIM1_Control_Offset",
    "Scaler1dCt_WIM2_Control_Offset",
    "Scaler4k2kVirtual",
    "Scaler4k2kWidget",
    "Scaler4k2kWidgetSize",
    "Scaler4kVirtual",
    "Scaler4kWidget",
    "Scaler4kWidgetSize",
    "Scaler4kWidget_Coefficient_SubpixelBits",
    "Scaler4kWidget_Coefficient_Taps",
    "Scaler4kWidget_Processor_Offset",
    "SensorReceiverWidget",
    "SensorReceiverWidgetInterruptIndex",
    "SensorReceiverWidgetInterruptOffset",
    "SensorReceiverWidgetSize",
    "SequencerVirtual",
    "SequencerWidget",
    "Si5338Widget",
    "Si5338WidgetSize",
    "SimpleKeyerWidget",
    "SimpleKeyerWidgetSize",
    "PemtoBaseTable",
    "PemtoBootWidget",
    "PemtoBootWidgetSize",
    "PemtoControlPersist",
    "PemtoControlWidget",
    "PemtoControlWidgetSize",
    "PemtoDeviceName",
    "SyncGeneratorVirtual",
    "SyncGeneratorWidget",
    "SyncGeneratorWidgetInterruptIndex",
    "SyncGeneratorWidgetInterruptOffset",
    "SyncGeneratorWidgetSize",
    "SyncGeneratorWidgetSourceComponentIn1",
    "SyncGeneratorWidgetSourceCompositeIn1",
    "SyncGeneratorWidgetSourceExternal",
    "SyncGeneratorWidgetSourceFiberIn1",
    "SyncGeneratorWidgetSourceFiberIn2",
    "SyncGeneratorWidgetSourceFreeRun",
    "SyncGeneratorWidgetSourceHDMIIn1",
    "SyncGeneratorWidgetSourceSDIIn1",
    "SyncGeneratorWidgetSourceSDIIn2",
    "SyncGeneratorWidgetSourceSDIIn3",
    "SyncGeneratorWidgetSourceSDIIn4",
    "SystemMonitorWidget",
    "SystemMonitorWidgetSize",
    "TestSignalVirtual",
    "TestSignalWidget",
    "TestSignalWidgetSize",
    "TimeCodeBurnVirtual",
    "TimeCodeBurnWidget",
    "TimeCodeGenVirtual",
    "TimeCodeGenWidget",
    "TimeCodeWidgetSize",
    "UFCWidget",
    "UFCWidgetSize",
    "VEFirmwareVersionOffset",
    "VideoInterruptWidget",
    "VideoInterruptWidgetSize",
    "VideoRegisterBase",
    "VirtualDeviceName",
    "VirtualRegisterBase",
    "VirtualRegisterSize",
    "WidgetA",
    "WidgetB",
    "WidgetC",
};
// The position in kSuffixes is the feature id, so a dropped or added string would shift every
// later name by one. The assertion catches a wrong length when the test is built; two swapped
// names keep the length and show up only in RowsAreWellFormed. The empty strings, at index 0 and
// once in the middle of the list, hold the places of ids without a name here, so the ids after
// them still line up.
static_assert(sizeof(kSuffixes) / sizeof(kSuffixes[0]) == cVLK4FeatureSlotCount);

// Collects pointers to the rows of one table in stored order, without the terminator. The pointers
// lead into the constant tables themselves, so they stay usable after the call. An include comes
// back as one plain row; the rows of the table it names are not added. The id must be 1 or more
// and below cVLK4FeatureTableCount, since slot 0 holds a null pointer and the loop reads through
// the pointer at once.
std::vector<const VLK4FeatureEntry*> Rows(uint32_t table)
{
    std::vector<const VLK4FeatureEntry*> rows;
    // A table carries no length. Its end is the first row whose minRevision equals
    // cVLK4FeatureTableEnd, and no other field is looked at here, which is why RowsAreWellFormed
    // goes on to check the remaining fields of that last row.
    for (const VLK4FeatureEntry* row = cVLK4FeatureTableArray[table];
         row->minRevision != cVLK4FeatureTableEnd; ++row)
    {
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// Pins the number of each table. The other tests, and the values inside include rows, refer to
// tables by position, so two tables that changed places would send an include to the wrong rows.
TEST(VLK4FeatureTablesTest, ArrayHoldsFifteenTablesAfterAnEmptySlot)
{
    // Id 0 stands for no table. Loops over the array in these tests therefore start at 1.
    EXPECT_EQ(cVLK4FeatureTableArray[0], nullptr);
    // The tables in id order starting from id 1: the audio-buffer defaults are 1, the frame-buffer
    // defaults 6 and the virtual device 15. A new table needs its line here at the matching place,
    // because the loop below runs up to cVLK4FeatureTableCount and indexes this list without a
    // bound of its own.
    const VLK4FeatureEntry* const expected[] = {
        cVLK4AudioBufferDefaultFeatureTable,
        cVLK4TrivakUltraMainFeatureTable,
        cVLK4DravineFeatureTable,
        cVLK4KelpoFeatureTable,
        cVLK4KelpoPPCFeatureTable,
        cVLK4FrameBufferDefaultFeatureTable,
        cVLK4ZefraQuadFeatureTable,
        cVLK4ZefraQuadBaseFeatureTable,
        cVLK4ZefraQuadPPCFeatureTable,
        cVLK4ZefraRackFeatureTable,
        cVLK4OskelFeatureTable,
        cVLK4PemtoFeatureTable,
        cVLK4PemtoBaseFeatureTable,
        cVLK4PemtoPPCFeatureTable,
        cVLK4VirtualDeviceFeatureTable,
    };
    for (uint32_t id = 1; id < cVLK4FeatureTableCount; ++id)
    {
        // The list has no entry for the empty slot, hence the shift by one: id 7 is compared with
        // expected[6], the ZefraQuad table. Comparing the pointers is enough, since each table is
        // a single array.
        EXPECT_EQ(cVLK4FeatureTableArray[id], expected[id - 1]) << "table " << id;
    }
}

// Counts rows as they are stored: the terminator is left out and an include counts as one row,
// however many rows the table behind it has. Adding or removing a row in one of the listed tables
// means changing its number here.
TEST(VLK4FeatureTablesTest, EntryCounts)
{
    // Tables 2, 7, 9, 10, 12 and 14 hold rows whose values are not known; their counts are left out.
    const std::pair<uint32_t, size_t> counts[] = {
        {1, 8}, {3, 123}, {4, 73}, {5, 72}, {6, 49}, {8, 108}, {11, 113}, {13, 125}, {15, 12},
    };
    for (const auto& [table, count] : counts)
    {
        // The table number goes into the message because the loop has no trace of its own, and two
        // differing counts alone would not tell which table changed.
        EXPECT_EQ(Rows(table).size(), count) << "table " << table;
    }
}

// Checks the rules that hold for rows of every table: the id in range, the name matching the id, a
// known value type, at least one value, list entries that resolve, and no repeats except the two
// named below. It works on the raw rows, so a feature that stands both in a table and in the table
// it includes is no repeat here.
TEST(VLK4FeatureTablesTest, RowsAreWellFormed)
{
    // Features that stand twice in one table; the first row holds.
    const std::set<std::pair<uint32_t, uint32_t>> twice = {
        {10, VLK4_Feature_InterruptSource_ButtonChange},
        {11, VLK4_Feature_BootFPGAWidgetPhysicalAddress},
    };
    for (uint32_t table = 1; table < cVLK4FeatureTableCount; ++table)
    {
        SCOPED_TRACE(testing::Message() << "table " << table);
        // The features met so far in this table. It is created anew for each table, because the
        // same feature may well stand in several tables.
        std::map<uint32_t, const VLK4FeatureEntry*> seen;
        const std::vector<const VLK4FeatureEntry*> rows = Rows(table);
        for (const VLK4FeatureEntry* row : rows)
        {
            // These two checks stop the test instead of letting it go on, because the id indexes
            // kSuffixes a few lines below and an id past the end would read outside the array. Id
            // 0 is refused as well, since it belongs to the terminator.
            ASSERT_GT(row->feature, 0u);
            ASSERT_LT(row->feature, cVLK4FeatureSlotCount);
            EXPECT_EQ(row->minRevision, 0);
            // Ties number and name together: id 1 must carry the name VLK4_Feature_ADAV801Widget,
            // because kSuffixes[1] is ADAV801Widget. A row written with the wrong enumerator, or
            // an enumerator with the wrong number, fails here even when its values are right.
            EXPECT_EQ(std::string(row->name), std::string("VLK4_Feature_") + kSuffixes[row->feature]);
            // A real row has a value type from 2 to 5. Type 0 is what the terminator carries, so a
            // row left without a type cannot pass for a filled one.
            EXPECT_GE(row->valueType, 2u);
            EXPECT_LE(row->valueType, 5u);
            EXPECT_GT(row->valueCount, 0u);
            EXPECT_NE(row->values, nullptr);
            if (row->valueType == VLK4_FeatureValueType_Include)
            {
                // An include names one table and no more. IncludesStandWhereTheFormatPutsThem
                // relies on it when it reads the first value as the target.
                EXPECT_EQ(row->valueCount, 1u);
            }
            if (row->valueType == VLK4_FeatureValueType_FeatureList)
            {
                // Every listed feature is a row of the same table.
                for (uint32_t i = 0; i < row->valueCount; ++i)
                {
                    // The values pointer has no type of its own; the value type of the row says
                    // how to read it. For a feature list the values are 32-bit feature ids, so the
                    // cast belongs inside this branch.
                    const uint32_t listed = static_cast<const uint32_t*>(row->values)[i];
                    bool found = false;
                    // Searches all rows and not the map of features seen so far, because a listed
                    // feature may stand further down than the list that names it. As the rows are
                    // raw, a feature supplied only by an included table would not count as found.
                    for (const VLK4FeatureEntry* other : rows)
                    {
                        found = found || other->feature == listed;
                    }
                    EXPECT_TRUE(found) << row->name << " lists " << kSuffixes[listed];
                }
            }
            if (seen.count(row->feature) != 0)
            {
                // Reached only at a second or later row of the same feature. The pair of table and
                // feature must then be in the list of known repeats: the second
                // BootFPGAWidgetPhysicalAddress row in table 11 passes, the same repeat in table 3
                // would fail. An entry in that list permits a repeat and does not demand one.
                EXPECT_EQ(twice.count({table, row->feature}), 1u) << row->name << " stands twice";
            }
            // A repeated feature overwrites the earlier pointer, which does no harm, because only
            // the presence of the key is asked for.
            seen[row->feature] = row;
        }
        // Rows stopped at the terminator, so the number of rows is also its index: with the 8 rows
        // of table 1 it is element 8. Everything but minRevision must be zero or null there. An
        // ordinary row that carried the end marker by mistake would cut the table short, and would
        // be caught here by its feature, values or name.
        const VLK4FeatureEntry& end = *(cVLK4FeatureTableArray[table] + rows.size());
        EXPECT_EQ(end.feature, 0u);
        EXPECT_EQ(end.valueType, 0u);
        EXPECT_EQ(end.valueCount, 0u);
        EXPECT_EQ(end.values, nullptr);
        EXPECT_EQ(end.name, nullptr);
    }
}

// Fixes for each table whether it has an include, where that row stands and which table it pulls
// in. The list of cases is checked in both directions: the tables in it must have exactly one
// include, and the second loop makes sure that the others have none.
TEST(VLK4FeatureTablesTest, IncludesStandWhereTheFormatPutsThem)
{
    // After the device name, or directly before the table's own audio-buffer rows.
    struct Case
    {
        uint32_t table;
        // The feature id that the include row itself carries. It differs with the table pulled in:
        // AudioBufferTable for target 1, ZefraQuadBaseTable for 8, PemtoBaseTable for 13.
        _VLK4Feature include;
        // The index in cVLK4FeatureTableArray of the table pulled in, stored as the only value of
        // the row. By the order pinned in the first test, 1 is the audio-buffer defaults, 8 the
        // ZefraQuad base and 13 the Pemto base.
        uint32_t target;
        // True when the include is the second row, right behind the device name; false when it
        // stands directly ahead of the first of the table's own AudioBufferWidget_ rows.
        bool afterName;
    };
    const Case cases[] = {
        {2, VLK4_Feature_AudioBufferTable, 1, false},  {4, VLK4_Feature_AudioBufferTable, 1, false},
        {5, VLK4_Feature_AudioBufferTable, 1, false},  {10, VLK4_Feature_AudioBufferTable, 1, false},
        {7, VLK4_Feature_ZefraQuadBaseTable, 8, true}, {9, VLK4_Feature_ZefraQuadBaseTable, 8, true},
        {12, VLK4_Feature_PemtoBaseTable, 13, true},   {14, VLK4_Feature_PemtoBaseTable, 13, true},
    };
    // Filled from the cases, so that the second loop need not repeat the table numbers and a new
    // case is left out of that loop by itself.
    std::set<uint32_t> withInclude;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "table " << c.table);
        withInclude.insert(c.table);
        const std::vector<const VLK4FeatureEntry*> rows = Rows(c.table);
        // The number of rows is no valid index and so means that no include has been found yet.
        // The loop uses it to notice a second include, and the assertion after the loop to notice
        // that there was none.
        size_t at = rows.size();
        for (size_t i = 0; i < rows.size(); ++i)
        {
            if (rows[i]->valueType == VLK4_FeatureValueType_Include)
            {
                // At the first include the index still has its starting value and the check
                // passes. At a second one it already holds a real index, so the check fails, and
                // the later row is the one examined further.
                EXPECT_EQ(at, rows.size()) << "more than one include";
                at = i;
            }
        }
        // Must stop the test when no include was found, because the next lines use the index to
        // reach into the rows.
        ASSERT_LT(at, rows.size());
        EXPECT_EQ(rows[at]->feature, c.include);
        EXPECT_EQ(static_cast<const uint32_t*>(rows[at]->values)[0], c.target);
        if (c.afterName)
        {
            // Index 1 together with a string row at index 0 is what being placed after the device
            // name comes down to. The name feature differs between the tables, so only the type of
            // row 0 is compared.
            EXPECT_EQ(at, 1u);
            EXPECT_EQ(rows[0]->valueType, static_cast<uint32_t>(VLK4_FeatureValueType_String));
        }
        else
        {
            // An include as the very last row would leave nothing behind it to compare, and the
            // next line would read past the end of the vector.
            ASSERT_LT(at + 1, rows.size());
            // The 31 characters are the whole literal with its final underscore. It is the
            // underscore that keeps out AudioBufferWidget and AudioBufferWidgetSize, whose names
            // agree with the literal up to that point.
            EXPECT_EQ(std::strncmp(rows[at + 1]->name, "VLK4_Feature_AudioBufferWidget_", 31), 0);
        }
    }
    // The rest of the tables must be free of includes. Tables 1, 8 and 13, the targets above, are
    // among them, so an include goes one level deep and cannot lead back to the table it started
    // from.
    for (uint32_t table = 1; table < cVLK4FeatureTableCount; ++table)
    {
        if (withInclude.count(table) == 0)
        {
            for (const VLK4FeatureEntry* row : Rows(table))
            {
                EXPECT_NE(row->valueType, static_cast<uint32_t>(VLK4_FeatureValueType_Include))
                    << "table " << table;
            }
        }
    }
}

namespace
{

// The expected answer of one integer feature: its values in index order, with the length of the
// list as the expected number of values.
struct Integers
{
    _VLK4Feature feature;
    // Sixty-four bits wide, since several physical addresses, such as 3758133248, do not fit in a
    // signed 32-bit integer. A value written twice is meant to be there twice: {3200, 3200} asks
    // for two values and not for one.
    std::vector<int64_t> values;
};

// The same for a string feature. Most hold one text; the ports of a configuration widget and the
// names of two PPC devices hold several, and their order counts.
struct Strings
{
    _VLK4Feature feature;
    std::vector<std::string> values;
};

// One parameter of the device test: a table and the answers expected once it is loaded. The lists
// are a selection, so a feature of the table that is named in none of them goes unchecked. A new
// row that matters needs an entry here as well as in the table.
struct Device
{
    // Becomes the last part of the test's name, so it must be unique among the devices and consist
    // of letters, digits or underscores, as GoogleTest demands.
    const char* name;
    // The table that is loaded. What it includes is not listed here; the values coming from there
    // are simply among the expected ones.
    _VLK4FeatureTable table;
    std::vector<Integers> integers;
    std::vector<Strings> strings;
    // The first number is an index into kInterruptSources, which leads to the feature and to the
    // value within it. Numbers here must stay below 38.
    std::vector<std::pair<uint32_t, uint64_t>> interrupts; // interrupt source, mask
    // Features that must not exist after loading. They are mostly ones that a related device has,
    // so that a row copied into the wrong table, or an include of the wrong one, is noticed.
    std::vector<_VLK4Feature> absent;
};

// GoogleTest finds this function through the namespace of Device and uses it whenever it prints
// the parameter. Without it the parameter would be shown as a dump of the bytes of the structure.
void PrintTo(const Device& device, std::ostream* out)
{
    *out << device.name;
}

// The feature value that carries each interrupt source, the same on every device.
const std::pair<_VLK4Feature, uint32_t> kInterruptSources[] = {
    {static_cast<_VLK4Feature>(0), 0},
    {VLK4_Feature_InterruptSource_AncExtDone, 0},
    {VLK4_Feature_InterruptSource_AudioWrap, 0},
    {VLK4_Feature_InterruptSource_ButtonChange, 0},
    {VLK4_Feature_InterruptSource_DisplayFifoNotFull, 0},
    {VLK4_Feature_InterruptSource_DriveChange, 0},
    {VLK4_Feature_InterruptSource_IpxFrameDone, 0},
    {VLK4_Feature_InterruptSource_P2PComm1, 0},
    {VLK4_Feature_InterruptSource_P2PComm2, 0},
    {VLK4_Feature_InterruptSource_PowerChange, 0},
    {VLK4_Feature_InterruptSource_SDIInput, 0},
    {VLK4_Feature_InterruptSource_SDIInputFrame, 0},
    {VLK4_Feature_InterruptSource_SDIInput, 1},
    {VLK4_Feature_InterruptSource_SDIInputFrame, 1},
    {VLK4_Feature_InterruptSource_SDIInput, 2},
    {VLK4_Feature_InterruptSource_SDIInputFrame, 2},
    {VLK4_Feature_InterruptSource_SDIInput, 3},
    {VLK4_Feature_InterruptSource_SDIInputFrame, 3},
    {VLK4_Feature_InterruptSource_SensorDone, 0},
    {VLK4_Feature_InterruptSource_Temp1High, 0},
    {VLK4_Feature_InterruptSource_Temp2High, 0},
    {VLK4_Feature_InterruptSource_VP1AncExtractDone_Field0, 0},
    {VLK4_Feature_InterruptSource_VP1AncExtractDone_Field1, 0},
    {VLK4_Feature_InterruptSource_VP1InputVBI_Field0, 0},
    {VLK4_Feature_InterruptSource_VP1InputVBI_Field1, 0},
    {VLK4_Feature_InterruptSource_VP1OutputVBI_Field0, 0},
    {VLK4_Feature_InterruptSource_VP1OutputVBI_Field1, 0},
    {VLK4_Feature_InterruptSource_VP2AncExtractDone_Field0, 0},
    {VLK4_Feature_InterruptSource_VP2AncExtractDone_Field1, 0},
    {VLK4_Feature_InterruptSource_VP2InputVBI_Field0, 0},
    {VLK4_Feature_InterruptSource_VP2InputVBI_Field1, 0},
    {VLK4_Feature_InterruptSource_VP2OutputVBI_Field0, 0},
    {VLK4_Feature_InterruptSource_VP2OutputVBI_Field1, 0},
    {VLK4_Feature_InterruptSource_VideoOutput, 0},
    {VLK4_Feature_InterruptSource_VideoOutputFrame, 0},
    {VLK4_Feature_InterruptSource_VideoOutputFrame2, 0},
    {VLK4_Feature_InterruptSource_VideoOutputFrame4, 0},
    {VLK4_Feature_InterruptSource_VideoOutput, 0},
};
// The interrupt source is the position in the list, so the length is fixed at sources 0 to 37.
// Sources 10 to 17 alternate between SDIInput and SDIInputFrame for inputs 0 to 3: source 14 reads
// value 2 of SDIInput. Sources 33 and 37 both read value 0 of VideoOutput, so a device that lists
// both expects the same mask twice. Entry 0 is only a placeholder, and no device lists it.
static_assert(sizeof(kInterruptSources) / sizeof(kInterruptSources[0]) == 38);

using Masks = std::vector<std::pair<uint32_t, uint64_t>>;

// Appends the second list to a copy of the first. The first parameter is taken by value for that
// reason, so a shared list handed in stays as it was. Nothing is merged: a source that stands in
// both lists is checked twice.
Masks Join(Masks a, const Masks& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Sources 21 to 32, shared by Dravine and Oskel. The twelve masks are bits 4 to 15, one each. The
// bit of a VP2 source is the one next above that of the matching VP1 source: 0x1000 for source 21
// becomes 0x2000 for source 27, and 0x10 for source 23 becomes 0x20 for source 29.
const Masks kVideoProcessorMasks = {
    {21, 0x1000}, {22, 0x4000}, {23, 0x10}, {24, 0x100}, {25, 0x40}, {26, 0x400},
    {27, 0x2000}, {28, 0x8000}, {29, 0x20}, {30, 0x200}, {31, 0x80}, {32, 0x800},
};
// Input and frame sources of four SDI inputs and the two output sources. The bit moves up by one
// with each input: 0x1000, 0x2000, 0x4000, 0x8000 for the input and 0x10000 up to 0x80000 for its
// frame. Kelpo uses the list too, although its SDIInputWidget feature has two values, so the
// number of masks does not follow from the number of widgets.
const Masks kFourInputMasks = {
    {10, 0x1000},  {11, 0x10000}, {12, 0x2000},  {13, 0x20000}, {14, 0x4000},
    {15, 0x40000}, {16, 0x8000},  {17, 0x80000}, {33, 0x100},   {34, 0x400},
};
// Serves both ZefraQuad tables. Join runs while the constants are being initialised and reads the
// list above, so this definition has to stay below it. The four added sources are AncExtDone,
// AudioWrap and the two P2PComm ones.
const Masks kZefraQuadMasks =
    Join(kFourInputMasks, {{1, 0x200000}, {2, 0x100000}, {7, 0x400000}, {8, 0x800000}});
// No sources 10 to 17 here, in step with SDIInputWidget being absent on Pemto. The same bit can
// mean different things on different devices: 0x10000 belongs to SensorDone here and to the frame
// of the first SDI input in kFourInputMasks. Sources 33 and 37 share 0x100 because both read the
// same value of VideoOutput.
const Masks kPemtoMasks = {{2, 0x100000}, {7, 0x400000}, {8, 0x800000}, {18, 0x10000}, {33, 0x100},
                           {34, 0x1000},  {35, 0x2000},  {36, 0x4000},  {37, 0x100}};
// Joined to the masks of the two PPC tables that also expect a boot widget, ZefraQuadPPC and
// PemtoPPC. ZefraRack has the same three sources, but with other bits for DriveChange and
// PowerChange, so it writes out its own list.
const Masks kBootMasks = {{3, 0x1000000}, {5, 0x2000000}, {9, 0x4000000}};

// The number of each register sync mode, the same on each device but Virtual, which expects the
// first of these features to be absent. The numbers do not follow the order of the rows: Field is
// 0 and Frame is 1.
const std::vector<Integers> kRegisterSync = {
    {VLK4_Feature_RegisterSyncMap_Frame, {1}},
    {VLK4_Feature_RegisterSyncMap_Field, {0}},
    {VLK4_Feature_RegisterSyncMap_Immediate, {2}},
    {VLK4_Feature_RegisterSyncMap_External, {3}},
};
// The texts for the four modes of kRegisterSync. Each device that expects one block expects the
// other too.
const std::vector<Strings> kRegisterSyncText = {
    {VLK4_Feature_RegisterSyncString_Frame, {"Frame"}},
    {VLK4_Feature_RegisterSyncString_Field, {"Field"}},
    {VLK4_Feature_RegisterSyncString_Immediate, {"Immediate"}},
    {VLK4_Feature_RegisterSyncString_External, {"External"}},
};
// Eight engines in two groups of four, 64 registers apart like the size of one engine, the second
// group starting at 2048. The interrupt masks run parallel to the engines: value i is 1 shifted
// left by i, so the engine at 2048, index 4, has mask 16. ZefraQuad and Pemto have this block and
// their PPC tables do not, which the absent lists of the latter check through NwlRegisterBase.
const std::vector<Integers> kDmaBackEnd = {
    {VLK4_Feature_NwlRegisterBase, {0x1000000}},
    {VLK4_Feature_NwlEngineWidget, {0, 64, 128, 192, 2048, 2112, 2176, 2240}},
    {VLK4_Feature_NwlEngineSize, {64}},
    {VLK4_Feature_NwlCommonWidget, {4096}},
    {VLK4_Feature_NwlCommonSize, {64}},
    {VLK4_Feature_InterruptSource_NwlDma, {1, 2, 4, 8, 16, 32, 64, 128}},
};
// The code that selects each reference source of the sync generator. Free run is 8, the highest,
// although it stands second in the list.
const std::vector<Integers> kSyncSources = {
    {VLK4_Feature_SyncGeneratorWidgetSourceExternal, {0}},
    {VLK4_Feature_SyncGeneratorWidgetSourceFreeRun, {8}},
    {VLK4_Feature_SyncGeneratorWidgetSourceSDIIn1, {1}},
    {VLK4_Feature_SyncGeneratorWidgetSourceSDIIn2, {2}},
    {VLK4_Feature_SyncGeneratorWidgetSourceFiberIn1, {3}},
    {VLK4_Feature_SyncGeneratorWidgetSourceFiberIn2, {4}},
    {VLK4_Feature_SyncGeneratorWidgetSourceHDMIIn1, {5}},
    {VLK4_Feature_SyncGeneratorWidgetSourceCompositeIn1, {6}},
    {VLK4_Feature_SyncGeneratorWidgetSourceComponentIn1, {7}},
};
// Kept apart from kSyncSources because Kelpo and KelpoPPC lack these inputs. The codes 3 and 4 are
// also those of the two fiber inputs, so on a device that has both blocks one code answers for two
// features, and a code alone does not tell which source is meant.
const std::vector<Integers> kSyncSourcesSDI34 = {
    {VLK4_Feature_SyncGeneratorWidgetSourceSDIIn3, {3}},
    {VLK4_Feature_SyncGeneratorWidgetSourceSDIIn4, {4}},
};
// The counterpart of kSyncSources for Dravine and Oskel, under other feature ids. The codes are
// not all alike: component is 6 and composite 7 here, while the plain sync generator has composite
// at 6 and component at 7. Copying one block to make the other would therefore be wrong.
const std::vector<Integers> kDualSyncSources = {
    {VLK4_Feature_DualSyncGeneratorWidgetSourceExternal, {0}},
    {VLK4_Feature_DualSyncGeneratorWidgetSourceSDIIn1, {1}},
    {VLK4_Feature_DualSyncGeneratorWidgetSourceSDIIn2, {2}},
    {VLK4_Feature_DualSyncGeneratorWidgetSourceFiberIn1, {3}},
    {VLK4_Feature_DualSyncGeneratorWidgetSourceFiberIn2, {4}},
    {VLK4_Feature_DualSyncGeneratorWidgetSourceHDMIIn1, {5}},
    {VLK4_Feature_DualSyncGeneratorWidgetSourceComponentIn1, {6}},
    {VLK4_Feature_DualSyncGeneratorWidgetSourceCompositeIn1, {7}},
    {VLK4_Feature_DualSyncGeneratorWidgetSourceFreeRun, {8}},
};
// TrivakUltra, Kelpo, KelpoPPC and ZefraRack include table 1, the audio-buffer defaults; the
// ZefraQuad and Pemto tables include their base table instead. All of them must answer the same
// seven values, so the block checks the result of loading, whichever table a row comes from.
const std::vector<Integers> kAudioBufferDefaults = {
    {VLK4_Feature_AudioBufferWidget_BurstSize, {1024}},
    {VLK4_Feature_AudioBufferWidget_VLK4_AudioFormat_8Channel_48kHz, {0}},
    {VLK4_Feature_AudioBufferWidget_VLK4_AudioFormat_16Channel_48kHz, {2}},
    {VLK4_Feature_AudioBufferWidget_VLK4_AudioFormat_8Channel_96kHz, {0}},
    {VLK4_Feature_AudioBufferWidget_VLK4_AudioFormat_16Channel_96kHz, {0}},
    {VLK4_Feature_AudioBufferWidget_SampleFormat_1Sample_32Bit, {2}},
    {VLK4_Feature_AudioBufferWidget_SampleFormat_4Sample_24Bit, {0}},
};
// Two windows with a register base, a physical address and a size each, expected on ZefraQuadPPC,
// PemtoPPC and ZefraRack. In hexadecimal CS3 maps register 0x4000000 to address 0xD0000000, and
// CS2 maps 0x4010000 to 0xD0008000. The addresses lie above the range of a signed 32-bit integer
// and must come back as positive numbers.
const std::vector<Integers> kLocalBus = {
    {VLK4_Feature_CS2RegisterBase, {67174400}},
    {VLK4_Feature_CS2PhysicalAddress, {3489693696}},
    {VLK4_Feature_CS2MapSize, {2}},
    {VLK4_Feature_CS3RegisterBase, {67108864}},
    {VLK4_Feature_CS3PhysicalAddress, {3489660928}},
    {VLK4_Feature_CS3MapSize, {256}},
};
// Holds for TrivakUltra, ZefraRack and the two ZefraQuad tables. The Pemto tables have the same
// frequency but other registers, 3033 and 3034, and Kelpo has one DeviceTimeRegister instead of a
// low and a high one, so those devices carry their own entries.
const std::vector<Integers> kDeviceTime = {
    {VLK4_Feature_DeviceTimeFrequency, {48000}},
    {VLK4_Feature_DeviceTimeRegisterLow, {217}},
    {VLK4_Feature_DeviceTimeRegisterHigh, {218}},
};

// Joins whole blocks, in order, into one list of expectations. T has to be written out by the
// caller, because it cannot be deduced from nested braces. Nothing is replaced: when two blocks
// name the same feature with different values, both are checked and one must fail, so a value that
// differs between devices has to stay out of the shared blocks.
template <typename T> std::vector<T> All(std::initializer_list<std::vector<T>> parts)
{
    std::vector<T> all;
    for (const std::vector<T>& part : parts)
    {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The values of TrivakUltra that no shared block covers. Three of them meet in the coefficient
// tests: the first Scaler4kWidget base, 2179072, is 0x214000; the coefficient table lies 12288, or
// 0x3000, further; and the processor offset 16384 adds 0x4000 for the second table, which gives
// 0x7000 from the scaler. Changing one of these features moves the registers which those tests
// look at.
const std::vector<Integers> kTrivakUltra = {
    {VLK4_Feature_VideoRegisterBase, {0}},
    {VLK4_Feature_VirtualRegisterBase, {0x8000000}},
    {VLK4_Feature_AESControlWidget, {2097152}},
    {VLK4_Feature_AESControlWidgetSize, {0x40}},
    {VLK4_Feature_AudioBufferWidget, {192}},
    {VLK4_Feature_DeBayerWidget, {2688, 2752, 2816, 2880}},
    {VLK4_Feature_BayerFramerWidget, {3200, 3200}},
    {VLK4_Feature_CSCWidget, {768, 832, 896, 960, 3520, 3584, 3648, 3712}},
    {VLK4_Feature_ConfigFPGAWidget, {0x210000, 0x220000, 0x230000}},
    {VLK4_Feature_ConfigFPGAWidgetSize, {65536}},
    {VLK4_Feature_DualLinkInWidget, {1920, 1984, 2048, 2112}},
    {VLK4_Feature_DualLinkOutWidget, {1664, 1728, 1792, 1856}},
    {VLK4_Feature_ExpansionSlotWidget, {1280, 1344}},
    {VLK4_Feature_FrameBufferPlayWidget, {256, 320, 384, 448, 3840, 3776}},
    {VLK4_Feature_FrameBufferCaptureWidget, {2944, 3008, 3072, 3136}},
    {VLK4_Feature_TrivakUltraControlWidget, {0}},
    {VLK4_Feature_LUT1DWidget, {1408, 1472, 1536, 1600}},
    {VLK4_Feature_PMBusWidget, {0x200100}},
    {VLK4_Feature_PMBusWidgetSize, {256}},
    {VLK4_Feature_Scaler4kWidget, {2179072, 2244608}},
    {VLK4_Feature_Scaler4kWidgetSize, {16384}},
    {VLK4_Feature_SDIInputWidget, {512, 576, 640, 704}},
    {VLK4_Feature_SDIOutputWidget, {512, 576, 640, 704}},
    {VLK4_Feature_SyncGeneratorWidget, {128}},
    {VLK4_Feature_LTCIOWidget, {2097216}},
    {VLK4_Feature_AncInserterWidget, {2560}},
    {VLK4_Feature_AncExtractorWidget, {2624}},
    {VLK4_Feature_InterruptControlWidget, {3904, 3904}},
    {VLK4_Feature_InterruptControlWidgetSize, {64, 64}},
    {VLK4_Feature_HDMI4kOutWidget, {1152}},
    {VLK4_Feature_HDMI4kOutExpWidget, {2359296}},
    {VLK4_Feature_HDMI4kOutExpSize, {64}},
    {VLK4_Feature_C763IfWidget, {2496}},
    {VLK4_Feature_C763IfWidgetSze, {64}},
    {VLK4_Feature_C763Widget, {2359552}},
    {VLK4_Feature_SequencerWidget, {16384, 16448, 16512, 16576}},
    {VLK4_Feature_SequencerVirtual, {16640, 16704, 16768, 16832}},
    {VLK4_Feature_FrameBufferVirtual, {256, 320, 384, 448, 512, 576, 640, 704}},
    {VLK4_Feature_FrameBufferPlayVirtual, {512, 576, 640, 704, 3136, 3200}},
    {VLK4_Feature_CSCVirtual, {1408, 1472, 1536, 1600, 1664, 1728, 1792, 1856}},
    {VLK4_Feature_AudioBufferVirtual, {0x540}},
    {VLK4_Feature_InterruptControlVirtual, {2944, 2944}},
    {VLK4_Feature_TUDeinterlacerVirtual, {3264}},
    {VLK4_Feature_OuputLineDelays, {2}},
    {VLK4_Feature_SyncGeneratorWidgetInterruptIndex, {1}},
    {VLK4_Feature_SyncGeneratorWidgetInterruptOffset, {6}},
    {VLK4_Feature_SDIInputWidgetInterruptIndex, {0}},
    {VLK4_Feature_SDIInputWidgetInterruptOffset, {6}},
    {VLK4_Feature_GenlockWidget_XptMode, {4}},
    {VLK4_Feature_FrameBufferMemorySize, {1073741824}},
    {VLK4_Feature_Scaler4kWidget_Processor_Offset, {0, 8192, 16384, 24576}},
    {VLK4_Feature_Scaler1dCt_Coefficient_Table_Offset, {12288}},
    {VLK4_Feature_PMBusDeviceList, {65, 66}},
    {VLK4_Feature_LUT1DTable, {16384, 32768, 49152, 65536}},
    {VLK4_Feature_LUT1DWidget_NumLUTs, {2, 2, 2, 2}},
    {VLK4_Feature_HardwareStatusRegisterOffset, {0}},
    {VLK4_Feature_AEFirmwareVersionOffset, {0x200004}},
    {VLK4_Feature_VEFirmwareVersionOffset, {0x240004}},
    {VLK4_Feature_AudioBufferWidget_NumPlayStreams, {7}},
    {VLK4_Feature_InterruptSource_VideoOutputFramePulse, {0x200000}},
    {VLK4_Feature_InterruptSource_SPIMaster, {0x200}},
};

// The virtual bases run from 0 to 576 in steps of 64, which makes ten blocks and fills the 640
// registers of VirtualRegisterSize exactly. Another virtual widget would need a larger size as
// well. The physical addresses are separate features and run parallel to the register bases, so
// the two C763 widgets have two values in each.
const std::vector<Integers> kDravine = {
    {VLK4_Feature_VideoRegisterBase, {0}},
    {VLK4_Feature_VirtualRegisterBase, {131072}},
    {VLK4_Feature_VirtualRegisterSize, {640}},
    {VLK4_Feature_ADAV801Widget, {1408}},
    {VLK4_Feature_AnalogComponentInWidget, {960}},
    {VLK4_Feature_AnalogComponentOutWidget, {1024}},
    {VLK4_Feature_AnalogCompositeInWidget, {832}},
    {VLK4_Feature_AnalogCompositeOutWidget, {896}},
    {VLK4_Feature_AncInserterWidget, {3392, 3456, 3520, 3584, 3648, 3712}},
    {VLK4_Feature_AncExtractorWidget, {3264, 3328}},
    {VLK4_Feature_AudioInExpansionWidget, {2752}},
    {VLK4_Feature_AudioInMainWidget, {2816}},
    {VLK4_Feature_AudioOutExpansionWidget, {2880}},
    {VLK4_Feature_AudioOutMainWidget, {2944}},
    {VLK4_Feature_AudioProcWidget, {0xA40, 0xA80}},
    {VLK4_Feature_AudioProcWidgetSize, {0x40}},
    {VLK4_Feature_AudioMemoryWidget, {3008}},
    {VLK4_Feature_C763IfWidget, {1472, 2048}},
    {VLK4_Feature_C763Widget, {4096, 4224}},
    {VLK4_Feature_C763WidgetSize, {128}},
    {VLK4_Feature_CSCWidget, {1728, 2304}},
    {VLK4_Feature_DualLinkInWidget, {448, 704}},
    {VLK4_Feature_DualLinkOutWidget, {512, 768}},
    {VLK4_Feature_DualSyncGeneratorWidget, {1280}},
    {VLK4_Feature_EmbeddedAudioInWidget, {3136}},
    {VLK4_Feature_GenlockWidget, {1216}},
    {VLK4_Feature_GlobalAudioWidget, {192}},
    {VLK4_Feature_HardwareRegistersWidget, {64}},
    {VLK4_Feature_HDMIInWidget, {1088}},
    {VLK4_Feature_HDMIOutWidget, {1152}},
    {VLK4_Feature_MixerKeyerWidget, {1792, 2368}},
    {VLK4_Feature_DolbyWidget, {16}},
    {VLK4_Feature_DolbyWidgetSize, {4}},
    {VLK4_Feature_BootFPGAWidget, {4352}},
    {VLK4_Feature_BootFPGAWidgetSize, {256}},
    {VLK4_Feature_RGBProcAmpWidget, {1600, 2176}},
    {VLK4_Feature_SDIInputWidget, {320, 384, 576, 640}},
    {VLK4_Feature_SDIOutputWidget, {320, 384, 576, 640}},
    {VLK4_Feature_SDRAMWidget, {128}},
    {VLK4_Feature_SystemMonitorWidget, {256}},
    {VLK4_Feature_VideoInterruptWidget, {0}},
    {VLK4_Feature_FrameBufferWidget, {1664, 2240}},
    {VLK4_Feature_UFCWidget, {0x600, 0x840, 0x540}},
    {VLK4_Feature_UFCWidgetSize, {0x40}},
    {VLK4_Feature_ROICursorGenWidget, {1856, 2432}},
    {VLK4_Feature_IMMRPCIe1Widget, {65536}},
    {VLK4_Feature_IMMRPCIe1WidgetSize, {4096}},
    {VLK4_Feature_HDMIOutWidgetNoSourceMapping, {1}},
    {VLK4_Feature_DownConvertWidget, {1344}},
    {VLK4_Feature_RQ7BootWidget, {0}},
    {VLK4_Feature_C763WidgetPhysicalAddress, {3221225472, 3221225728}},
    {VLK4_Feature_BootFPGAWidgetPhysicalAddress, {3489660928}},
    {VLK4_Feature_IMMRPCIe1WidgetPhysicalAddress, {3758133248}},
    {VLK4_Feature_FrameBufferVirtual, {0, 64}},
    {VLK4_Feature_DualLinkInVirtual, {128, 192}},
    {VLK4_Feature_DualLinkOutVirtual, {256, 320}},
    {VLK4_Feature_AncExtractorVirtual, {384}},
    {VLK4_Feature_AncInserterVirtual, {448}},
    {VLK4_Feature_CSCVirtual, {512, 576}},
};

// The virtual blocks are laid out as on Dravine, while many of the widget bases differ.
// BootFPGAWidgetPhysicalAddress stands twice in this table, and one value is expected all the
// same: a repeated row must not add a second value to the feature.
const std::vector<Integers> kOskel = {
    {VLK4_Feature_VideoRegisterBase, {0}},
    {VLK4_Feature_VirtualRegisterBase, {131072}},
    {VLK4_Feature_VirtualRegisterSize, {640}},
    {VLK4_Feature_ADAV801Widget, {1408}},
    {VLK4_Feature_AnalogVideoInOskelWidget, {832}},
    {VLK4_Feature_AnalogVideoOutOskelWidget, {896}},
    {VLK4_Feature_AncInserterWidget, {3392, 3456, 3520, 3584, 3648, 3712}},
    {VLK4_Feature_AncExtractorWidget, {3264, 3328}},
    {VLK4_Feature_AudioCrosspointOskelWidget, {2752}},
    {VLK4_Feature_AudioProcOskelWidget, {2624}},
    {VLK4_Feature_AudioProcOskelWidgetSize, {128}},
    {VLK4_Feature_AudioMemoryOskelWidget, {3008}},
    {VLK4_Feature_AudioMixDownOskelWidget, {2560}},
    {VLK4_Feature_CSCWidget, {1728}},
    {VLK4_Feature_CTLFrameRateConverterWidget, {2368}},
    {VLK4_Feature_CVTDeinterlacerWidget, {2240}},
    {VLK4_Feature_DualLinkInWidget, {448, 704}},
    {VLK4_Feature_DualLinkOutWidget, {512, 768}},
    {VLK4_Feature_DualSyncGeneratorWidget, {1152, 1280}},
    {VLK4_Feature_EmbeddedAudioInWidget, {3136}},
    {VLK4_Feature_GenlockWidget, {1088, 1216}},
    {VLK4_Feature_GlobalAudioWidget, {192}},
    {VLK4_Feature_HardwareRegistersWidget, {64}},
    {VLK4_Feature_HDMIInAdv7619Widget, {0x3c0}},
    {VLK4_Feature_HDMIOutWidget, {1024}},
    {VLK4_Feature_MixerKeyerWidget, {1792}},
    {VLK4_Feature_RGBProcAmpWidget, {1600}},
    {VLK4_Feature_SDIInputWidget, {320, 384, 576, 640, 2304}},
    {VLK4_Feature_SDIOutputWidget, {320, 384, 576, 640, 2304}},
    {VLK4_Feature_SDRAMWidget, {128}},
    {VLK4_Feature_Si5338Widget, {2432}},
    {VLK4_Feature_SystemMonitorWidget, {256}},
    {VLK4_Feature_VideoInterruptWidget, {0}},
    {VLK4_Feature_FrameBufferWidget, {1664}},
    {VLK4_Feature_UFCWidget, {0x600, 0x7C0, 0x540}},
    {VLK4_Feature_ROICursorGenWidget, {1856}},
    {VLK4_Feature_IMMRPCIe1Widget, {65536}},
    {VLK4_Feature_IMMRPCIe1WidgetSize, {4096}},
    {VLK4_Feature_RQ7BootWidget, {4352}},
    {VLK4_Feature_BootFPGAWidget, {4352}},
    {VLK4_Feature_BootFPGAWidgetSize, {256}},
    {VLK4_Feature_BootFPGAWidgetPhysicalAddress, {3489660928}},
    {VLK4_Feature_IMMRPCIe1WidgetPhysicalAddress, {3758133248}},
    {VLK4_Feature_HDMIOutWidgetNoSourceMapping, {1}},
    {VLK4_Feature_FrameBufferVirtual, {0, 64}},
    {VLK4_Feature_DualLinkInVirtual, {128, 192}},
    {VLK4_Feature_DualLinkOutVirtual, {256, 320}},
    {VLK4_Feature_AncExtractorVirtual, {384}},
    {VLK4_Feature_AncInserterVirtual, {448}},
    {VLK4_Feature_CSCVirtual, {512, 576}},
};

// What Kelpo and KelpoPPC have in common. The base of KelpoControlWidget is left out because it
// differs, 0 on the one and 64 on the other, and so are the device names, which are separate
// features. The virtual bases of the dual-link widgets are interleaved, in at 576, out at 640, in
// at 704 and so on, so neither list is contiguous.
const std::vector<Integers> kKelpo = {
    {VLK4_Feature_VideoRegisterBase, {0}},
    {VLK4_Feature_VirtualRegisterBase, {0x8000000}},
    {VLK4_Feature_SyncGeneratorWidget, {128}},
    {VLK4_Feature_AudioBufferWidget, {0xC0}},
    {VLK4_Feature_FrameBufferWidget, {256, 320, 384, 448}},
    {VLK4_Feature_SDIInputWidget, {512, 576}},
    {VLK4_Feature_SDIOutputWidget, {512, 576}},
    {VLK4_Feature_CSCWidget, {640, 704, 768, 832}},
    {VLK4_Feature_DualLinkOutWidget, {1280, 1344, 1728, 1792}},
    {VLK4_Feature_DualLinkInWidget, {1408, 1472}},
    {VLK4_Feature_HDMIInWidget, {1024}},
    {VLK4_Feature_IMBLVDSOutWidget, {1216}},
    {VLK4_Feature_IntopixJP2KDecWidget, {16384}},
    {VLK4_Feature_IntopixJP2KDecWidgetSize, {16384}},
    {VLK4_Feature_GhostbusterWidget, {1536}},
    {VLK4_Feature_SimpleKeyerWidget, {1088, 1152}},
    {VLK4_Feature_UFCWidget, {0x380, 0x3C0}},
    {VLK4_Feature_FrameBufferVirtual, {256, 320, 384, 448}},
    {VLK4_Feature_SyncGeneratorVirtual, {512}},
    {VLK4_Feature_DualLinkInVirtual, {576, 704, 832, 960}},
    {VLK4_Feature_DualLinkOutVirtual, {640, 768, 896, 1024}},
    {VLK4_Feature_AudioBufferVirtual, {0x440}},
    {VLK4_Feature_CSCVirtual, {1152, 1216, 1280, 1344}},
    {VLK4_Feature_PMBusDeviceList, {26, 126}},
    {VLK4_Feature_DeviceTimeRegister, {0}},
    {VLK4_Feature_DeviceTimeFrequency, {48000}},
    {VLK4_Feature_AudioBufferWidget_NumPlayStreams, {7}},
};

// Expected of ZefraQuad and ZefraQuadPPC alike, which both include table 8. The LUT lists run
// parallel: each of the five values belongs to the LUT1DWidget of the same index. Their tables are
// 16384 apart, the value of LUT1DTableSize, and the last one ends at 98304, where the ProRes
// encoder begins.
const std::vector<Integers> kZefraQuadBase = {
    {VLK4_Feature_VideoRegisterBase, {0}},
    {VLK4_Feature_VirtualRegisterBase, {134217728}},
    {VLK4_Feature_AudioBufferWidget, {0xBC0}},
    {VLK4_Feature_DeBayerWidget, {2240, 2304, 2368, 2432}},
    {VLK4_Feature_BayerFramerWidget, {2496}},
    {VLK4_Feature_CSCWidget, {1664, 1728, 1792, 1856, 1920}},
    {VLK4_Feature_DualLinkInWidget, {1088, 1152, 1216, 1280}},
    {VLK4_Feature_DualLinkOutWidget, {1344, 1408, 1472, 1536, 1600}},
    {VLK4_Feature_FrameBufferPlayWidget, {256, 320, 384, 448}},
    {VLK4_Feature_FrameBufferCaptureWidget, {512, 576, 640, 704}},
    {VLK4_Feature_HDMI4kOutWidget, {2752}},
    {VLK4_Feature_LUT1DWidget, {1984, 2048, 2112, 2176, 3072}},
    {VLK4_Feature_SDIInputWidget, {768, 832, 896, 960}},
    {VLK4_Feature_SDIOutputWidget, {768, 832, 896, 960, 1024}},
    {VLK4_Feature_SyncGeneratorWidget, {192}},
    {VLK4_Feature_ProResDecoderWidget, {2816}},
    {VLK4_Feature_ProResEncoderWidget, {98304}},
    {VLK4_Feature_ProResEncoderWidgetSize, {16384}},
    {VLK4_Feature_Scaler4k2kWidget, {2560}},
    {VLK4_Feature_PanelDisplayWidget, {2688}},
    {VLK4_Feature_AncExtractorWidget, {2944}},
    {VLK4_Feature_LTCIOWidget, {3200}},
    {VLK4_Feature_TestSignalWidget, {2624, 3264}},
    {VLK4_Feature_TimeCodeBurnWidget, {3328}},
    {VLK4_Feature_P2PCommWidget, {3392}},
    {VLK4_Feature_TimeCodeGenWidget, {2880}},
    {VLK4_Feature_HDMIOutWidget, {2752}},
    {VLK4_Feature_AncInserterWidget, {2880}},
    {VLK4_Feature_FrameBufferCaptureVirtual, {256, 320, 384, 448}},
    {VLK4_Feature_FrameBufferPlayVirtual, {512, 576, 640, 704}},
    {VLK4_Feature_SyncGeneratorVirtual, {512}},
    {VLK4_Feature_DualLinkInVirtual, {576, 640, 704, 768}},
    {VLK4_Feature_DualLinkOutVirtual, {832, 896, 960, 1024, 1088}},
    {VLK4_Feature_AudioBufferVirtual, {0x480}},
    {VLK4_Feature_ProResDecoderVirtual, {1216}},
    {VLK4_Feature_ProResEncoderVirtual, {1280}},
    {VLK4_Feature_AncInserterVirtual, {1344}},
    {VLK4_Feature_AncExtractorVirtual, {1408}},
    {VLK4_Feature_CSCVirtual, {1472, 1536, 1600, 1664, 1728}},
    {VLK4_Feature_Scaler4k2kVirtual, {1792}},
    {VLK4_Feature_HDMI4kOutVirtual, {1856}},
    {VLK4_Feature_TestSignalVirtual, {1920, 1984}},
    {VLK4_Feature_LTCIOVirtual, {2048}},
    {VLK4_Feature_TimeCodeBurnVirtual, {2112}},
    {VLK4_Feature_PanelDisplayVirtual, {2176}},
    {VLK4_Feature_SDIInputVirtual, {2304, 2368, 2432, 2496}},
    {VLK4_Feature_SDIOutputVirtual, {2560, 2624, 2688, 2752, 2816}},
    {VLK4_Feature_TimeCodeGenVirtual, {2944}},
    {VLK4_Feature_GenlockWidget_XptMode, {4}},
    {VLK4_Feature_AudioBufferWidget_NumPlayStreams, {2}},
    {VLK4_Feature_FrameBufferMemorySize, {1073741824}},
    {VLK4_Feature_LUT1DTable, {16384, 32768, 49152, 65536, 81920}},
    {VLK4_Feature_LUT1DTableSize, {16384}},
    {VLK4_Feature_LUT1DWidget_NumLUTs, {1, 1, 1, 1, 1}},
    {VLK4_Feature_LUT1DWidget_NumChannels, {3, 3, 3, 3, 3}},
    {VLK4_Feature_LUT1DWidget_NumEntries, {4096, 4096, 4096, 4096, 4096}},
};

// Added for the two PPC tables that also take kLocalBus. The numbers depend on each other: the
// widget base 67108864 and size 256 equal the register base and map size of CS3, and the write
// register 67174400 is the register base of CS2. A change to one block has to be carried over to
// the other.
const std::vector<Integers> kProcessorSide = {
    {VLK4_Feature_BootFPGAWidget, {67108864}},
    {VLK4_Feature_BootFPGAWidgetSize, {256}},
    {VLK4_Feature_BootFPGAConfigWriteRegister, {67174400}},
};

// The ProRes decoder and encoder take 32 registers each, so the encoder at 1120 begins where the
// decoder at 1088 ends and the two share one step of 64. A default of 64 for either size would
// make them overlap.
const std::vector<Integers> kZefraRack = {
    {VLK4_Feature_VideoRegisterBase, {0}},
    {VLK4_Feature_VirtualRegisterBase, {134217728}},
    {VLK4_Feature_VideoInterruptWidget, {0}},
    {VLK4_Feature_SyncGeneratorWidget, {64}},
    {VLK4_Feature_UFCWidget, {0x80}},
    {VLK4_Feature_SDIInputWidget, {192, 256}},
    {VLK4_Feature_SDIOutputWidget, {192, 256}},
    {VLK4_Feature_HDMIInWidget, {320}},
    {VLK4_Feature_HDMIOutWidget, {384}},
    {VLK4_Feature_AnalogComponentInWidget, {448}},
    {VLK4_Feature_AnalogComponentOutWidget, {512}},
    {VLK4_Feature_LTCIOWidget, {576}},
    {VLK4_Feature_TestSignalWidget, {640}},
    {VLK4_Feature_TimeCodeBurnWidget, {704}},
    {VLK4_Feature_HardwareRegistersWidget, {1024}},
    {VLK4_Feature_ZefraRackBootWidget, {0}},
    {VLK4_Feature_LTCControlWidget, {0xFF0}},
    {VLK4_Feature_AudioBufferWidget, {832}},
    {VLK4_Feature_ReferenceInputWidget, {0x380}},
    {VLK4_Feature_ZefraRackControlWidget, {960, 1280}},
    {VLK4_Feature_ProResDecoderWidget, {1088}},
    {VLK4_Feature_ProResDecoderWidgetSize, {32}},
    {VLK4_Feature_ProResEncoderWidget, {1120}},
    {VLK4_Feature_ProResEncoderWidgetSize, {32}},
    {VLK4_Feature_SyncGeneratorVirtual, {512}},
    {VLK4_Feature_AudioBufferVirtual, {1088}},
    {VLK4_Feature_ProResDecoderVirtual, {1152}},
    {VLK4_Feature_ProResEncoderVirtual, {1216}},
    {VLK4_Feature_SDIOutputVirtual, {1280, 1344}},
    {VLK4_Feature_AudioBufferWidget_NumPlayStreams, {7}},
};

// Expected of Pemto and PemtoPPC alike, which both include table 13. Lists for one kind of widget
// run parallel by index and are not sorted: the sixth CSC widget, at 7040, goes with the sixth
// virtual base, 4096. The LUT tables are 16384 apart with one gap after 81920, because 98304
// belongs to the ProRes encoder, whose size is also 16384; the next table follows at 114688.
const std::vector<Integers> kPemtoBase = {
    {VLK4_Feature_VideoRegisterBase, {0}},
    {VLK4_Feature_VirtualRegisterBase, {134217728}},
    {VLK4_Feature_PersistRegisterBase, {150994944}},
    {VLK4_Feature_PemtoControlPersist, {0}},
    {VLK4_Feature_InterruptControlWidget, {4096, 4096}},
    {VLK4_Feature_AudioBufferWidget, {0xBC0}},
    {VLK4_Feature_DeBayerWidget, {2240, 2304, 2368, 2432, 6464, 6528}},
    {VLK4_Feature_CSCWidget, {1664, 1728, 1792, 1856, 1920, 7040, 5888, 5952, 6016, 6080, 6208, 6272, 6976}},
    {VLK4_Feature_DualLinkOutWidget, {1344, 1408, 1472, 1536, 1600, 3904}},
    {VLK4_Feature_FrameBufferPlayWidget,
     {256, 320, 384, 448, 4352, 4416, 5504, 5568, 4928, 4032, 4480, 4544, 4608, 4672, 4800, 4864}},
    {VLK4_Feature_FrameBufferCaptureWidget, {512, 576, 640, 704}},
    {VLK4_Feature_HDMI4kOutWidget, {2752, 3456}},
    {VLK4_Feature_LUT1DWidget, {1984, 2048, 2112, 2176, 3072, 6336, 6400, 6912, 7104, 7168, 7232, 7296}},
    {VLK4_Feature_SDIOutputWidget, {768, 832, 896, 960, 1024, 3840}},
    {VLK4_Feature_SyncGeneratorWidget, {192}},
    {VLK4_Feature_PtoIConverterWidget, {5632, 6848}},
    {VLK4_Feature_ProResDecoderWidget, {2816}},
    {VLK4_Feature_ProResEncoderWidget, {98304}},
    {VLK4_Feature_ProResEncoderWidgetSize, {16384}},
    {VLK4_Feature_Scaler4k2kWidget, {2560}},
    {VLK4_Feature_FastPreviewWidget, {5824, 6592, 6656}},
    {VLK4_Feature_SensorReceiverWidget, {0x440, 0x480}},
    {VLK4_Feature_PanelDisplayWidget, {2688}},
    {VLK4_Feature_LTCIOWidget, {3200}},
    {VLK4_Feature_SimpleKeyerWidget, {3968}},
    {VLK4_Feature_P2PCommWidget, {3392}},
    {VLK4_Feature_TimeCodeGenWidget, {3520}},
    {VLK4_Feature_SequencerWidget, {16384, 16448, 16512, 16576}},
    {VLK4_Feature_HistogramWidget, {6144}},
    {VLK4_Feature_LUT1DMasterWidget, {5888}},
    {VLK4_Feature_RawCalibrationWidget, {7360}},
    {VLK4_Feature_HDMIOutWidget, {2752}},
    {VLK4_Feature_AncInserterWidget, {2880}},
    {VLK4_Feature_TestSignalWidget, {2624, 3264}},
    {VLK4_Feature_TimeCodeBurnWidget, {3328}},
    {VLK4_Feature_FrameBufferCaptureVirtual, {256, 320, 384, 448}},
    {VLK4_Feature_FrameBufferPlayVirtual,
     {768, 832, 896, 960, 1024, 1088, 3840, 3904, 4480, 4544, 4608, 4672, 4736, 4800, 5888, 5952}},
    {VLK4_Feature_SyncGeneratorVirtual, {1152}},
    {VLK4_Feature_DualLinkOutVirtual, {1472, 1536, 1600, 1664, 1728, 3648}},
    {VLK4_Feature_AudioBufferVirtual, {0x700}},
    {VLK4_Feature_ProResDecoderVirtual, {1856}},
    {VLK4_Feature_ProResEncoderVirtual, {1920}},
    {VLK4_Feature_AncInserterVirtual, {1984}},
    {VLK4_Feature_AncExtractorVirtual, {2048}},
    {VLK4_Feature_CSCVirtual, {2112, 2176, 2240, 2304, 2368, 4096, 4160, 4224, 4288, 4352, 4416, 4864, 5568}},
    {VLK4_Feature_Scaler4k2kVirtual, {2432}},
    {VLK4_Feature_HDMI4kOutVirtual, {2496, 2560}},
    {VLK4_Feature_TestSignalVirtual, {2624, 2688}},
    {VLK4_Feature_LTCIOVirtual, {2752}},
    {VLK4_Feature_TimeCodeBurnVirtual, {2816}},
    {VLK4_Feature_PanelDisplayVirtual, {2880}},
    {VLK4_Feature_SDIOutputVirtual, {3200, 3264, 3328, 3392, 3456, 3712}},
    {VLK4_Feature_TimeCodeGenVirtual, {3584}},
    {VLK4_Feature_FastPreviewVirtual, {3968, 4928, 4992}},
    {VLK4_Feature_LUT1DVirtual, {5120, 1440, 5248, 5312, 5376, 5440, 5504, 5568, 5632, 5696, 5760, 5824}},
    {VLK4_Feature_SequencerVirtual, {16640, 16704, 16768, 16832}},
    {VLK4_Feature_HistogramVirtual, {16896}},
    {VLK4_Feature_InterruptControlVirtual, {5440, 5504}},
    {VLK4_Feature_GenlockWidget_XptMode, {4}},
    {VLK4_Feature_AudioBufferWidget_NumPlayStreams, {2}},
    {VLK4_Feature_FrameBufferMemorySize, {1073741824}},
    {VLK4_Feature_LUT1DTable,
     {16384, 32768, 49152, 65536, 81920, 114688, 131072, 147456, 163840, 180224, 196608, 212992}},
    {VLK4_Feature_LUT1DTableSize, {16384}},
    {VLK4_Feature_LUT1DWidget_NumLUTs, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    {VLK4_Feature_SyncGeneratorWidgetInterruptIndex, {0}},
    {VLK4_Feature_SyncGeneratorWidgetInterruptOffset, {6}},
    {VLK4_Feature_SensorReceiverWidgetInterruptIndex, {1}},
    {VLK4_Feature_SensorReceiverWidgetInterruptOffset, {6}},
    {VLK4_Feature_DeviceTimeFrequency, {48000}},
    {VLK4_Feature_DeviceTimeRegisterLow, {3033}},
    {VLK4_Feature_DeviceTimeRegisterHigh, {3034}},
    {VLK4_Feature_InterruptSource_VideoOutputFramePulse, {0x200}},
};

// A small table with values that are easy to tell apart: widgets A, B and C hold the numbers 0 to
// 8 in order, so a mixed-up feature or index shows at once. It has a NwlRegisterBase but no
// engine, and the device entry checks that absence.
const std::vector<Integers> kVirtualDevice = {
    {VLK4_Feature_VideoRegisterBase, {0}},
    {VLK4_Feature_VirtualRegisterBase, {131072}},
    {VLK4_Feature_NwlRegisterBase, {65536}},
    {VLK4_Feature_WidgetA, {0, 1, 2}},
    {VLK4_Feature_WidgetB, {3, 4, 5}},
    {VLK4_Feature_WidgetC, {6, 7, 8}},
    {VLK4_Feature_Scaler4kWidget, {2179072, 2195456}},
    {VLK4_Feature_Scaler4kWidgetSize, {16384}},
    {VLK4_Feature_ExpansionSlotWidget, {1280, 1344}},
    {VLK4_Feature_ExpansionSlotWidgetSize, {64}},
};

// Eleven of the fifteen tables. The audio-buffer defaults and the two base tables take part only
// through the includes of others, and the frame-buffer defaults have a test of their own at the
// end. All and Join read the blocks above while this list is being initialised, so it has to stay
// below them. Values that differ within a family, such as a control widget at 0 or 64 and the P2P
// endpoint at 2 or 1, are written in the entries themselves.
const std::vector<Device> kDevices = {
    {"TrivakUltra",
     VLK4_FeatureTable_TrivakUltraMain,
     All<Integers>({kTrivakUltra, kRegisterSync, kSyncSources, kSyncSourcesSDI34, kDmaBackEnd, kDeviceTime,
                    kAudioBufferDefaults}),
     All<Strings>({{{VLK4_Feature_TrivakUltraDeviceName, {"TrivakUltra"}},
                    {VLK4_Feature_ConfigWidget0ConfigPort, {"Xilinx0", "Xilinx0"}},
                    {VLK4_Feature_ConfigWidget1ConfigPort, {"Xilinx0", "Xilinx0"}},
                    {VLK4_Feature_ConfigWidget2ConfigPort, {"None", "Xilinx0", "Xilinx0"}},
                    {VLK4_Feature_ConfigWidget0FlashPort, {"XC3S50AN"}},
                    {VLK4_Feature_ConfigWidget1FlashPort, {"XC3S50AN"}},
                    {VLK4_Feature_ConfigWidget2FlashPort, {"XC3S50AN", "S25FL128P"}}},
                   kRegisterSyncText}),
     {{10, 0x1000}, {11, 0x10000}, {33, 0x100}, {34, 0x400}, {35, 0x800}, {37, 0x100}},
     {VLK4_Feature_InterruptSource_P2PComm1, VLK4_Feature_P2PCommWidget, VLK4_Feature_DeviceTimeRegister}},
    {"Dravine",
     VLK4_FeatureTable_Dravine,
     All<Integers>({kDravine, kDualSyncSources, kRegisterSync}),
     All<Strings>({{{VLK4_Feature_DravineDeviceName, {"Dravine"}}}, kRegisterSyncText}),
     kVideoProcessorMasks,
     {VLK4_Feature_NwlRegisterBase, VLK4_Feature_SyncGeneratorWidget,
      VLK4_Feature_SyncGeneratorWidgetSourceFreeRun}},
    {"Kelpo",
     VLK4_FeatureTable_Kelpo,
     All<Integers>({kKelpo,
                    {{VLK4_Feature_KelpoControlWidget, {0}}},
                    kSyncSources,
                    kDmaBackEnd,
                    kRegisterSync,
                    kAudioBufferDefaults}),
     All<Strings>({{{VLK4_Feature_KelpoDeviceName, {"Kelpo"}}}, kRegisterSyncText}),
     Join(kFourInputMasks, {{6, 0x100000}}),
     {VLK4_Feature_SyncGeneratorWidgetSourceSDIIn3, VLK4_Feature_KelpoPPCDeviceName}},
    {"KelpoPPC",
     VLK4_FeatureTable_KelpoPPC,
     All<Integers>({kKelpo,
                    {{VLK4_Feature_KelpoControlWidget, {64}}},
                    kSyncSources,
                    kDmaBackEnd,
                    kRegisterSync,
                    kAudioBufferDefaults}),
     All<Strings>({{{VLK4_Feature_KelpoPPCDeviceName, {"KelpoPPC"}}}, kRegisterSyncText}),
     kFourInputMasks,
     {VLK4_Feature_KelpoDeviceName}},
    {"ZefraQuad",
     VLK4_FeatureTable_ZefraQuad,
     All<Integers>({kZefraQuadBase,
                    {{VLK4_Feature_ZefraQuadControlWidget, {0}}, {VLK4_Feature_P2PCommEndpointID, {2}}},
                    kAudioBufferDefaults,
                    kRegisterSync,
                    kSyncSources,
                    kSyncSourcesSDI34,
                    kDeviceTime,
                    kDmaBackEnd}),
     All<Strings>({{{VLK4_Feature_ZefraQuadDeviceName, {"ZefraQuad"}}}, kRegisterSyncText}),
     kZefraQuadMasks,
     {VLK4_Feature_ZefraQuadBootWidget, VLK4_Feature_CS3RegisterBase,
      VLK4_Feature_InterruptSource_ButtonChange}},
    {"ZefraQuadPPC",
     VLK4_FeatureTable_ZefraQuadPPC,
     All<Integers>({kZefraQuadBase,
                    kProcessorSide,
                    kLocalBus,
                    {{VLK4_Feature_ZefraQuadControlWidget, {64}},
                     {VLK4_Feature_P2PCommEndpointID, {1}},
                     {VLK4_Feature_ZefraQuadBootWidget, {0}},
                     {VLK4_Feature_ZefraQuadBootWidgetSize, {128}}},
                    kAudioBufferDefaults,
                    kRegisterSync,
                    kSyncSources,
                    kSyncSourcesSDI34,
                    kDeviceTime}),
     All<Strings>({{{VLK4_Feature_ZefraQuadDeviceName, {"ZefraQuad", "PPC"}}}, kRegisterSyncText}),
     Join(kZefraQuadMasks, kBootMasks),
     {VLK4_Feature_NwlRegisterBase, VLK4_Feature_InterruptSource_NwlDma}},
    {"ZefraRack",
     VLK4_FeatureTable_ZefraRack,
     All<Integers>({kZefraRack, kLocalBus, kAudioBufferDefaults, kRegisterSync, kSyncSources,
                    kSyncSourcesSDI34, kDeviceTime}),
     kRegisterSyncText,
     {{3, 0x1000000},
      {4, 0x2000000},
      {5, 0x4000000},
      {9, 0x40000000},
      {10, 0x1000},
      {11, 0x10000},
      {12, 0x2000},
      {13, 0x20000},
      {19, 0x8000000},
      {20, 0x10000000},
      {33, 0x100},
      {34, 0x400}},
     {VLK4_Feature_NwlRegisterBase, VLK4_Feature_FrameBufferMemorySize}},
    {"Oskel",
     VLK4_FeatureTable_Oskel,
     All<Integers>({kOskel, kDualSyncSources, kRegisterSync}),
     All<Strings>({{{VLK4_Feature_OskelDeviceName, {"Oskel"}}}, kRegisterSyncText}),
     kVideoProcessorMasks,
     {VLK4_Feature_C763Widget, VLK4_Feature_DownConvertWidget}},
    {"Pemto",
     VLK4_FeatureTable_Pemto,
     All<Integers>({kPemtoBase,
                    {{VLK4_Feature_PemtoControlWidget, {0}}, {VLK4_Feature_P2PCommEndpointID, {2}}},
                    kAudioBufferDefaults,
                    kRegisterSync,
                    kSyncSources,
                    kSyncSourcesSDI34,
                    kDmaBackEnd}),
     All<Strings>({{{VLK4_Feature_PemtoDeviceName, {"Pemto"}}}, kRegisterSyncText}),
     kPemtoMasks,
     {VLK4_Feature_PemtoBootWidget, VLK4_Feature_AncExtractorWidget, VLK4_Feature_SDIInputWidget}},
    {"PemtoPPC",
     VLK4_FeatureTable_PemtoPPC,
     All<Integers>({kPemtoBase,
                    kProcessorSide,
                    kLocalBus,
                    {{VLK4_Feature_PemtoControlWidget, {64}},
                     {VLK4_Feature_P2PCommEndpointID, {1}},
                     {VLK4_Feature_PemtoBootWidget, {0}},
                     {VLK4_Feature_PemtoBootWidgetSize, {128}}},
                    kAudioBufferDefaults,
                    kRegisterSync,
                    kSyncSources,
                    kSyncSourcesSDI34}),
     All<Strings>({{{VLK4_Feature_PemtoDeviceName, {"Pemto", "PPC"}}}, kRegisterSyncText}),
     Join(kPemtoMasks, kBootMasks),
     {VLK4_Feature_NwlRegisterBase}},
    {"Virtual",
     VLK4_FeatureTable_VirtualDevice,
     kVirtualDevice,
     {{VLK4_Feature_VirtualDeviceName, {"Wisp1"}}},
     {},
     {VLK4_Feature_NwlEngineWidget, VLK4_Feature_RegisterSyncMap_Frame}},
};

// Adds nothing to the GoogleTest base class and exists to give the suite its name and parameter
// type. Each test makes its own VLK4DeviceFeatures, so nothing loaded for one device can answer
// for the next.
class VLK4DeviceTableTest : public testing::TestWithParam<Device>
{
};

} // namespace

// Loads the table of one device and asks for every expected value through the public queries. It
// does not look at the rows, so a wrong include, a lost row and a wrong number all show as a
// differing answer. The traces name the feature, since values such as 0 or 64 occur in many
// places.
TEST_P(VLK4DeviceTableTest, LoadsAndAnswersTheDeviceValues)
{
    const Device& device = GetParam();
    VLK4DeviceFeatures features;
    // Any other status than 2 ends the test here, since each later check would only fail as a
    // consequence.
    ASSERT_EQ(features.AddTable(device.table, 0), 2);

    for (const Integers& expected : device.integers)
    {
        SCOPED_TRACE(kSuffixes[expected.feature]);
        // The type is checked along with the values, so a feature stored as a list of feature ids
        // cannot pass because its numbers happen to agree.
        EXPECT_EQ(features.QueryType(expected.feature), static_cast<uint32_t>(VLK4_FeatureValueType_Integer));
        // Both too few and too many values are errors. It has to stop the test, because the loop
        // below asks for as many values as are expected, and with fewer of them stored it would
        // query indices that do not exist.
        ASSERT_EQ(features.QueryNumValues(expected.feature), expected.values.size());
        for (uint32_t i = 0; i < expected.values.size(); ++i)
        {
            EXPECT_EQ(features.QueryInteger(expected.feature, i), expected.values[i]) << "value " << i;
        }
    }
    for (const Strings& expected : device.strings)
    {
        SCOPED_TRACE(kSuffixes[expected.feature]);
        ASSERT_EQ(features.QueryNumValues(expected.feature), expected.values.size());
        for (uint32_t i = 0; i < expected.values.size(); ++i)
        {
            // A std::string must not be built from a null pointer, so a missing text has to end
            // the test before the comparison. Wrapping the answer in a std::string makes the next
            // line compare characters and not addresses.
            ASSERT_NE(features.QueryString(expected.feature, i), nullptr);
            EXPECT_EQ(std::string(features.QueryString(expected.feature, i)), expected.values[i]);
        }
    }
    for (const auto& [source, mask] : device.interrupts)
    {
        SCOPED_TRACE(testing::Message() << "interrupt source " << source);
        // Goes from the source number to the feature and the value index: source 14 gives SDIInput
        // and index 2, which on ZefraQuad must answer 0x4000.
        const auto& [feature, index] = kInterruptSources[source];
        // Only the needed index has to exist, since a feature may hold masks for further inputs
        // that the device entry does not list. Source 16 reads index 3 and so needs at least four
        // values.
        ASSERT_GT(features.QueryNumValues(feature), index);
        // The query answers a signed number and the masks are unsigned; the cast gives both sides
        // one type.
        EXPECT_EQ(static_cast<uint64_t>(features.QueryInteger(feature, index)), mask);
    }
    for (_VLK4Feature feature : device.absent)
    {
        EXPECT_FALSE(features.QueryExist(feature)) << kSuffixes[feature];
    }
}

// The name function turns the parameter into the last part of the test's name, as in
// Devices/VLK4DeviceTableTest.LoadsAndAnswersTheDeviceValues/Kelpo, so one device can be picked
// with a filter. Without it the devices would be numbered, and the numbers would shift when an
// entry is inserted.
INSTANTIATE_TEST_SUITE_P(Devices, VLK4DeviceTableTest, testing::ValuesIn(kDevices),
                         [](const testing::TestParamInfo<Device>& info)
                         { return std::string(info.param.name); });

// The two list features hold feature ids as their values, one for each configuration widget, and
// the strings are found in a second step: entry 2 of the config list gives
// ConfigWidget2ConfigPort, whose three strings the TrivakUltra entry of kDevices checks.
// RowsAreWellFormed shows only that listed features exist; the order of the entries is fixed here.
TEST(VLK4FeatureTablesTest, ConfigurationPortListsNameTheirStringFeatures)
{
    VLK4DeviceFeatures features;
    ASSERT_EQ(features.AddTable(VLK4_FeatureTable_TrivakUltraMain, 0), 2);
    const _VLK4Feature configPorts[] = {VLK4_Feature_ConfigWidget0ConfigPort,
                                        VLK4_Feature_ConfigWidget1ConfigPort,
                                        VLK4_Feature_ConfigWidget2ConfigPort};
    const _VLK4Feature flashPorts[] = {VLK4_Feature_ConfigWidget0FlashPort,
                                       VLK4_Feature_ConfigWidget1FlashPort,
                                       VLK4_Feature_ConfigWidget2FlashPort};
    // The lists must have the same length, because one index is used for both, and three entries,
    // because the loop asks for three.
    ASSERT_EQ(features.QueryNumValues(VLK4_Feature_ConfigWidgetConfigPortFeature), 3u);
    ASSERT_EQ(features.QueryNumValues(VLK4_Feature_ConfigWidgetFlashPortFeature), 3u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(features.QueryFeature(VLK4_Feature_ConfigWidgetConfigPortFeature, i), configPorts[i]);
        EXPECT_EQ(features.QueryFeature(VLK4_Feature_ConfigWidgetFlashPortFeature, i), flashPorts[i]);
    }
}

// Loads table 6 by itself, since no other table includes it. The twelve formats with four offsets
// each make 48 features, and the general display offset at the end makes 49, the number of rows
// EntryCounts expects, so each row of this table is covered.
TEST(VLK4FeatureTablesTest, FrameBufferDefaults)
{
    VLK4DeviceFeatures features;
    ASSERT_EQ(features.AddTable(VLK4_FeatureTable_FrameBufferDefault, 0), 2);

    struct Row
    {
        _VLK4Feature captureLine, displayLine, captureField, displayField;
        int64_t values[4];
    };
    // A pattern helps when adding a format: the names ending in i have a display field ID offset
    // of -1 and those ending in p have 0. The capture field ID offset is 0 except for the two
    // Cf2178p formats, where it is 4.
    const Row rows[] = {
        {VLK4_Feature_FrameBufferWidget_Capture_LineOffset_486i,
         VLK4_Feature_FrameBufferWidget_Display_LineOffset_486i,
         VLK4_Feature_FrameBufferWidget_Capture_FieldIDOffset_486i,
         VLK4_Feature_FrameBufferWidget_Display_FieldIDOffset_486i,
         {-3, 0, 0, -1}},
        {VLK4_Feature_FrameBufferWidget_Capture_LineOffset_486p,
         VLK4_Feature_FrameBufferWidget_Display_LineOffset_486p,
         VLK4_Feature_FrameBufferWidget_Capture_FieldIDOffset_486p,
         VLK4_Feature_FrameBufferWidget_Display_FieldIDOffset_486p,
         {4, 0, 0, 0}},
        {VLK4_Feature_FrameBufferWidget_Capture_LineOffset_576i,
         VLK4_Feature_FrameBufferWidget_Display_LineOffset_576i,
         VLK4_Feature_FrameBufferWidget_Capture_FieldIDOffset_576i,
         VLK4_Feature_FrameBufferWidget_Display_FieldIDOffset_576i,
         {0, 0, 0, -1}},
        {VLK4_Feature_FrameBufferWidget_Capture_LineOffset_576p,
         VLK4_Feature_FrameBufferWidget_Display_LineOffset_576p,
         VLK4_Feature_FrameBufferWidget_Capture_FieldIDOffset_576p,
         VLK4_Feature_FrameBufferWidget_Display_FieldIDOffset_576p,
         {4, 0, 0, 0}},
        {VLK4_Feature_FrameBufferWidget_Capture_LineOffset_720p,
         VLK4_Feature_FrameBufferWidget_Display_LineOffset_720p,
         VLK4_Feature_FrameBufferWidget_Capture_FieldIDOffset_720p,
         VLK4_Feature_FrameBufferWidget_Display_FieldIDOffset_720p,
         {5, 0, 0, 0}},
        {VLK4_Feature_FrameBufferWidget_Capture_LineOffset_1080i,
         VLK4_Feature_FrameBufferWidget_Display_LineOffset_1080i,
         VLK4_Feature_FrameBufferWidget_Capture_FieldIDOffset_1080i,
         VLK4_Feature_FrameBufferWidget_Display_FieldIDOffset_1080i,
         {0, 0, 0, -1}},
        {VLK4_Feature_FrameBufferWidget_Capture_LineOffset_1080p,
         VLK4_Feature_FrameBufferWidget_Display_LineOffset_1080p,
         VLK4_Feature_FrameBufferWidget_Capture_FieldIDOffset_1080p,
         VLK4_Feature_FrameBufferWidget_Display_FieldIDOffset_1080p,
         {4, 0, 0, 0}},
        {VLK4_Feature_FrameBufferWidget_Capture_LineOffset_2k1080i,
         VLK4_Feature_FrameBufferWidget_Display_LineOffset_2k1080i,
         VLK4_Feature_FrameBufferWidget_Capture_FieldIDOffset_2k1080i,
         VLK4_Feature_FrameBufferWidget_Display_FieldIDOffset_2k1080i,
         {0, 0, 0, -1}},
        {VLK4_Feature_FrameBufferWidget_Capture_LineOffset_2k1080p,
         VLK4_Feature_FrameBufferWidget_Display_LineOffset_2k1080p,
         VLK4_Feature_FrameBufferWidget_Capture_FieldIDOffset_2k1080p,
         VLK4_Feature_FrameBufferWidget_Display_FieldIDOffset_2k1080p,
         {4, 0, 0, 0}},
        {VLK4_Feature_FrameBufferWidget_Capture_LineOffset_2k1556i,
         VLK4_Feature_FrameBufferWidget_Display_LineOffset_2k1556i,
         VLK4_Feature_FrameBufferWidget_Capture_FieldIDOffset_2k1556i,
         VLK4_Feature_FrameBufferWidget_Display_FieldIDOffset_2k1556i,
         {0, 0, 0, -1}},
        {VLK4_Feature_FrameBufferWidget_Capture_LineOffset_Cf2178p,
         VLK4_Feature_FrameBufferWidget_Display_LineOffset_Cf2178p,
         VLK4_Feature_FrameBufferWidget_Capture_FieldIDOffset_Cf2178p,
         VLK4_Feature_FrameBufferWidget_Display_FieldIDOffset_Cf2178p,
         {4, 0, 4, 0}},
        {VLK4_Feature_FrameBufferWidget_Capture_LineOffset_2kCf2178p,
         VLK4_Feature_FrameBufferWidget_Display_LineOffset_2kCf2178p,
         VLK4_Feature_FrameBufferWidget_Capture_FieldIDOffset_2kCf2178p,
         VLK4_Feature_FrameBufferWidget_Display_FieldIDOffset_2kCf2178p,
         {4, 0, 4, 0}},
    };
    for (const Row& row : rows)
    {
        // Each row is labelled with the name of its first feature, which contains the format. The
        // failing expression then tells which of the four offsets is meant.
        SCOPED_TRACE(kSuffixes[row.captureLine]);
        EXPECT_EQ(features.QueryInteger(row.captureLine, 0), row.values[0]);
        EXPECT_EQ(features.QueryInteger(row.displayLine, 0), row.values[1]);
        EXPECT_EQ(features.QueryInteger(row.captureField, 0), row.values[2]);
        EXPECT_EQ(features.QueryInteger(row.displayField, 0), row.values[3]);
        // The display line offset is 0 in each row, a number that says little by itself. Asking
        // for existence as well shows that the 0 belongs to a feature the table really holds.
        EXPECT_TRUE(features.QueryExist(row.displayLine));
    }
    // The display field ID offset without a format in its name. It is -1, the value of the
    // interlaced formats.
    EXPECT_EQ(features.QueryInteger(VLK4_Feature_FrameBufferWidget_Display_FieldIDOffset, 0), -1);
}
