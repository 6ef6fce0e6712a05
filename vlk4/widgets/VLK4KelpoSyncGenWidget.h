#pragma once

#include "vlk4/widgets/VLK4SyncGeneratorWidget.h"

// The Kelpo's output sync generator: the sync generator's block at the same place, with the board's own
// frame-rate register, an LTC reader and writer with loopback, and the external reference detector added
// to its register block. The 64-bit LTC word is always moved as its low (bits 0-31) and high (bits 32-63)
// words; the block does no timecode arithmetic.
class VLK4KelpoSyncGenWidget : public VLK4SyncGeneratorWidget
{
public:
    VLK4KelpoSyncGenWidget();

    // The base's description, then the board's own registers after it.
    EKVStatus BuildRegisterIndex() override;

    // The LTC frame rate: -2 for a rate without an LTC code, which writes nothing.
    EKVStatus SetFrameRate(VLK4VideoRate rate) override;
    // -2 for a code without a rate, which leaves the rate alone.
    EKVStatus GetFrameRate(VLK4VideoRate& rate) override;

    virtual EKVStatus SetTimeCodeOutputLow(unsigned int word);
    virtual EKVStatus GetTimeCodeOutputLow(unsigned int& word);
    virtual EKVStatus SetTimeCodeOutputHigh(unsigned int word);
    virtual EKVStatus GetTimeCodeOutputHigh(unsigned int& word);
    virtual EKVStatus GetTimeCodeInputLow(unsigned int& word);
    virtual EKVStatus GetTimeCodeInputHigh(unsigned int& word);
    virtual EKVStatus SetLTCLoopbackEnable(bool enable);
    virtual EKVStatus GetLTCLoopbackEnable(bool& enable);
    virtual EKVStatus GetLTCInputDetect(bool& detected);
    // Decoded as the dual sync generator decodes its reference.
    virtual EKVStatus GetExternalReferenceConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus GetExternalReferenceFormat(VLK4VideoFormat& format);

private:
    EKVStatus ReadFlag(const VLK4RegisterField& field, bool& value);
};
