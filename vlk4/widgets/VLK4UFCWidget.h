/*
 * Gives typed access to the registers of a video scaler and format converter, and builds larger
 * operations on top: loading a whole state, a raster, a colour matrix or a filter set. A public
 * accessor converts its argument (enumeration code, count minus one or fixed point) and passes it
 * to a private helper that names the register by a Field value. Filter coefficients take another
 * path, through one address field and one data field, so the order of accesses matters there. The
 * colour preset and the coefficient type live in the object and not in the registers, so they are
 * known only to the widget that was given them.
 */
#pragma once

#include "vlk4/common/VLK4CSCMatrix.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/common/VLK4VideoStandard.h"
#include "vlk4/device/VLK4UFCFilter.h"
#include "vlk4/device/VLK4UFCInterpolator.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4RegisterField.h"
#include "vlk4/widgets/VLK4UFCTypes.h"

#include <array>
#include <cstddef>

// A forward declaration is enough because the state is handled here only through pointers. Code
// that creates a state or uses its members has to include its own header.
class VLK4UFCState;

// One up/down/cross converter: horizontal and vertical scaling through decimation filters and 16-phase
// interpolators with their coefficients in a RAM, de-interlacing, cropping, a reduced colour matrix,
// freezing, frame-rate conversion and re-timing to an output raster. Found through its block feature;
// see the list in VLK4FeatureWidget.h.
//
// Enumerated setters refuse values outside their type with -4 and write nothing; getters store only when
// the read succeeds and give 0 for a field value with no enumeration value. The real-valued getters of
// fixed-point fields always store, 0.0 after a failed read.
class VLK4UFCWidget : public VLK4FeatureWidget
{
public:
    VLK4UFCWidget();
    ~VLK4UFCWidget() override;

    // Replaces the base class's version, so a call made through a VLK4FeatureWidget pointer
    // arrives here. The Field values below are this class's own numbering of its registers.
    EKVStatus BuildRegisterIndex() override;

    // Writes every register value of the state, rasters first and sync phases last. Every step runs; the
    // first failure is returned. -6 for null.
    virtual EKVStatus SetUFCState(VLK4UFCState* state);
    // Gives the state the configurations the block's rasters describe, the source's cadence as its
    // progressive-from-interlace flag; the state recomputes the rest. The first failure is returned.
    virtual EKVStatus GetUFCState(VLK4UFCState* state);

    // Pixel clocks through the output processing.
    static unsigned GetOutputProcLength() { return 72; }
    // The same 12 bounds the offset that GetFrameOffsetForTotal1xFrameDelay can return and the
    // value SetFrameOffset writes, so the three have to change together.
    static unsigned GetMaxNumFrameOffset() { return 12; }

    // A standard's line number in the block's numbering, 1 to the standard's total lines.
    static unsigned short ConvertSmpteLineNumberToUFCLineNumber(unsigned short line,
                                                                VLK4VideoStandard standard);
    // value brought into 1 to count (1 when count is 0).
    static unsigned short ModuloLines(int value, unsigned count);
    // value brought into 0 to count - 1 (0 when count is 0).
    static unsigned ModuloPos(int value, unsigned count);
    // The format whose raster the registers describe; 0 when none does.
    static VLK4VideoFormat GetVideoFormat(unsigned short activePixels, unsigned short activeLines,
                                          unsigned short totalHClocks, VLK4UFCVideoScan scan,
                                          VLK4UFCVideoContent content);

    // The raster registers of either side from a configuration; cadence makes a progressive transport a
    // two-frame cadence. The source stops at the first failing step; the destination performs every step
    // (a failed read counts as 0) and reports 2. -6 for null.
    virtual EKVStatus SetSourceConfiguration(VLK4VideoConfiguration* configuration, bool cadence);
    // Because 2 is returned however the steps went, a caller must not treat it as a failure of
    // this call, nor expect it to tell which register was reached. The source side can be tested
    // by its status in the usual way.
    virtual EKVStatus SetDestinationConfiguration(VLK4VideoConfiguration* configuration, bool cadence);
    // The format the registers describe (0 when none) and whether the scan is a two-frame cadence. The
    // source returns its scan read's status; the destination 2. -6 for a null configuration.
    virtual EKVStatus GetSourceConfiguration(VLK4VideoConfiguration* configuration, bool* cadence);
    // Judge the result by the format in the configuration, where 0 means no match, and not by the
    // status, which is 2 even when a format was found.
    virtual EKVStatus GetDestinationConfiguration(VLK4VideoConfiguration* configuration, bool* cadence);

    // The frame offset (0 to 12) that makes the total delay delay frames at the 1x rate; -2 with the
    // nearest offset when none does, -6 (offset 0) for a null configuration.
    virtual EKVStatus GetFrameOffsetForTotal1xFrameDelay(VLK4VideoConfiguration* source, bool sourceCadence,
                                                         VLK4VideoConfiguration* destination,
                                                         bool destinationCadence, unsigned char delay,
                                                         unsigned char& offset);
    // Chooses the delay-measure mode for a pair of frame rates, stores it in mode and writes it.
    virtual EKVStatus SetVideoDelayMeasureMode(VLK4VideoConfiguration* source,
                                               VLK4VideoConfiguration* destination,
                                               VLK4UFCVideoDelayMeasureMode& mode);

