#pragma once

#include "vlk4/device/VLK4C763ParamID.h"
#include "vlk4/device/VLK4C763Types.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

#include <cstdint>

class VLK4C763State;

// The register file of the C763 video processor, an outside chip whose 8-bit registers the FPGA shows
// as a window of 128 register words. Register 0 selects which of ten banks the window shows; registers 0
// to 7 are the same in every bank. The chip is driven by named parameters (VLK4_C763ParamID), each a run
// of registers of one bank stored least significant byte first; every parameter access selects its bank
// first, so no bank is assumed between calls. One chip is driven from one thread at a time. Found
// through its block feature; see the list in VLK4FeatureWidget.h.
class VLK4C763Widget : public VLK4FeatureWidget
{
public:
    static constexpr unsigned cAllBits = 0xFFFFFFFF;
    static constexpr unsigned char cBanks = 10;
    static constexpr unsigned char cWindowRegisters = 128;
    static constexpr unsigned cFullGammaEntries = 256;
    static constexpr unsigned cInterpolatedGammaEntries = 32;
    static constexpr unsigned char cInterpolatedGammaTables = 8;
    static constexpr unsigned cBank6Coefficients = 64;

    VLK4C763Widget();

    // Loads the 64 default bank-6 coefficients, then resets both full gamma tables to the identity; the
    // first failure ends it.
    EKVStatus InitializeHardware() override;
    EKVStatus BuildRegisterIndex() override;

    // Pulses the reset register.
    virtual EKVStatus Reset();
    // Downloads the gamma table (when video processing gives one) and then every stored parameter in
    // ascending id order; the first failure is returned. -6 for a null state.
    virtual EKVStatus SetState(VLK4C763State* state);
    // Reads every parameter into the state; the first failing read is returned. -6 for a null state.
    virtual EKVStatus GetState(VLK4C763State* state);
    // 256 entries of 10 bits into full table 1 or 2 (mode). -2 for a null table or another mode.
    virtual EKVStatus DownloadFullGammaTable(VLK4_C763VidProcGammaMode mode, unsigned short* table,
                                             bool flag);
    // The identity (entry k is 4k) into the full table of the mode.
    virtual EKVStatus ClearFullGammaTables(VLK4_C763VidProcGammaMode mode);
    // 32 entries into interpolated table 0 to 7. -4 for another index, -2 for a null table.
    virtual EKVStatus DownloadInterpolatedGammaTable(unsigned char index, unsigned short* table, bool flag);
    virtual EKVStatus ClearInterpolatedGammaTables(unsigned char index);
    // A mask of all ones with shift 0 is the whole parameter; otherwise the bits outside the mask are
    // read and kept, and the value shifted into the mask. -4 for an id outside 0 to 776. The first failing
    // register access ends it and is returned.
    virtual EKVStatus SetParameter(VLK4_C763ParamID id, unsigned value, unsigned mask, unsigned shift);
    // The value, masked and shifted down unless the whole parameter is asked for; -4 for an id outside 0
    // to 776. A failing register access is returned and nothing is stored.
    virtual EKVStatus GetParameter(VLK4_C763ParamID id, unsigned& value, unsigned mask, unsigned shift);
    // -4 for a register of 128 or more.
    virtual EKVStatus SetC763Register(unsigned char reg, unsigned char value);
    virtual EKVStatus GetC763Register(unsigned char reg, unsigned char& value);
    // The parameter's bank; no write for the global ids 0 to 7. -4 for an id outside 0 to 776.
    virtual EKVStatus SetBank(VLK4_C763ParamID id);
    // -4 for a bank above 9.
    virtual EKVStatus SetBank(unsigned char bank);
    virtual EKVStatus GetBank(unsigned char& bank);
    // The 64 coefficients of bank 6's coefficient RAM; null means the defaults.
    virtual EKVStatus LoadBank6FilterCoefs(const unsigned* coefficients);
    virtual EKVStatus LoadBank6FilterCoef(unsigned char index, unsigned coefficient);

    // The parameter table; an id outside 0 to 776 answers 0, an empty text or false.
    static uint8_t GetParamOffset(VLK4_C763ParamID id);
    static uint8_t GetParamBank(VLK4_C763ParamID id);
    static uint8_t GetParamSize(VLK4_C763ParamID id);
    static const char* GetParamString(VLK4_C763ParamID id);
    static bool GetParamGlobal(VLK4_C763ParamID id);
    // The number of registers the bank uses; 0 for a bank above 9.
    static uint8_t GetBankSize(unsigned char bank);

private:
    EKVStatus DownloadGamma(unsigned controlBits, unsigned address, const unsigned short* table,
                            unsigned count);
};
