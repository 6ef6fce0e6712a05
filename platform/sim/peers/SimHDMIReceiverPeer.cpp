/*
 * Turns a test's description of an incoming video signal into the register contents that a driver
 * reads. Install puts two I2C masters into the register space with one chip on each. The setters
 * then place bytes in those chips by Poke and write the measurement words straight into the space.
 * SetRaster, SetLink and SetMeasurement cover separate groups of registers, so a complete source
 * needs all three, while SetNoSignal clears the three groups at once. InfoFrames go to port B, the
 * rest of the chip's state to port A.
 */
#include "platform/sim/peers/SimHDMIReceiverPeer.h"

#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/peers/SimI2cMasterPeer.h"

namespace
{
constexpr uint8_t cClockStatus = 0x14;
constexpr uint8_t cLinkStatus = 0x15;
constexpr uint8_t cDetectStatus = 0x70;
constexpr uint8_t cDetectLast = 0x7D;
constexpr uint8_t cPixelClockMeasure = 0x8B;
constexpr uint8_t cSPDHeader = 0x40;
constexpr uint8_t cSPDVendor = 0x44;
constexpr uint8_t cSPDProduct = 0x4C;
constexpr uint8_t cSPDSource = 0x5C;
constexpr size_t cVendorBytes = 8;
constexpr size_t cProductBytes = 16;
constexpr uint8_t cAVIHeader = 0xA0;
constexpr uint8_t cAVIData = 0xA4;

uint8_t Low(uint32_t value)
{
    return static_cast<uint8_t>(value & 0xFF);
}

// The mask cuts the byte to the width of the chip's high register. Together with Low, a total of
// 2200 (0x898) splits into 0x98 and 0x08.
uint8_t High(uint32_t value, uint32_t mask)
{
    return static_cast<uint8_t>((value >> 8) & mask);
}
} // namespace

// The hooks own the masters and the masters own the port chips, so the bus keeps answering after
// the returned pointer is dropped. The peer holds the masters weakly and the register space by
// reference, so the space must outlive the peer's use.
std::shared_ptr<SimHDMIReceiverPeer> SimHDMIReceiverPeer::Install(SimRegisterSpace& registers,
                                                                  uint32_t blockBase)
{
    auto peer = std::make_shared<SimHDMIReceiverPeer>(registers, blockBase);
    std::shared_ptr<SimI2cMasterPeer> masterA = SimI2cMasterPeer::Install(registers, blockBase);
    std::shared_ptr<SimI2cMasterPeer> masterB = SimI2cMasterPeer::Install(registers, blockBase + cPortBWord);
    masterA->Attach(cPortAAddress, peer->mpPortA);
    masterB->Attach(cPortBAddress, peer->mpPortB);
    peer->mpMasterA = masterA;
    peer->mpMasterB = masterB;
    return peer;
}

SimHDMIReceiverPeer::SimHDMIReceiverPeer(SimRegisterSpace& registers, uint32_t blockBase)
    : mRegisters(registers), mBase(blockBase), mpPortA(std::make_shared<SimLoggingI2cChipPeer>()),
      mpPortB(std::make_shared<SimLoggingI2cChipPeer>())
{
}

// Values too wide for their fields lose their upper bits: the totals keep 13 bits, hActive 12,
// vActive 11, hSync 10 and the two vertical porch counts 6. In the status byte, depth code 5 on an
// interlaced raster with positive horizontal sync alone gives 0x55.
void SimHDMIReceiverPeer::SetRaster(const Raster& raster)
{
    SimLoggingI2cChipPeer& a = *mpPortA;
    // A set polarity bit means positive sync.
    a.Poke(cDetectStatus,
           static_cast<uint8_t>((raster.hSyncPositive ? 0x01 : 0) | (raster.vSyncPositive ? 0x02 : 0) |
                                (raster.interlaced ? 0x04 : 0) | (raster.depthCode & 0x0F) << 4));
    a.Poke(0x71, Low(raster.hTotal));
    a.Poke(0x72, High(raster.hTotal, 0x1F));
    a.Poke(0x73, Low(raster.vTotal));
    a.Poke(0x74, High(raster.vTotal, 0x1F));
    a.Poke(0x75, Low(raster.hActive));
    a.Poke(0x76, High(raster.hActive, 0x0F));
    a.Poke(0x77, Low(raster.vActive));
    a.Poke(0x78, High(raster.vActive, 0x07));
    a.Poke(0x79, static_cast<uint8_t>(raster.vSyncPlusBackPorch & 0x3F));
    a.Poke(0x7A, static_cast<uint8_t>(raster.vFrontPorch & 0x3F));
    // The chip keeps only the low byte of the front porch.
    a.Poke(0x7B, Low(raster.hFrontPorch));
    a.Poke(0x7C, Low(raster.hSync));
    a.Poke(0x7D, High(raster.hSync, 0x03));
}