    // Rounding adds 0.5 before truncating toward zero, as the block's own software always has: positive
    // values round to nearest, negative ones move toward zero (-2.0 in s11.4 becomes -1.9375). The
    // register values the converter state is checked against were made this way, so it stays.
    static int ConvertFloatToInt_s15p16(double value, bool round);
    // Undoes the s15.16 form, which has 16 fraction bits, so one unit is 1/65536: 98304 gives 1.5
    // and -65536 gives -1.0.
    static double ConvertInt_s15p16ToFloat(int value);
    // With four fraction bits the unit is a sixteenth. With rounding, 2.0 becomes 32 + 0.5 and is
    // cut to 32, while -2.0 becomes -32 + 0.5 = -31.5 and is cut to -31, which reads back as
    // -1.9375. A negative value that is already exact therefore comes through unchanged only with
    // round false.
    static short ConvertFloatToInt_s11p4(double value, bool round);
    // Sign, 11 integer bits and 4 fraction bits fill a short exactly, so results run from -2048.0
    // to 2047.9375 in steps of 0.0625; 24 gives 1.5.
    static double ConvertInt_s11p4ToFloat(short value);
    // Sign, 7 integer bits and 24 fraction bits fill 32 bits, so the format holds -128.0 up to
    // just under 128.0, and 1.0 is 16777216. Unlike the other two formats this pair is virtual, so
    // a derived class can replace it, and it offers no choice of rounding.
    virtual int ConvertFloatToInt_s7p24(double value);
    virtual double ConvertInt_s7p24ToFloat(int value);

