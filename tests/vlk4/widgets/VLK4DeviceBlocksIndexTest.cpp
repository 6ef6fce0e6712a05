// The blocks that the Dravine, Kelpo and Oskel bring with them describe their registers from the index
// tables of their kinds; the counts are those of each block's register list (virtual registers included).

#include "vlk4/device/VLK4DeviceBlockRow.h"
#include "vlk4/widgets/VLK4AnalogCompositeInWidget.h"
#include "vlk4/widgets/VLK4AnalogCompositeOutWidget.h"
#include "vlk4/widgets/VLK4AnalogVideoInOskelWidget.h"
#include "vlk4/widgets/VLK4AnalogVideoOutOskelWidget.h"
#include "vlk4/widgets/VLK4AncExtractorWidget.h"
#include "vlk4/widgets/VLK4AncInserterWidget.h"
#include "vlk4/widgets/VLK4C763IfWidget.h"
#include "vlk4/widgets/VLK4CTLFrameRateConverterWidget.h"
#include "vlk4/widgets/VLK4CVTDeinterlacerWidget.h"
#include "vlk4/widgets/VLK4DualSyncGeneratorWidget.h"
#include "vlk4/widgets/VLK4FrameBufferWidget.h"
#include "vlk4/widgets/VLK4GenlockWidget.h"
#include "vlk4/widgets/VLK4HDMIInAdv7619Widget.h"
#include "vlk4/widgets/VLK4IMBLVDSOutWidget.h"
#include "vlk4/widgets/VLK4IntopixJP2KDecWidget.h"
#include "vlk4/widgets/VLK4SDIInputWidget.h"
#include "vlk4/widgets/VLK4SDIOutputWidget.h"
#include "vlk4/widgets/VLK4Si5338Widget.h"
#include "vlk4/widgets/VLK4TUDeinterlacerWidget.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// One row pairs a way to make a block with the register count that block must report, so a further
// block is covered by adding a row and leaving the test body alone.
struct IndexedBlock
{
    // Printed when the counts differ, since the loop would otherwise not tell which block failed.
    const char* name;
    // Gives a new block as its base type. The caller takes ownership, and the test hands the
    // pointer straight to a unique_ptr.
    VLK4Widget* (*create)();
    // The expected count is written out as a literal and not taken from the class, so a register
    // added to or dropped from a block fails its row until this number is changed too.
    unsigned long registers;
};

// Rows do not depend on each other or on their order. The AncInserter row, for example, makes one
// block and requires GetNumberOfRegisters to give 18.
const IndexedBlock kIndexedBlocks[] = {
    {"AnalogCompositeIn", &VLK4CreateBlock<VLK4AnalogCompositeInWidget>, 2},
    {"AnalogCompositeOut", &VLK4CreateBlock<VLK4AnalogCompositeOutWidget>, 2},
    {"AnalogVideoInOskel", &VLK4CreateBlock<VLK4AnalogVideoInOskelWidget>, 2},
    {"AnalogVideoOutOskel", &VLK4CreateBlock<VLK4AnalogVideoOutOskelWidget>, 2},
    {"AncInserter", &VLK4CreateBlock<VLK4AncInserterWidget>, 18},
    {"AncExtractor", &VLK4CreateBlock<VLK4AncExtractorWidget>, 32},
    {"C763If", &VLK4CreateBlock<VLK4C763IfWidget>, 7},
    {"DualSyncGenerator", &VLK4CreateBlock<VLK4DualSyncGeneratorWidget>, 6},
    {"Genlock", &VLK4CreateBlock<VLK4GenlockWidget>, 2},
    {"SDIInput", &VLK4CreateBlock<VLK4SDIInputWidget>, 14},
    {"SDIOutput", &VLK4CreateBlock<VLK4SDIOutputWidget>, 21},
    {"FrameBuffer", &VLK4CreateBlock<VLK4FrameBufferWidget>, 21},
    {"IMBLVDSOut", &VLK4CreateBlock<VLK4IMBLVDSOutWidget>, 11},
    {"IntopixJP2KDec", &VLK4CreateBlock<VLK4IntopixJP2KDecWidget>, 18},
    {"CTLFrameRateConverter", &VLK4CreateBlock<VLK4CTLFrameRateConverterWidget>, 9},
    {"CVTDeinterlacer", &VLK4CreateBlock<VLK4CVTDeinterlacerWidget>, 18},
    {"HDMIInAdv7619", &VLK4CreateBlock<VLK4HDMIInAdv7619Widget>, 17},
    {"Si5338", &VLK4CreateBlock<VLK4Si5338Widget>, 2},
    {"TUDeinterlacer", &VLK4CreateBlock<VLK4TUDeinterlacerWidget>, 7},
};

// The count is asked of a block that was only constructed: nothing here initializes or opens it,
// so it has to be available without a device.
TEST(VLK4DeviceBlocksIndexTest, EachBlockListsTheRegistersOfItsKind)
{
    // EXPECT, unlike ASSERT, lets the loop go on, so one run reports all the rows that differ.
    for (const IndexedBlock& row : kIndexedBlocks)
    {
        std::unique_ptr<VLK4Widget> block(row.create());
        EXPECT_EQ(row.registers, block->GetNumberOfRegisters()) << row.name;
    }
}

} // namespace