void SimHDMIReceiverPeer::SetLink(bool hdmi, bool clockPresent, uint8_t pixelClockMeasure)
{
    // The other seven bits of the link register survive the change of bit 0, whereas the clock
    // register is replaced whole.
    const uint8_t link = mpPortA->Peek(cLinkStatus);
    mpPortA->Poke(cLinkStatus, static_cast<uint8_t>((link & ~0x01) | (hdmi ? 0x01 : 0)));
    mpPortA->Poke(cClockStatus, clockPresent ? 0x02 : 0x00);
    mpPortA->Poke(cPixelClockMeasure, pixelClockMeasure);
}

void SimHDMIReceiverPeer::SetMeasurement(const Measurement& measurement)
{
    // Rate code 5 and standard code 2, valid and locked, pack to 0x30205.
    mRegisters.Poke(mBase + cMeasurementWord,
                    (measurement.rateCode & 0xF) | (measurement.standardCode & 0x7) << 8 |
                        (measurement.valid ? 1u << 16 : 0) | (measurement.locked ? 1u << 17 : 0) |
                        (measurement.clock74 ? 1u << 18 : 0));
    mRegisters.Poke(mBase + cPixelCountWord, measurement.pixelCount & 0x3FFFFF);
    mRegisters.Poke(mBase + cFramePeriodWord, measurement.framePeriod & 0x1FFFFF);
}

void SimHDMIReceiverPeer::SetNoSignal()
{
    for (uint32_t reg = cDetectStatus; reg <= cDetectLast; reg++)
    {
        mpPortA->Poke(static_cast<uint8_t>(reg), 0);
    }
    mpPortA->Poke(cClockStatus, 0);
    mpPortA->Poke(cLinkStatus, 0);
    mpPortA->Poke(cPixelClockMeasure, 0);
    // An empty Measurement is all zeros and false, so this also clears both count words. Port B is
    // left alone: InfoFrames set earlier stay readable.
    SetMeasurement({});
}

void SimHDMIReceiverPeer::SetAVIInfoFrame(const std::vector<uint8_t>& header,
                                          const std::vector<uint8_t>& data)
{
    for (size_t i = 0; i < header.size() && i < 3; i++)
    {
        mpPortB->Poke(static_cast<uint8_t>(cAVIHeader + i), header[i]);
    }
    // The sum is wider than a byte, so the bound holds before the cast could wrap: at most 92
    // bytes are stored, up to register 0xFF. Registers past a shorter vector keep their earlier
    // bytes.
    for (size_t i = 0; i < data.size() && cAVIData + i <= 0xFF; i++)
    {
        mpPortB->Poke(static_cast<uint8_t>(cAVIData + i), data[i]);
    }
}

void SimHDMIReceiverPeer::SetSPDInfoFrame(const std::vector<uint8_t>& header, const std::string& vendor,
                                          const std::string& product, uint8_t source)
{
    for (size_t i = 0; i < header.size() && i < 3; i++)
    {
        mpPortB->Poke(static_cast<uint8_t>(cSPDHeader + i), header[i]);
    }
    // Names are cut to the field or padded with zeros, so a short vendor leaves nothing of a
    // longer one set before it.
    for (size_t i = 0; i < cVendorBytes; i++)
    {
        mpPortB->Poke(static_cast<uint8_t>(cSPDVendor + i),
                      i < vendor.size() ? static_cast<uint8_t>(vendor[i]) : 0);
    }
    for (size_t i = 0; i < cProductBytes; i++)
    {
        mpPortB->Poke(static_cast<uint8_t>(cSPDProduct + i),
                      i < product.size() ? static_cast<uint8_t>(product[i]) : 0);
    }
    mpPortB->Poke(cSPDSource, source);
}

SimLoggingI2cChipPeer& SimHDMIReceiverPeer::PortA()
{
    return *mpPortA;
}

SimLoggingI2cChipPeer& SimHDMIReceiverPeer::PortB()
{
    return *mpPortB;
}

std::shared_ptr<SimI2cMasterPeer> SimHDMIReceiverPeer::MasterA() const
{
    // Null once the master's hooks are gone.
    return mpMasterA.lock();
}

std::shared_ptr<SimI2cMasterPeer> SimHDMIReceiverPeer::MasterB() const
{
    return mpMasterB.lock();
}