    // The accessors from here to GetUFC_InputSelect each deal with one setting and leave related
    // ones as they are. After changing a raster or a scale this way, the caller has to bring the
    // dependent registers into line itself, or use SetUFCState or the configuration setters, which
    // write whole groups.
    virtual EKVStatus SetProcessingOrder(VLK4UFCProcessingOrder value);
    virtual EKVStatus GetProcessingOrder(VLK4UFCProcessingOrder& value);
    virtual EKVStatus SetFreeze(VLK4UFCFreeze value);
    virtual EKVStatus GetFreeze(VLK4UFCFreeze& value);
    virtual EKVStatus SetFreezeMode(VLK4UFCFreezeMode value);
    virtual EKVStatus GetFreezeMode(VLK4UFCFreezeMode& value);
    virtual EKVStatus SetFreezeLastGoodFrame(VLK4UFCFreezeLastGoodFrame value);
    virtual EKVStatus GetFreezeLastGoodFrame(VLK4UFCFreezeLastGoodFrame& value);
    virtual EKVStatus SetVideoIgnoreEnable(bool value);
    virtual EKVStatus GetVideoIgnoreEnable(bool& value);
    // There is no setter, since the kind of memory is a property of the block. InitUFCFilters
    // depends on the answer: a RAM is filled, a ROM is left alone and reported with 2.
    virtual EKVStatus GetFilterCoefficientMemoryType(VLK4UFCFilterCoefficientMemoryType& value);
    // Writes n - 1 (0 for 0), at most 3; reads the field + 1.
    virtual EKVStatus SetNumHardwareChannels(unsigned char n);
    // Because of the offset by one, a field of 0 means one channel and 3 means four. Setting and
    // reading back is not always the identity: 0 is written as 0 and comes back as 1, and 6 is
    // written as 3 and comes back as 4.
    virtual EKVStatus GetNumHardwareChannels(unsigned char& n);
    // Offsets beyond the largest are written as the largest.
    virtual EKVStatus SetFrameOffset(unsigned char offset);
    // A value that was too large comes back as it was limited, so setting 15 and reading gives 12.
    virtual EKVStatus GetFrameOffset(unsigned char& offset);
    virtual EKVStatus SetHProcessingMode(VLK4UFCProcessingMode value);
    virtual EKVStatus GetHProcessingMode(VLK4UFCProcessingMode& value);
    virtual EKVStatus SetHFilterMode(VLK4UFCHFilterMode value);
    virtual EKVStatus GetHFilterMode(VLK4UFCHFilterMode& value);
    virtual EKVStatus SetHFilterEdgeMode(VLK4UFCFilterEdge value);
    virtual EKVStatus GetHFilterEdgeMode(VLK4UFCFilterEdge& value);
    // Selects a filter by its number alone. It loads no coefficients, so the number must refer to
    // something already in the coefficient memory; the overload taking a mode and a scale picks
    // the number for the caller.
    virtual EKVStatus SetHFilterSelect(unsigned value);
    virtual EKVStatus GetHFilterSelect(unsigned& value);
    // The two banks allow new coefficients to be written to the one not in use and then brought in
    // by this single setting. Rewriting the active bank in place would let the picture pass
    // through a half-changed filter.
    virtual EKVStatus SetActiveHFilterCoefBank(VLK4UFCRAMCoefficientBank value);
    virtual EKVStatus GetActiveHFilterCoefBank(VLK4UFCRAMCoefficientBank& value);
    // The double overload takes a real value and converts it to fixed point, while the int
    // overload takes the register form. The argument's type decides, so 1.0 and 1 mean very
    // different increments. A float promotes to double, but an unsigned argument is ambiguous and
    // does not compile.
    virtual EKVStatus SetHIncrement_Y(double value);
    virtual EKVStatus SetHIncrement_Y(int value);
    // The overload is chosen by the type of the variable passed. After a failed read the double
    // version has set it to 0.0, whereas the int version leaves it untouched, so the status must
    // be checked before either is used.
    virtual EKVStatus GetHIncrement_Y(double& value);
    virtual EKVStatus GetHIncrement_Y(int& value);
    virtual EKVStatus SetHOffset_Y(double value);
    virtual EKVStatus SetHOffset_Y(int value);
    virtual EKVStatus GetHOffset_Y(double& value);
    virtual EKVStatus GetHOffset_Y(int& value);
    virtual EKVStatus SetHFirstWrite_Y(short position);
    virtual EKVStatus GetHFirstWrite_Y(short& position);
    // The C values are held in fields of their own, apart from the Y ones. Changing the horizontal
    // scale means writing both sets; updating only one would leave the two scaled differently.
    virtual EKVStatus SetHIncrement_C(double value);
    virtual EKVStatus SetHIncrement_C(int value);
    virtual EKVStatus GetHIncrement_C(double& value);
    virtual EKVStatus GetHIncrement_C(int& value);
    virtual EKVStatus SetHOffset_C(double value);
    virtual EKVStatus SetHOffset_C(int value);
    virtual EKVStatus GetHOffset_C(double& value);
    virtual EKVStatus GetHOffset_C(int& value);
    virtual EKVStatus SetHFirstWrite_C(short position);
    virtual EKVStatus GetHFirstWrite_C(short& position);
    virtual EKVStatus SetVProcessingMode(VLK4UFCProcessingMode value);
    virtual EKVStatus GetVProcessingMode(VLK4UFCProcessingMode& value);
    virtual EKVStatus SetVFilterMode(VLK4UFCVFilterMode value);
    virtual EKVStatus GetVFilterMode(VLK4UFCVFilterMode& value);
    virtual EKVStatus SetVFilterEdgeMode(VLK4UFCFilterEdge value);
    virtual EKVStatus GetVFilterEdgeMode(VLK4UFCFilterEdge& value);
    virtual EKVStatus SetVFilterSelect(unsigned value);
    virtual EKVStatus GetVFilterSelect(unsigned& value);
    // Writes n - 1 (0 for 0), at most 3; reads the field + 1.
    virtual EKVStatus SetNumReadStreams(unsigned char n);
    // Follows the same rule as the channel count: a field of 0 to 3 is reported as 1 to 4, so a
    // successful read cannot give 0.
    virtual EKVStatus GetNumReadStreams(unsigned char& n);
    virtual EKVStatus SetFrameRateConvertMode(VLK4UFCFrameRateConvertMode value);
    virtual EKVStatus GetFrameRateConvertMode(VLK4UFCFrameRateConvertMode& value);
    virtual EKVStatus SetFilmCadenceHack(bool value);
    virtual EKVStatus GetFilmCadenceHack(bool& value);
    virtual EKVStatus SetActiveVFilterCoefBank(VLK4UFCRAMCoefficientBank value);
    virtual EKVStatus GetActiveVFilterCoefBank(VLK4UFCRAMCoefficientBank& value);
    virtual EKVStatus SetVRowBytes(unsigned value);
    virtual EKVStatus GetVRowBytes(unsigned& value);
    // Upper and lower field each have their own increment, offset and first write position. A
    // change of vertical scale has to update both sets, or the two fields of a frame are resampled
    // differently. The double and int overloads differ as for the horizontal increment.
    virtual EKVStatus SetVIncrement_UpperField(double value);
    virtual EKVStatus SetVIncrement_UpperField(int value);
    virtual EKVStatus GetVIncrement_UpperField(double& value);
    virtual EKVStatus GetVIncrement_UpperField(int& value);
    virtual EKVStatus SetVOffset_UpperField(double value);
    virtual EKVStatus SetVOffset_UpperField(int value);
    virtual EKVStatus GetVOffset_UpperField(double& value);
    virtual EKVStatus GetVOffset_UpperField(int& value);
    virtual EKVStatus SetVFirstWrite_UpperField(short position);
    virtual EKVStatus GetVFirstWrite_UpperField(short& position);
    virtual EKVStatus SetVIncrement_LowerField(double value);
    virtual EKVStatus SetVIncrement_LowerField(int value);
    virtual EKVStatus GetVIncrement_LowerField(double& value);
    virtual EKVStatus GetVIncrement_LowerField(int& value);
    virtual EKVStatus SetVOffset_LowerField(double value);
    virtual EKVStatus SetVOffset_LowerField(int value);
    virtual EKVStatus GetVOffset_LowerField(double& value);
    virtual EKVStatus GetVOffset_LowerField(int& value);
    virtual EKVStatus SetVFirstWrite_LowerField(short position);
    virtual EKVStatus GetVFirstWrite_LowerField(short& position);
    virtual EKVStatus SetDeinterlaceMode(VLK4UFCDeinterlaceMode value);
    virtual EKVStatus GetDeinterlaceMode(VLK4UFCDeinterlaceMode& value);
    virtual EKVStatus SetMotionDetectMode(VLK4UFCMotionDetectMode value);
    virtual EKVStatus GetMotionDetectMode(VLK4UFCMotionDetectMode& value);
    virtual EKVStatus SetDeinterlaceAltFieldMode(VLK4UFCDeinterlaceAltField value);
    virtual EKVStatus GetDeinterlaceAltFieldMode(VLK4UFCDeinterlaceAltField& value);
    virtual EKVStatus SetDeinterlaceMotionThreshold(unsigned char value);
    virtual EKVStatus GetDeinterlaceMotionThreshold(unsigned char& value);
    virtual EKVStatus SetDeinterlaceMotionGain(unsigned char value);
    virtual EKVStatus GetDeinterlaceMotionGain(unsigned char& value);
    virtual EKVStatus SetDeinterlaceVerticalBias(unsigned char value);
    virtual EKVStatus GetDeinterlaceVerticalBias(unsigned char& value);
    // The double overload takes a position with a fraction and the short one takes the s11.4
    // register form, in which 100.5 is 1608. A plain int such as 100 converts equally well to both
    // and is rejected as ambiguous, so the caller must write 100.0 for a position or cast to short
    // for a register value.
    virtual EKVStatus SetCropRightPosition(double position);
    virtual EKVStatus SetCropRightPosition(short position);
    virtual EKVStatus GetCropRightPosition(double& position);
    virtual EKVStatus GetCropRightPosition(short& position);
    virtual EKVStatus SetCropLeftPosition(double position);
    virtual EKVStatus SetCropLeftPosition(short position);
    virtual EKVStatus GetCropLeftPosition(double& position);
    virtual EKVStatus GetCropLeftPosition(short& position);
    virtual EKVStatus SetCropBottomPosition(double position);
    virtual EKVStatus SetCropBottomPosition(short position);
    virtual EKVStatus GetCropBottomPosition(double& position);
    virtual EKVStatus GetCropBottomPosition(short& position);
    virtual EKVStatus SetCropTopPosition(double position);
    virtual EKVStatus SetCropTopPosition(short position);
    virtual EKVStatus GetCropTopPosition(double& position);
    virtual EKVStatus GetCropTopPosition(short& position);
    virtual EKVStatus SetColorSpaceConverterBypass(VLK4UFCCSCBypass value);
    virtual EKVStatus GetColorSpaceConverterBypass(VLK4UFCCSCBypass& value);
    // The names give the row and then the column of the matrix: this is the share of the Cb input
    // in the Y output. With the first column fixed as identity, Y out is Y + Y_Cb * Cb + Y_Cr *
    // Cr. Writing any of the six singly clears the remembered preset, because the matrix in the
    // block may then no longer be the one the preset stands for; SetCSC writes all six and keeps
    // it.
    virtual EKVStatus SetCSC_Y_Cb_Coefficient(double value);
    virtual EKVStatus SetCSC_Y_Cb_Coefficient(int value);
    virtual EKVStatus GetCSC_Y_Cb_Coefficient(double& value);
    virtual EKVStatus GetCSC_Y_Cb_Coefficient(int& value);
    virtual EKVStatus SetCSC_Y_Cr_Coefficient(double value);
    virtual EKVStatus SetCSC_Y_Cr_Coefficient(int value);
    virtual EKVStatus GetCSC_Y_Cr_Coefficient(double& value);
    virtual EKVStatus GetCSC_Y_Cr_Coefficient(int& value);
    virtual EKVStatus SetCSC_Cb_Cb_Coefficient(double value);
    virtual EKVStatus SetCSC_Cb_Cb_Coefficient(int value);
    virtual EKVStatus GetCSC_Cb_Cb_Coefficient(double& value);
    virtual EKVStatus GetCSC_Cb_Cb_Coefficient(int& value);
    virtual EKVStatus SetCSC_Cb_Cr_Coefficient(double value);
    virtual EKVStatus SetCSC_Cb_Cr_Coefficient(int value);
    virtual EKVStatus GetCSC_Cb_Cr_Coefficient(double& value);
    virtual EKVStatus GetCSC_Cb_Cr_Coefficient(int& value);
    virtual EKVStatus SetCSC_Cr_Cb_Coefficient(double value);
    virtual EKVStatus SetCSC_Cr_Cb_Coefficient(int value);
    virtual EKVStatus GetCSC_Cr_Cb_Coefficient(double& value);
    virtual EKVStatus GetCSC_Cr_Cb_Coefficient(int& value);
    virtual EKVStatus SetCSC_Cr_Cr_Coefficient(double value);
    virtual EKVStatus SetCSC_Cr_Cr_Coefficient(int value);
    virtual EKVStatus GetCSC_Cr_Cr_Coefficient(double& value);
    virtual EKVStatus GetCSC_Cr_Cr_Coefficient(int& value);
    // Phases are positions within a raster and mean something only against the raster registers in
    // force. SetUFCState writes them after the rasters for a full load, and code that sets them
    // singly should keep that order.
    virtual EKVStatus SetSyncGenerator_Mid_HPhase(unsigned short value);
    virtual EKVStatus GetSyncGenerator_Mid_HPhase(unsigned short& value);
    virtual EKVStatus SetSyncGenerator_Mid_VPhase(unsigned short value);
    virtual EKVStatus GetSyncGenerator_Mid_VPhase(unsigned short& value);
    virtual EKVStatus SetSyncGenerator_Out_HPhase(unsigned short value);
    virtual EKVStatus GetSyncGenerator_Out_HPhase(unsigned short& value);
    virtual EKVStatus SetSyncGenerator_Out_VPhase(unsigned short value);
    virtual EKVStatus GetSyncGenerator_Out_VPhase(unsigned short& value);
    virtual EKVStatus SetSyncGenerator_Final_HPhase(unsigned short value);
    virtual EKVStatus GetSyncGenerator_Final_HPhase(unsigned short& value);
    virtual EKVStatus SetSyncGenerator_Final_VPhase(unsigned short value);
    virtual EKVStatus GetSyncGenerator_Final_VPhase(unsigned short& value);
    // The registers from here to the source field ID lines together describe the incoming raster,
    // and SetSourceConfiguration writes them as a set. Single setters can leave a combination that
    // matches no format, for which GetSourceConfiguration then gives 0.
    virtual EKVStatus SetSourceVideoFieldDominance(VLK4UFCFieldDominance value);
    virtual EKVStatus GetSourceVideoFieldDominance(VLK4UFCFieldDominance& value);
    virtual EKVStatus SetSourceVideoContent(VLK4UFCVideoContent value);
    virtual EKVStatus GetSourceVideoContent(VLK4UFCVideoContent& value);
    virtual EKVStatus SetSourceVideoScan(VLK4UFCVideoScan value);
    virtual EKVStatus GetSourceVideoScan(VLK4UFCVideoScan& value);
    virtual EKVStatus SetSourceVideoHCadence(unsigned char value);
    virtual EKVStatus GetSourceVideoHCadence(unsigned char& value);
    // Extra blanking exists for the source alone; the destination group has no such pair, so code
    // handling both sides alike must treat it apart.
    virtual EKVStatus SetSourceVideoNumLinesExtraBlankingF2(unsigned char value);
    virtual EKVStatus GetSourceVideoNumLinesExtraBlankingF2(unsigned char& value);
    virtual EKVStatus SetSourceVideoNumLinesExtraBlankingF1(unsigned char value);
    virtual EKVStatus GetSourceVideoNumLinesExtraBlankingF1(unsigned char& value);
    // The clocks per line take part in finding the format because the active size is not enough:
    // 1920 by 1080 has 2200 clocks per line at 30 frames, 2640 at 25 and 2750 at 24.
    virtual EKVStatus SetSourceVideoTotalHClocks(unsigned short value);
    virtual EKVStatus GetSourceVideoTotalHClocks(unsigned short& value);
    virtual EKVStatus SetSourceVideoActivePixels(unsigned short value);
    virtual EKVStatus GetSourceVideoActivePixels(unsigned short& value);
    virtual EKVStatus SetSourceVideoTotalLines(unsigned short value);
    virtual EKVStatus GetSourceVideoTotalLines(unsigned short& value);
    virtual EKVStatus SetSourceVideoActiveLines(unsigned short value);
    virtual EKVStatus GetSourceVideoActiveLines(unsigned short& value);
    // This and the following blanking, prefill and field ID registers hold line numbers in the
    // block's own numbering. A line number taken from a video standard has to go through
    // ConvertSmpteLineNumberToUFCLineNumber first, or it can point at the wrong line.
    virtual EKVStatus SetSourceVideoBlankingStartF2(unsigned short value);
    virtual EKVStatus GetSourceVideoBlankingStartF2(unsigned short& value);
    virtual EKVStatus SetSourceVideoBlankingStartF1(unsigned short value);
    virtual EKVStatus GetSourceVideoBlankingStartF1(unsigned short& value);
    virtual EKVStatus SetSourceVideoBlankingEndF2(unsigned short value);
    virtual EKVStatus GetSourceVideoBlankingEndF2(unsigned short& value);
    virtual EKVStatus SetSourceVideoBlankingEndF1(unsigned short value);
    virtual EKVStatus GetSourceVideoBlankingEndF1(unsigned short& value);
    virtual EKVStatus SetSourceVideoPrefillLineF2(unsigned short value);
    virtual EKVStatus GetSourceVideoPrefillLineF2(unsigned short& value);
    virtual EKVStatus SetSourceVideoPrefillLineF1(unsigned short value);
    virtual EKVStatus GetSourceVideoPrefillLineF1(unsigned short& value);
    virtual EKVStatus SetSourceVideoFieldIDStartLineF2(unsigned short value);
    virtual EKVStatus GetSourceVideoFieldIDStartLineF2(unsigned short& value);
    virtual EKVStatus SetSourceVideoFieldIDStartLineF1(unsigned short value);
    virtual EKVStatus GetSourceVideoFieldIDStartLineF1(unsigned short& value);
    // Mirrors the source group for the outgoing raster, without the extra blanking lines. The two
    // sides have separate fields, so the source and destination formats can differ.
    virtual EKVStatus SetDestinationVideoFieldDominance(VLK4UFCFieldDominance value);
    virtual EKVStatus GetDestinationVideoFieldDominance(VLK4UFCFieldDominance& value);
    virtual EKVStatus SetDestinationVideoContent(VLK4UFCVideoContent value);
    virtual EKVStatus GetDestinationVideoContent(VLK4UFCVideoContent& value);
    virtual EKVStatus SetDestinationVideoScan(VLK4UFCVideoScan value);
    virtual EKVStatus GetDestinationVideoScan(VLK4UFCVideoScan& value);
    virtual EKVStatus SetDestinationVideoHCadence(unsigned char value);
    virtual EKVStatus GetDestinationVideoHCadence(unsigned char& value);
    virtual EKVStatus SetDestinationVideoTotalHClocks(unsigned short value);
    virtual EKVStatus GetDestinationVideoTotalHClocks(unsigned short& value);
    virtual EKVStatus SetDestinationVideoActivePixels(unsigned short value);
    virtual EKVStatus GetDestinationVideoActivePixels(unsigned short& value);
    virtual EKVStatus SetDestinationVideoTotalLines(unsigned short value);
    virtual EKVStatus GetDestinationVideoTotalLines(unsigned short& value);
    virtual EKVStatus SetDestinationVideoActiveLines(unsigned short value);
    virtual EKVStatus GetDestinationVideoActiveLines(unsigned short& value);
    virtual EKVStatus SetDestinationVideoBlankingStartF2(unsigned short value);
    virtual EKVStatus GetDestinationVideoBlankingStartF2(unsigned short& value);
    virtual EKVStatus SetDestinationVideoBlankingStartF1(unsigned short value);
    virtual EKVStatus GetDestinationVideoBlankingStartF1(unsigned short& value);
    virtual EKVStatus SetDestinationVideoBlankingEndF2(unsigned short value);
    virtual EKVStatus GetDestinationVideoBlankingEndF2(unsigned short& value);
    virtual EKVStatus SetDestinationVideoBlankingEndF1(unsigned short value);
    virtual EKVStatus GetDestinationVideoBlankingEndF1(unsigned short& value);
    virtual EKVStatus SetDestinationVideoPrefillLineF2(unsigned short value);
    virtual EKVStatus GetDestinationVideoPrefillLineF2(unsigned short& value);
    virtual EKVStatus SetDestinationVideoPrefillLineF1(unsigned short value);
    virtual EKVStatus GetDestinationVideoPrefillLineF1(unsigned short& value);
    virtual EKVStatus SetDestinationVideoFieldIDStartLineF2(unsigned short value);
    virtual EKVStatus GetDestinationVideoFieldIDStartLineF2(unsigned short& value);
    virtual EKVStatus SetDestinationVideoFieldIDStartLineF1(unsigned short value);
    virtual EKVStatus GetDestinationVideoFieldIDStartLineF1(unsigned short& value);
    // Writes to whatever place the address field currently points at, so the address has to be set
    // first. The block then moves on by one coefficient: after addressing coefficient 2 of a
    // filter, fourteen writes fill 2 to 15. A stray write in between shifts everything that
    // follows. SetFilterCoefficient takes the full address with the value.
    virtual EKVStatus SetFilterCoefficientData(double value);
    virtual EKVStatus SetFilterCoefficientData(int value);
    virtual EKVStatus GetFilterCoefficientData(double& value);
    virtual EKVStatus GetFilterCoefficientData(int& value);
    // From here to GetVideoDelayMeasureCoasting the values are reported by the block and have no
    // setters. They can change between two calls while video runs, so a pair of indices read one
    // after the other need not belong to the same moment.
    virtual EKVStatus GetUFC_CurrentWriteFieldIndex(unsigned char& value);
    virtual EKVStatus GetUFC_CurrentReadFieldIndex(unsigned char& value);
    virtual EKVStatus GetUFC_MaxVBuffFieldIndex(unsigned char& value);
    virtual EKVStatus GetUFC_SourceFieldID(unsigned& value);
    virtual EKVStatus GetUFC_DestinationFieldID(unsigned& value);
    virtual EKVStatus GetUIFreezeStatus(unsigned& value);
    virtual EKVStatus GetBadVideoFreezeStatus(unsigned& value);
    virtual EKVStatus GetCurrentReadFrameIndex(unsigned char& value);
    virtual EKVStatus GetPreviousReadFrameIndex(unsigned char& value);
    virtual EKVStatus GetCurrentWriteFrameIndex(unsigned char& value);
    virtual EKVStatus GetPreviousWriteFrameIndex(unsigned char& value);
    virtual EKVStatus GetMeasuredVideoDelay(unsigned& value);
    virtual EKVStatus GetVideoDelayMeasureCoasting(unsigned& value);
    virtual EKVStatus SetVideoDelayMeasureOffset(unsigned value);
    virtual EKVStatus GetVideoDelayMeasureOffset(unsigned& value);
    // Writes the mode exactly as the caller chose it. The overload taking two configurations works
    // the mode out from their frame rates and hands it back as well.
    virtual EKVStatus SetVideoDelayMeasureMode(VLK4UFCVideoDelayMeasureMode value);
    virtual EKVStatus GetVideoDelayMeasureMode(VLK4UFCVideoDelayMeasureMode& value);
    virtual EKVStatus SetCaptionDownconvertEnable(bool value);
    virtual EKVStatus GetCaptionDownconvertEnable(bool& value);
    virtual EKVStatus SetCaptionDownconvertSetupLevel(VLK4UFCCaptionDownconvertSetup value);
    virtual EKVStatus GetCaptionDownconvertSetupLevel(VLK4UFCCaptionDownconvertSetup& value);
    virtual EKVStatus GetCaptionDownconvertInputDataPresent(bool& value);
    virtual EKVStatus GetCaptionDownconvertHardwarePresent(bool& value);
    virtual EKVStatus SetUFC_DebugRegister(unsigned value);
    virtual EKVStatus GetUFC_DebugRegister(unsigned& value);
    // Carries the raw input code, whose meaning depends on the device. SetVideoSource translates a
    // source into that code and is the one to use in code meant for more than one device.
    virtual EKVStatus SetUFC_InputSelect(unsigned char value);
    virtual EKVStatus GetUFC_InputSelect(unsigned char& value);

    // The block holds only the six coefficients of the second and third columns; the first column and the
    // offsets are taken as identity. The matrix's preset is kept once all six are written, and read back
    // with them.
    virtual EKVStatus SetCSC(VLK4CSCMatrix& matrix);
    // The coefficients come from the block but the preset comes from this object's memory. If
    // another widget object has loaded a different matrix since, the preset given here does not
    // describe the coefficients read.
    virtual EKVStatus GetCSC(VLK4CSCMatrix& matrix);
    // The input through the device's crosspoint codes on the block's bus.
    virtual EKVStatus SetVideoSource(VLK4VideoSource source);
    virtual EKVStatus GetVideoSource(VLK4VideoSource& source);

    // The coefficient RAM. Filters 0 to 15 of a bank hold the upscale interpolator's phases in coefficients
    // 2 to 15; filters 16 to 31 a decimation filter's ten stored coefficients in 2 to 11 and a downscale
    // interpolator phase in 12 to 15. Bank B is bank A's filter number plus 32. The address is written
    // once per filter; the block advances the coefficient number after every data write.
    virtual EKVStatus SetFilterCoefficientAddress(VLK4UFCVideoProcessor processor, unsigned char filter,
                                                  unsigned char coefficient);
    // Processor, filter and coefficient number share a single Field entry, so one read yields all
    // three parts and they belong together.
    virtual EKVStatus GetFilterCoefficientAddress(VLK4UFCVideoProcessor& processor, unsigned char& filter,
                                                  unsigned char& coefficient);
    virtual EKVStatus SetFilterCoefficient(VLK4UFCVideoProcessor processor, unsigned char filter,
                                           unsigned char coefficient, double value);
    // Takes the coefficient in register form, so an int 1 is the smallest step and not a gain of
    // one. The filter number here already includes the bank: filter 5 of bank B is 37.
    virtual EKVStatus SetFilterCoefficient(VLK4UFCVideoProcessor processor, unsigned char filter,
                                           unsigned char coefficient, int value);
    virtual EKVStatus GetFilterCoefficient(VLK4UFCVideoProcessor processor, unsigned char filter,
                                           unsigned char coefficient, double& value);
    virtual EKVStatus GetFilterCoefficient(VLK4UFCVideoProcessor processor, unsigned char filter,
                                           unsigned char coefficient, int& value);

    // Fills the RAM when the block has one (2 and nothing written for a ROM), keeping the active banks.
    virtual EKVStatus InitUFCFilters();
    // Fills the decimation part of the RAM, coefficients 2 to 11 of filters 16 to 31. The method
    // below supplies another set for the same kind of filter, so the one called last decides what
    // the block uses.
    virtual EKVStatus InitDownscaleDecimationFilters();
    virtual EKVStatus InitDownscaleDecimationFiltersWithOriginalUDCFilters();
    virtual EKVStatus LoadUpscaleInterpolator(VLK4UFCVideoProcessor processor, VLK4UFCRAMCoefficientBank bank,
                                              VLK4UFCInterpolator* interpolator);
    // The array comes without a length, so the caller must supply enough values for all 16 phases.
    // In the RAM each phase takes coefficients 2 to 15, which is 14 per phase and 224 per bank;
    // bank B's phases lie in filters 32 to 47.
    virtual EKVStatus LoadUpscaleInterpolator(VLK4UFCVideoProcessor processor, VLK4UFCRAMCoefficientBank bank,
                                              const double* coefficients);
    // Replaces one phase and leaves the other fifteen. The bank is a separate argument, so phase 5
    // in bank B is asked for as 5 and lands in filter 37.
    virtual EKVStatus LoadUpscaleInterpolatorFilter(VLK4UFCVideoProcessor processor,
                                                    VLK4UFCRAMCoefficientBank bank, unsigned char filter,
                                                    const double* coefficients);
    // Each phase needs only four coefficients, stored in 12 to 15 behind those of a decimation
    // filter. Phase 3 lies in filter 19 of bank A, or 51 in bank B. Writing must start at 12,
    // since starting lower would overwrite the decimation filter that shares the same filter
    // number.
    virtual EKVStatus LoadDownscaleInterpolator(VLK4UFCVideoProcessor processor,
                                                VLK4UFCRAMCoefficientBank bank,
                                                VLK4UFCInterpolator* interpolator);
    virtual EKVStatus LoadDownscaleInterpolator(VLK4UFCVideoProcessor processor,
                                                VLK4UFCRAMCoefficientBank bank, const double* coefficients);
    virtual EKVStatus LoadDownscaleInterpolatorFilter(VLK4UFCVideoProcessor processor,
                                                      VLK4UFCRAMCoefficientBank bank, unsigned char filter,
                                                      const double* coefficients);
    virtual EKVStatus LoadDownscaleDecimationFilter(VLK4UFCVideoProcessor processor,
                                                    VLK4UFCRAMCoefficientBank bank, unsigned char filter,
                                                    VLK4UFCFilter* decimation);
    // Ten coefficients go to 2 to 11 and stop just short of the interpolator phase at 12. An
    // eleventh would run into that phase, because the block keeps advancing the coefficient
    // number.
    virtual EKVStatus LoadDownscaleDecimationFilter(VLK4UFCVideoProcessor processor,
                                                    VLK4UFCRAMCoefficientBank bank, unsigned char filter,
                                                    const double* coefficients);
    // Any value is kept; it takes effect on the next InitUFCFilters and filter selection.
    virtual EKVStatus SetFilterCoefsType(VLK4UFCFilterCoefsType type);
    // Returns what was last set, even if it is not one of the enumeration's values, so a caller
    // should be ready for a type it does not know. It does not say what the RAM holds now, which
    // may still come from an earlier type.
    virtual EKVStatus GetFilterCoefsType(VLK4UFCFilterCoefsType& type);
    // Chooses (and for types 3 and 4 designs and loads into the inactive bank) the filter a scale needs.
    virtual EKVStatus SetHFilterSelect(VLK4UFCProcessingMode mode, double scale);
    // Loading into the inactive bank keeps the running filter intact until the new one is
    // complete. For types 3 and 4 a call can therefore overwrite whatever the caller had placed in
    // the spare bank.
    virtual EKVStatus SetVFilterSelect(VLK4UFCProcessingMode mode, double scale);

private:
    // Names each register field for the private helpers. No enumerator has an explicit value, so
    // they count up from 0 in this order, and inserting one renumbers all that follow; anything
    // that relies on the numbers must be changed in step.
    enum class Field : unsigned
    {
        ProcessingOrder,
        Freeze,
        FreezeMode,
        FreezeLastGoodFrame,
        VideoIgnoreEnable,
        FilterCoefficientMemoryType,
        NumHardwareChannels,
        FrameOffset,
        HProcessingMode,
        HFilterMode,
        HFilterEdge,
        HFilterSelect,
        HActiveCoefBank,
        HIncrementY,
        HOffsetY,
        HFirstWriteY,
        HIncrementC,
        HOffsetC,
        HFirstWriteC,
        VProcessingMode,
        VFilterMode,
        VFilterEdge,
        VFilterSelect,
        VNumReadStreams,
        VFrameRateConvertMode,
        FilmCadenceHack,
        VActiveCoefBank,
        VRowBytes,
        VIncrementUpper,
        VOffsetUpper,
        VFirstWriteUpper,
        VIncrementLower,
        VOffsetLower,
        VFirstWriteLower,
        DeinterlaceMode,
        MotionDetectMode,
        DeinterlaceAltField,
        MotionThreshold,
        MotionGain,
        VerticalBias,
        CropRight,
        CropLeft,
        CropBottom,
        CropTop,
        CSCBypass,
        // The six entries follow the matrix row by row, with the input as the second part of the
        // name. There are none for the first column or the offsets, which the block does not hold.
        CSCYCb,
        CSCYCr,
        CSCCbCb,
        CSCCbCr,
        CSCCrCb,
        CSCCrCr,
        SyncGenMidH,
        SyncGenMidV,
        SyncGenOutH,
        SyncGenOutV,
        SyncGenFinalH,
        SyncGenFinalV,
        SourceFieldDominance,
        SourceContent,
        SourceScan,
        SourceHCadence,
        SourceExtraBlankingF2,
        SourceExtraBlankingF1,
        SourceTotalHClocks,
        SourceActivePixels,
        SourceTotalLines,
        SourceActiveLines,
        SourceBlankingStartF2,
        SourceBlankingStartF1,
        SourceBlankingEndF2,
        SourceBlankingEndF1,
        SourcePrefillF2,
        SourcePrefillF1,
        SourceFieldIDF2,
        SourceFieldIDF1,
        DestinationFieldDominance,
        DestinationContent,
        DestinationScan,
        DestinationHCadence,
        DestinationTotalHClocks,
        DestinationActivePixels,
        DestinationTotalLines,
        DestinationActiveLines,
        DestinationBlankingStartF2,
        DestinationBlankingStartF1,
        DestinationBlankingEndF2,
        DestinationBlankingEndF1,
        DestinationPrefillF2,
        DestinationPrefillF1,
        DestinationFieldIDF2,
        DestinationFieldIDF1,
        // Stands for the window onto the coefficient RAM, not for a fixed value: what it reaches
        // depends on FilterCoefficientAddress, and writing it moves that address on. Unlike an
        // ordinary setting, writing it twice is not the same as writing it once.
        FilterCoefficientData,
        WriteFieldIndex,
        ReadFieldIndex,
        MaxFieldIndex,
        SourceFieldID,
        DestinationFieldID,
        UIFreezeStatus,
        BadVideoFreezeStatus,
        CurrentReadFrame,
        PreviousReadFrame,
        CurrentWriteFrame,
        PreviousWriteFrame,
        MeasuredDelay,
        DelayCoasting,
        DelayOffset,
        DelayMeasureMode,
        CaptionEnable,
        CaptionSetupLevel,
        CaptionDataPresent,
        CaptionHardwarePresent,
        Debug,
        InputSelect,
        FilterCoefficientAddress,
        // Equals the number of entries above and serves as a size or limit. New fields go before
        // it, and it must not be passed to the read and write helpers as a field.
        Count
    };

    // Writes a run of coefficients within one filter: the address is set once and the block's own
    // advance places the rest. There is no bank argument, so filter must already include the 32
    // for bank B. The run has to end by coefficient 15, as 2 with 14, 2 with 10 and 12 with 4 do.
    EKVStatus WriteCoefficients(VLK4UFCVideoProcessor processor, unsigned filter, unsigned firstCoefficient,
                                const double* coefficients, unsigned count);
    // Serves both sides, with source choosing the register group. The sides also differ in the
    // status they report, so that difference has to survive any change to the shared code.
    EKVStatus GetRaster(bool source, VLK4VideoConfiguration* configuration, bool* cadence);
    EKVStatus SetRaster(bool source, VLK4VideoConfiguration* configuration, bool cadence);
    // Common to the horizontal and vertical selection by scale, which differ in the processor they
    // pass. A change here affects both directions.
    EKVStatus SelectForScale(VLK4UFCVideoProcessor processor, VLK4UFCProcessingMode mode, double scale);

    // Takes the value already in the field's own form; scaling, limiting and translation of codes
    // are the caller's task.
    EKVStatus WriteField(Field field, unsigned value);
    EKVStatus ReadField(Field field, unsigned& value);
    // Hands the caller's variable to the cache as it is.
    EKVStatus ReadFieldDirect(Field field, unsigned& value);
    // The table's length is part of its type, so the check on value follows the table passed in. A
    // value outside it ends with -4 before the register is touched. As only the declaration stands
    // here, the definition must be visible wherever it is used.
    template <std::size_t N>
    EKVStatus WriteEnum(Field field, unsigned value, const std::array<unsigned, N>& codes);
    // Goes the opposite way, from the code found in the register to the enumeration value. A code
    // missing from the table gives 0 with a successful status, so success alone does not mean the
    // value is a known one.
    template <std::size_t N>
    EKVStatus ReadEnum(Field field, unsigned& value, const std::array<unsigned, N>& codes);
    // Stores a count of 1 to 4 in a field of 0 to 3: 1 becomes 0 and 4 becomes 3. Zero is held at
    // 0 instead of wrapping round to a huge number, and 9 is cut to 3.
    EKVStatus WriteCount(Field field, unsigned char n);
    EKVStatus ReadCount(Field field, unsigned char& n);
    // ReadField delivers the bits unsigned, so the sign of a twelve-bit field has to be extended
    // to fit a short: 0xFFF becomes -1 and 0x800 becomes -2048, while 0x7FF stays 2047.
    EKVStatus ReadSigned12(Field field, short& value);

    // The CSC preset of the matrix last loaded whole; 0 after any single coefficient is written.
    int mCSCPreset;
    // Only a choice for later loads. Changing it leaves the RAM and the selected filters as they
    // are, so it can differ from what the block is using until the filters are initialised and
    // selected again.
    VLK4UFCFilterCoefsType mFilterCoefsType;
};
