/*
 * Reaches a video-processor chip whose registers are banked, turning a parameter id into byte
 * accesses through the register cache. An id picks a row of gRegTable; SetParameter and
 * GetParameter select that row's bank, then move its bytes one register at a time within the
 * widget's window. The gamma, coefficient and state-transfer methods are built on those two calls.
 * The chip's bank register is state shared by every banked access, so a bank select and the bytes
 * after it must not be interleaved with another caller's. A status of zero or less is a failure,
 * and multi-step writes stop there without undoing what was already sent.
 */
#include "vlk4/widgets/VLK4C763Widget.h"

#include "vlk4/device/VLK4C763State.h"
#include "vlk4/device/VLK4RegisterCache.h"

#include <array>
#include <cstdio>
#include <span>

namespace
{

// One row per parameter, indexed directly by id, so a row's position is its identity. Different
// ids may name the same register: SELCOEFSET and its four zoom and shrink variants all sit at bank
// 1, offset 106, so writing one changes what the others read.
struct ParamEntry
{
    // Selected before the bytes are accessed, except for the global parameters, which are reached
    // whatever bank is current.
    uint8_t bank;
    // Counts from the start of the register window, not from the end of the global registers, so
    // banked rows start at 8 or above.
    uint8_t offset;
    // From 1 to 4, because a parameter's value travels in one 32-bit unsigned.
    uint8_t size;
    // Non-zero exactly for ids 0 to 7. SetBank decides by the id and not by this flag;
    // ParamTableFits keeps the two in agreement.
    uint8_t global;
    // Points to a string literal, so GetParamString can hand it out without any ownership passing
    // to the caller.
    const char* name;
};

// By id: bank, first register, registers (least significant byte first), global flag, name.
constexpr std::array<ParamEntry, cVLK4C763ParamCount> gRegTable = {{
    {0, 0, 1, 1, "RGBNK"},
    {0, 1, 1, 1, "MCT"},
    {0, 2, 1, 1, "RTCT"},
    {0, 3, 1, 1, "MISC"},
    {0, 4, 1, 1, "DDRCT"},
    {0, 5, 1, 1, "DDRCT2"},
    {0, 6, 1, 1, "MEMCT"},
    {0, 7, 1, 1, "RSTCT"},
    {0, 8, 1, 0, "OSYCT"},
    {0, 9, 1, 0, "OINTCT"},
    {0, 10, 2, 0, "OHCYCL"},
    {0, 12, 2, 0, "OVCYCL"},
    {0, 14, 1, 0, "OHSCT"},
    {0, 15, 1, 0, "OVSCT"},
    {0, 16, 1, 0, "SYRDLY"},
    {0, 17, 2, 0, "OVCYCLMIN"},
    {0, 19, 1, 0, "FLDRTCT"},
    {0, 20, 1, 0, "FLDDLY"},
    {0, 22, 1, 0, "OSWP"},
    {0, 23, 1, 0, "POCLKCT"},
    {0, 27, 2, 0, "KCTRL"},
    {0, 29, 2, 0, "KSCL"},
    {0, 31, 2, 0, "KDLY"},
    {0, 33, 2, 0, "KST"},
    {0, 35, 2, 0, "KDST"},
    {0, 37, 2, 0, "KDSCL"},
    {0, 39, 1, 0, "KGAIN"},
    {0, 40, 1, 0, "KVCOEFF"},
    {0, 41, 1, 0, "KLUT_0"},
    {0, 42, 1, 0, "KLUT_1"},
    {0, 43, 1, 0, "KLUT_2"},
    {0, 44, 1, 0, "KLUT_3"},
    {0, 45, 1, 0, "KLUT_4"},
    {0, 46, 1, 0, "KLUT_5"},
    {0, 47, 1, 0, "KLUT_6"},
    {0, 48, 1, 0, "KLUT_7"},
    {0, 49, 1, 0, "KLUT_8"},
    {0, 50, 1, 0, "KLUT_9"},
    {0, 51, 1, 0, "KLUT_10"},
    {0, 52, 1, 0, "KLUT_11"},
    {0, 53, 1, 0, "KLUT_12"},
    {0, 54, 1, 0, "KLUT_13"},
    {0, 55, 1, 0, "KLUT_14"},
    {0, 56, 1, 0, "KLUT_15"},
    {0, 60, 1, 0, "OSDMODE"},
    {0, 61, 1, 0, "OSDCT"},
    {0, 62, 1, 0, "BOTRANS"},
    {0, 63, 1, 0, "BOWIHN"},
    {0, 64, 1, 0, "OSDFILL"},
    {0, 65, 1, 0, "BLINKTIME"},
    {0, 66, 1, 0, "BLINKCYCL"},
    {0, 67, 2, 0, "OSDACTHST"},
    {0, 69, 2, 0, "OSDACTHW"},
    {0, 71, 2, 0, "OSDACTVST"},
    {0, 73, 2, 0, "OSDACTVW"},
    {0, 75, 4, 0, "OSDSAD"},
    {0, 79, 1, 0, "OSDMWI"},
    {0, 80, 1, 0, "CBUFHST"},
    {0, 81, 1, 0, "CBUFHW"},
    {0, 82, 1, 0, "CBUFVST"},
    {0, 83, 1, 0, "CBUFVW"},
    {0, 84, 2, 0, "BBACTHW"},
    {0, 86, 2, 0, "BBACTVW"},
    {0, 88, 4, 0, "CPURAD"},
    {0, 92, 4, 0, "CPUWAD"},
    {0, 96, 1, 0, "CPUDT"},
    {0, 97, 2, 0, "CBUFAD"},
    {0, 99, 1, 0, "CBUFDT"},
    {0, 100, 1, 0, "PLTAD"},
    {0, 101, 1, 0, "PLTDT"},
    {0, 102, 1, 0, "BOSTAT"},
    {0, 103, 1, 0, "OSDGAINR"},
    {0, 104, 1, 0, "OSDGAING"},
    {0, 105, 1, 0, "OSDGAINB"},
    {0, 106, 1, 0, "OSDBIASR"},
    {0, 107, 1, 0, "OSDBIASG"},
    {0, 108, 1, 0, "OSDBIASB"},
    {0, 109, 1, 0, "BOROT"},
    {0, 110, 1, 0, "BBWMWI"},
    {0, 111, 1, 0, "BBRMWI"},
    {0, 112, 1, 0, "BOACCT"},
    {0, 113, 2, 0, "MPROTECT"},
    {0, 115, 1, 0, "OEXOSDCTL"},
    {0, 116, 2, 0, "GPODT"},
    {0, 118, 1, 0, "INTEN"},
    {0, 119, 1, 0, "INTRST"},
    {0, 120, 1, 0, "PWSAVE"},
    {0, 121, 1, 0, "TESTI0"},
    {1, 8, 1, 0, "PODMD"},
    {1, 9, 2, 0, "OAOI0HST"},
    {1, 11, 2, 0, "OAOI0HEND"},
    {1, 13, 2, 0, "OAOI0VST"},
    {1, 15, 2, 0, "OAOI0VEND"},
    {1, 17, 2, 0, "OAOI1HST"},
    {1, 19, 2, 0, "OAOI1HEND"},
    {1, 21, 2, 0, "OAOI1VST"},
    {1, 23, 2, 0, "OAOI1VEND"},
    {1, 28, 3, 0, "OFILL"},
    {1, 31, 3, 0, "OBKGD0"},
    {1, 34, 3, 0, "OBKGD1"},
    {1, 37, 1, 0, "OIMGCT"},
    {1, 38, 1, 0, "BGCT"},
    {1, 39, 2, 0, "GAINR"},
    {1, 41, 2, 0, "GAING"},
    {1, 43, 2, 0, "GAINB"},
    {1, 45, 2, 0, "BIASR"},
    {1, 47, 2, 0, "BIASG"},
    {1, 49, 2, 0, "BIASB"},
    {1, 51, 1, 0, "GAIN2R"},
    {1, 52, 1, 0, "GAIN2G"},
    {1, 53, 1, 0, "GAIN2B"},
    {1, 54, 2, 0, "BIAS2R"},
    {1, 56, 2, 0, "BIAS2G"},
    {1, 58, 2, 0, "BIAS2B"},
    {1, 60, 2, 0, "OFFSETR"},
    {1, 62, 2, 0, "OFFSETG"},
    {1, 64, 2, 0, "OFFSETB"},
    {1, 66, 2, 0, "CONTR"},
    {1, 68, 2, 0, "CONTG"},
    {1, 70, 2, 0, "CONTB"},
    {1, 72, 2, 0, "BRGTR"},
    {1, 74, 2, 0, "BRGTG"},
    {1, 76, 2, 0, "BRGTB"},
    {1, 78, 2, 0, "GMCT"},
    {1, 80, 1, 0, "GMBNKSEL"},
    {1, 81, 1, 0, "GMAD"},
    {1, 82, 1, 0, "GMDT"},
    {1, 83, 1, 0, "ERDFCT"},
    {1, 84, 1, 0, "XMRTCT"},
    {1, 85, 1, 0, "XMRTFLDDLY"},
    {1, 86, 2, 0, "XMRTACTHW"},
    {1, 88, 2, 0, "XMRTACTVW"},
    {1, 90, 2, 0, "XMRTVDLY"},
    {1, 92, 4, 0, "DLLCT"},
    {1, 96, 1, 0, "IPPLLCT"},
    {1, 97, 1, 0, "IPREFDIV"},
    {1, 98, 1, 0, "IPFBDIV"},
    {1, 99, 1, 0, "POPLLCT"},
    {1, 100, 1, 0, "POREFDIV"},
    {1, 101, 1, 0, "POFBDIV"},
    {1, 102, 1, 0, "GPLLCT"},
    {1, 103, 1, 0, "GREFDIV"},
    {1, 104, 1, 0, "GFBDIV"},
    {1, 105, 1, 0, "GCLKOCT"},
    {1, 106, 1, 0, "SELCOEFSET"},
    {1, 107, 1, 0, "SELLUT"},
    {1, 106, 1, 0, "SELCOEFSET_VZOOM"},
    {1, 107, 1, 0, "SELLUT_VZOOM"},
    {1, 106, 1, 0, "SELCOEFSET_HZOOM"},
    {1, 107, 1, 0, "SELLUT_HZOOM"},
    {1, 106, 1, 0, "SELCOEFSET_VSHRINK"},
    {1, 107, 1, 0, "SELLUT_VSHRINK"},
    {1, 106, 1, 0, "SELCOEFSET_HSHRINK"},
    {1, 107, 1, 0, "SELLUT_HSHRINK"},
    {2, 8, 2, 0, "OACTHST"},
    {2, 10, 2, 0, "OACTHW"},
    {2, 12, 2, 0, "OACTVST"},
    {2, 14, 2, 0, "OACTVW"},
    {2, 16, 1, 0, "ZHEGCTRL"},
    {2, 17, 1, 0, "ZHEGCRLL"},
    {2, 18, 1, 0, "ZHEGCRUL"},
    {2, 19, 1, 0, "ZHEGHGAINO"},
    {2, 20, 1, 0, "ZHEGHGAINU"},
    {2, 21, 1, 0, "HEGCT"},
    {2, 22, 1, 0, "HEGCRLL"},
    {2, 23, 1, 0, "HEGCRUL"},
    {2, 24, 1, 0, "HEGCOEF0"},
    {2, 25, 1, 0, "HEGCOEF1"},
    {2, 26, 1, 0, "HEGCOEF2"},
    {2, 27, 1, 0, "HEGCOEF3"},
    {2, 28, 1, 0, "HEGACT"},
    {2, 29, 1, 0, "VEGCT"},
    {2, 30, 1, 0, "VEGCRL"},
    {2, 31, 1, 0, "VEGCRH"},
    {2, 32, 1, 0, "HEGVAL_0"},
    {2, 33, 1, 0, "HEGVAL_1"},
    {2, 34, 1, 0, "HEGVAL_2"},
    {2, 35, 1, 0, "HEGVAL_3"},
    {2, 36, 1, 0, "HEGVAL_4"},
    {2, 37, 1, 0, "HEGVAL_5"},
    {2, 38, 1, 0, "HEGVAL_6"},
    {2, 39, 1, 0, "HEGVAL_7"},
    {2, 40, 1, 0, "VEGVAL_0"},
    {2, 41, 1, 0, "VEGVAL_1"},
    {2, 42, 1, 0, "VEGVAL_2"},
    {2, 43, 1, 0, "VEGVAL_3"},
    {2, 44, 1, 0, "VEGVAL_4"},
    {2, 45, 1, 0, "VEGVAL_5"},
    {2, 46, 1, 0, "VEGVAL_6"},
    {2, 47, 1, 0, "VEGVAL_7"},
    {2, 48, 1, 0, "ACTCT"},
    {2, 49, 1, 0, "HISTGRAMCT"},
    {2, 50, 1, 0, "FCGCT"},
    {2, 51, 1, 0, "FCGAD"},
    {2, 52, 1, 0, "FCGDT"},
    {2, 53, 1, 0, "YCMP_0"},
    {2, 54, 1, 0, "YCMP_1"},
    {2, 55, 1, 0, "YCMP_2"},
    {2, 56, 1, 0, "YCMP_3"},
    {2, 57, 1, 0, "YCMP_4"},
    {2, 58, 1, 0, "YCMP_5"},
    {2, 59, 1, 0, "YCMP_6"},
    {2, 60, 1, 0, "YCMP_7"},
    {2, 61, 1, 0, "YCMP_8"},
    {2, 62, 1, 0, "HADPCT"},
    {2, 63, 1, 0, "VADPCT"},
    {2, 64, 1, 0, "HZOOMCT"},
    {2, 65, 1, 0, "HZINIT"},
    {2, 66, 2, 0, "HZSCL"},
    {2, 68, 1, 0, "VZOOMCT"},
    {2, 69, 1, 0, "VZINIT"},
    {2, 70, 2, 0, "VZSCL"},
    {2, 72, 1, 0, "HZLUT_0"},
    {2, 73, 1, 0, "HZLUT_1"},
    {2, 74, 1, 0, "HZLUT_2"},
    {2, 75, 1, 0, "HZLUT_3"},
    {2, 76, 1, 0, "HZLUT_4"},
    {2, 77, 1, 0, "HZLUT_5"},
    {2, 78, 1, 0, "HZLUT_6"},
    {2, 79, 1, 0, "HZLUT_7"},
    {2, 80, 1, 0, "HZLUT_8"},
    {2, 81, 1, 0, "HZLUT_9"},
    {2, 82, 1, 0, "HZLUT_10"},
    {2, 83, 1, 0, "HZLUT_11"},
    {2, 84, 1, 0, "HZLUT_12"},
    {2, 85, 1, 0, "HZLUT_13"},
    {2, 86, 1, 0, "HZLUT_14"},
    {2, 87, 1, 0, "HZLUT_15"},
    {2, 88, 1, 0, "HZLUT_16"},
    {2, 89, 1, 0, "HZLUT_17"},
    {2, 90, 1, 0, "HZLUT_18"},
    {2, 91, 1, 0, "HZLUT_19"},
    {2, 92, 1, 0, "HZLUT_20"},
    {2, 93, 1, 0, "HZLUT_21"},
    {2, 94, 1, 0, "HZLUT_22"},
    {2, 95, 1, 0, "HZLUT_23"},
    {2, 96, 1, 0, "HZLUT_24"},
    {2, 97, 1, 0, "HZLUT_25"},
    {2, 98, 1, 0, "HZLUT_26"},
    {2, 99, 1, 0, "HZLUT_27"},
    {2, 100, 1, 0, "HZLUT_28"},
    {2, 101, 1, 0, "HZLUT_29"},
    {2, 102, 1, 0, "HZLUT_30"},
    {2, 103, 1, 0, "HZLUT_31"},
    {2, 104, 1, 0, "VZLUT_0"},
    {2, 105, 1, 0, "VZLUT_1"},
    {2, 106, 1, 0, "VZLUT_2"},
    {2, 107, 1, 0, "VZLUT_3"},
    {2, 108, 1, 0, "VZLUT_4"},
    {2, 109, 1, 0, "VZLUT_5"},
    {2, 110, 1, 0, "VZLUT_6"},
    {2, 111, 1, 0, "VZLUT_7"},
    {2, 112, 1, 0, "VZLUT_8"},
    {2, 113, 1, 0, "VZLUT_9"},
    {2, 114, 1, 0, "VZLUT_10"},
    {2, 115, 1, 0, "VZLUT_11"},
    {2, 116, 1, 0, "VZLUT_12"},
    {2, 117, 1, 0, "VZLUT_13"},
    {2, 118, 1, 0, "VZLUT_14"},
    {2, 119, 1, 0, "VZLUT_15"},
    {2, 120, 1, 0, "VZLUT_16"},
    {2, 121, 1, 0, "VZLUT_17"},
    {2, 122, 1, 0, "VZLUT_18"},
    {2, 123, 1, 0, "VZLUT_19"},
    {2, 124, 1, 0, "VZLUT_20"},
    {2, 125, 1, 0, "VZLUT_21"},
    {2, 126, 1, 0, "VZLUT_22"},
    {2, 127, 1, 0, "VZLUT_23"},
    {3, 8, 1, 0, "OHASPSCL_0"},
    {3, 9, 1, 0, "OHASPSCL_1"},
    {3, 10, 1, 0, "OHASPSCL_2"},
    {3, 11, 1, 0, "OHASPSCL_3"},
    {3, 12, 1, 0, "OHASPSCL_4"},
    {3, 13, 1, 0, "OHASPSCL_5"},
    {3, 14, 1, 0, "OHASPSCL_6"},
    {3, 15, 1, 0, "OHASPSCL_7"},
    {3, 16, 1, 0, "OHASPSCL_8"},
    {3, 17, 1, 0, "OHASPSCL_9"},
    {3, 18, 1, 0, "OHASPSCL_10"},
    {3, 19, 1, 0, "OHASPSCL_11"},
    {3, 20, 1, 0, "OHASPSCL_12"},
    {3, 21, 1, 0, "OHASPSCL_13"},
    {3, 22, 1, 0, "OHASPSCL_14"},
    {3, 23, 1, 0, "OHASPSCL_15"},
    {3, 24, 1, 0, "OHASPPOS_0"},
    {3, 25, 1, 0, "OHASPPOS_1"},
    {3, 26, 1, 0, "OHASPPOS_2"},
    {3, 27, 1, 0, "OHASPPOS_3"},
    {3, 28, 1, 0, "OHASPPOS_4"},
    {3, 29, 1, 0, "OHASPPOS_5"},
    {3, 30, 1, 0, "OHASPPOS_6"},
    {3, 31, 1, 0, "OHASPPOS_7"},
    {3, 32, 1, 0, "OHASPPOS_8"},
    {3, 33, 1, 0, "OHASPPOS_9"},
    {3, 34, 1, 0, "OHASPPOS_10"},
    {3, 35, 1, 0, "OHASPPOS_11"},
    {3, 36, 1, 0, "OHASPPOS_12"},
    {3, 37, 1, 0, "OHASPPOS_13"},
    {3, 38, 1, 0, "OHASPPOS_14"},
    {3, 39, 1, 0, "OHASPPOS_15"},
    {3, 40, 1, 0, "OVASPSCL_0"},
    {3, 41, 1, 0, "OVASPSCL_1"},
    {3, 42, 1, 0, "OVASPSCL_2"},
    {3, 43, 1, 0, "OVASPSCL_3"},
    {3, 44, 1, 0, "OVASPSCL_4"},
    {3, 45, 1, 0, "OVASPSCL_5"},
    {3, 46, 1, 0, "OVASPSCL_6"},
    {3, 47, 1, 0, "OVASPSCL_7"},
    {3, 48, 1, 0, "OVASPSCL_8"},
    {3, 49, 1, 0, "OVASPSCL_9"},
    {3, 50, 1, 0, "OVASPSCL_10"},
    {3, 51, 1, 0, "OVASPSCL_11"},
    {3, 52, 1, 0, "OVASPSCL_12"},
    {3, 53, 1, 0, "OVASPSCL_13"},
    {3, 54, 1, 0, "OVASPSCL_14"},
    {3, 55, 1, 0, "OVASPSCL_15"},
    {3, 56, 1, 0, "OVASPPOS_0"},
    {3, 57, 1, 0, "OVASPPOS_1"},
    {3, 58, 1, 0, "OVASPPOS_2"},
    {3, 59, 1, 0, "OVASPPOS_3"},
    {3, 60, 1, 0, "OVASPPOS_4"},
    {3, 61, 1, 0, "OVASPPOS_5"},
    {3, 62, 1, 0, "OVASPPOS_6"},
    {3, 63, 1, 0, "OVASPPOS_7"},
    {3, 64, 1, 0, "OVASPPOS_8"},
    {3, 65, 1, 0, "OVASPPOS_9"},
    {3, 66, 1, 0, "OVASPPOS_10"},
    {3, 67, 1, 0, "OVASPPOS_11"},
    {3, 68, 1, 0, "OVASPPOS_12"},
    {3, 69, 1, 0, "OVASPPOS_13"},
    {3, 70, 1, 0, "OVASPPOS_14"},
    {3, 71, 1, 0, "OVASPPOS_15"},
    {3, 72, 1, 0, "HZ2LUT_0"},
    {3, 73, 1, 0, "HZ2LUT_1"},
    {3, 74, 1, 0, "HZ2LUT_2"},
    {3, 75, 1, 0, "HZ2LUT_3"},
    {3, 76, 1, 0, "HZ2LUT_4"},
    {3, 77, 1, 0, "HZ2LUT_5"},
    {3, 78, 1, 0, "HZ2LUT_6"},
    {3, 79, 1, 0, "HZ2LUT_7"},
    {3, 80, 1, 0, "HZ2LUT_8"},
    {3, 81, 1, 0, "HZ2LUT_9"},
    {3, 82, 1, 0, "HZ2LUT_10"},
    {3, 83, 1, 0, "HZ2LUT_11"},
    {3, 84, 1, 0, "HZ2LUT_12"},
    {3, 85, 1, 0, "HZ2LUT_13"},
    {3, 86, 1, 0, "HZ2LUT_14"},
    {3, 87, 1, 0, "HZ2LUT_15"},
    {3, 88, 1, 0, "HZ2LUT_16"},
    {3, 89, 1, 0, "HZ2LUT_17"},
    {3, 90, 1, 0, "HZ2LUT_18"},
    {3, 91, 1, 0, "HZ2LUT_19"},
    {3, 92, 1, 0, "HZ2LUT_20"},
    {3, 93, 1, 0, "HZ2LUT_21"},
    {3, 94, 1, 0, "HZ2LUT_22"},
    {3, 95, 1, 0, "HZ2LUT_23"},
    {3, 96, 1, 0, "HZ2LUT_24"},
    {3, 97, 1, 0, "HZ2LUT_25"},
    {3, 98, 1, 0, "HZ2LUT_26"},
    {3, 99, 1, 0, "HZ2LUT_27"},
    {3, 100, 1, 0, "HZ2LUT_28"},
    {3, 101, 1, 0, "HZ2LUT_29"},
    {3, 102, 1, 0, "HZ2LUT_30"},
    {3, 103, 1, 0, "HZ2LUT_31"},
    {3, 104, 1, 0, "VZ2LUT_0"},
    {3, 105, 1, 0, "VZ2LUT_1"},
    {3, 106, 1, 0, "VZ2LUT_2"},
    {3, 107, 1, 0, "VZ2LUT_3"},
    {3, 108, 1, 0, "VZ2LUT_4"},
    {3, 109, 1, 0, "VZ2LUT_5"},
    {3, 110, 1, 0, "VZ2LUT_6"},
    {3, 111, 1, 0, "VZ2LUT_7"},
    {3, 112, 1, 0, "VZ2LUT_8"},
    {3, 113, 1, 0, "VZ2LUT_9"},
    {3, 114, 1, 0, "VZ2LUT_10"},
    {3, 115, 1, 0, "VZ2LUT_11"},
    {3, 116, 1, 0, "VZ2LUT_12"},
    {3, 117, 1, 0, "VZ2LUT_13"},
    {3, 118, 1, 0, "VZ2LUT_14"},
    {3, 119, 1, 0, "VZ2LUT_15"},
    {3, 120, 1, 0, "VZ2LUT_16"},
    {3, 121, 1, 0, "VZ2LUT_17"},
    {3, 122, 1, 0, "VZ2LUT_18"},
    {3, 123, 1, 0, "VZ2LUT_19"},
    {3, 124, 1, 0, "VZ2LUT_20"},
    {3, 125, 1, 0, "VZ2LUT_21"},
    {3, 126, 1, 0, "VZ2LUT_22"},
    {3, 127, 1, 0, "VZ2LUT_23"},
    {4, 8, 1, 0, "IIMGCT"},
    {4, 9, 1, 0, "ISYCT"},
    {4, 10, 1, 0, "HVPHMSR"},
    {4, 11, 2, 0, "IVLNDLY"},
    {4, 13, 2, 0, "IVSKDLY"},
    {4, 15, 2, 0, "IHSKDLY"},
    {4, 17, 1, 0, "AUTOFLD"},
    {4, 18, 1, 0, "DIFCT"},
    {4, 19, 2, 0, "DHCYCL"},
    {4, 21, 2, 0, "DVDLY"},
    {4, 23, 1, 0, "ICPNCT"},
    {4, 24, 2, 0, "IACTHST"},
    {4, 26, 2, 0, "IACTHW"},
    {4, 28, 2, 0, "IACTVST"},
    {4, 30, 2, 0, "IACTVW"},
    {4, 32, 1, 0, "ISWP"},
    {4, 33, 1, 0, "ICOLORCT"},
    {4, 34, 3, 0, "IFILL"},
    {4, 37, 1, 0, "IGAINY"},
    {4, 38, 1, 0, "IGAINU"},
    {4, 39, 1, 0, "IGAINV"},
    {4, 40, 2, 0, "IBIASY"},
    {4, 42, 2, 0, "IBIASU"},
    {4, 44, 2, 0, "IBIASV"},
    {4, 46, 1, 0, "UVLPCOEF0"},
    {4, 47, 1, 0, "UVLPCOEF1"},
    {4, 48, 1, 0, "UVLPCOEF2"},
    {4, 49, 2, 0, "XCOEFRY"},
    {4, 51, 2, 0, "XCOEFGY"},
    {4, 53, 2, 0, "XCOEFBY"},
    {4, 55, 2, 0, "XCOEFRU"},
    {4, 57, 2, 0, "XCOEFGU"},
    {4, 59, 2, 0, "XCOEFBU"},
    {4, 61, 2, 0, "XCOEFRV"},
    {4, 63, 2, 0, "XCOEFGV"},
    {4, 65, 2, 0, "XCOEFBV"},
    {4, 67, 1, 0, "BT656CT"},
    {4, 68, 1, 0, "IERDFCT"},
    {4, 69, 1, 0, "SHRNKADJ"},
    {4, 70, 1, 0, "HSHRNKCT"},
    {4, 71, 1, 0, "HSINIT"},
    {4, 72, 2, 0, "HSSCL"},
    {4, 74, 1, 0, "VSHRNKCT"},
    {4, 75, 1, 0, "VSINIT"},
    {4, 76, 2, 0, "VSSCL"},
    {4, 78, 1, 0, "IHSHCMP"},
    {4, 79, 1, 0, "IVSHCMP"},
    {4, 80, 1, 0, "HSLUT_0"},
    {4, 81, 1, 0, "HSLUT_1"},
    {4, 82, 1, 0, "HSLUT_2"},
    {4, 83, 1, 0, "HSLUT_3"},
    {4, 84, 1, 0, "HSLUT_4"},
    {4, 85, 1, 0, "HSLUT_5"},
    {4, 86, 1, 0, "HSLUT_6"},
    {4, 87, 1, 0, "HSLUT_7"},
    {4, 88, 1, 0, "HSLUT_8"},
    {4, 89, 1, 0, "HSLUT_9"},
    {4, 90, 1, 0, "HSLUT_10"},
    {4, 91, 1, 0, "HSLUT_11"},
    {4, 92, 1, 0, "HSLUT_12"},
    {4, 93, 1, 0, "HSLUT_13"},
    {4, 94, 1, 0, "HSLUT_14"},
    {4, 95, 1, 0, "HSLUT_15"},
    {4, 96, 1, 0, "HSLUT_16"},
    {4, 97, 1, 0, "HSLUT_17"},
    {4, 98, 1, 0, "HSLUT_18"},
    {4, 99, 1, 0, "HSLUT_19"},
    {4, 100, 1, 0, "HSLUT_20"},
    {4, 101, 1, 0, "HSLUT_21"},
    {4, 102, 1, 0, "HSLUT_22"},
    {4, 103, 1, 0, "HSLUT_23"},
    {4, 104, 1, 0, "VSLUT_0"},
    {4, 105, 1, 0, "VSLUT_1"},
    {4, 106, 1, 0, "VSLUT_2"},
    {4, 107, 1, 0, "VSLUT_3"},
    {4, 108, 1, 0, "VSLUT_4"},
    {4, 109, 1, 0, "VSLUT_5"},
    {4, 110, 1, 0, "VSLUT_6"},
    {4, 111, 1, 0, "VSLUT_7"},
    {4, 112, 1, 0, "VSLUT_8"},
    {4, 113, 1, 0, "VSLUT_9"},
    {4, 114, 1, 0, "VSLUT_10"},
    {4, 115, 1, 0, "VSLUT_11"},
    {4, 116, 1, 0, "VSLUT_12"},
    {4, 117, 1, 0, "VSLUT_13"},
    {4, 118, 1, 0, "VSLUT_14"},
    {4, 119, 1, 0, "VSLUT_15"},
    {4, 120, 1, 0, "VSLUT_16"},
    {4, 121, 1, 0, "VSLUT_17"},
    {4, 122, 1, 0, "VSLUT_18"},
    {4, 123, 1, 0, "VSLUT_19"},
    {4, 124, 1, 0, "VSLUT_20"},
    {4, 125, 1, 0, "VSLUT_21"},
    {4, 126, 1, 0, "VSLUT_22"},
    {4, 127, 1, 0, "VSLUT_23"},
    {5, 8, 2, 0, "IAOIHST"},
    {5, 10, 2, 0, "IAOIHEND"},
    {5, 12, 2, 0, "IAOIVST"},
    {5, 14, 2, 0, "IAOIVEND"},
    {5, 16, 2, 0, "IHASPSCL_0"},
    {5, 18, 2, 0, "IHASPSCL_1"},
    {5, 20, 2, 0, "IHASPSCL_2"},
    {5, 22, 2, 0, "IHASPSCL_3"},
    {5, 24, 2, 0, "IHASPSCL_4"},
    {5, 26, 2, 0, "IHASPSCL_5"},
    {5, 28, 2, 0, "IHASPSCL_6"},
    {5, 30, 2, 0, "IHASPSCL_7"},
    {5, 32, 2, 0, "IHASPPOS_0"},
    {5, 34, 2, 0, "IHASPPOS_1"},
    {5, 36, 2, 0, "IHASPPOS_2"},
    {5, 38, 2, 0, "IHASPPOS_3"},
    {5, 40, 2, 0, "IHASPPOS_4"},
    {5, 42, 2, 0, "IHASPPOS_5"},
    {5, 44, 2, 0, "IHASPPOS_6"},
    {5, 46, 2, 0, "IHASPPOS_7"},
    {5, 48, 2, 0, "IVASPSCL_0"},
    {5, 50, 2, 0, "IVASPSCL_1"},
    {5, 52, 2, 0, "IVASPSCL_2"},
    {5, 54, 2, 0, "IVASPSCL_3"},
    {5, 56, 2, 0, "IVASPSCL_4"},
    {5, 58, 2, 0, "IVASPSCL_5"},
    {5, 60, 2, 0, "IVASPSCL_6"},
    {5, 62, 2, 0, "IVASPSCL_7"},
    {5, 64, 2, 0, "IVASPPOS_0"},
    {5, 66, 2, 0, "IVASPPOS_1"},
    {5, 68, 2, 0, "IVASPPOS_2"},
    {5, 70, 2, 0, "IVASPPOS_3"},
    {5, 72, 2, 0, "IVASPPOS_4"},
    {5, 74, 2, 0, "IVASPPOS_5"},
    {5, 76, 2, 0, "IVASPPOS_6"},
    {5, 78, 2, 0, "IVASPPOS_7"},
    {5, 82, 2, 0, "ICCFTR"},
    {5, 84, 2, 0, "ICCFTB"},
    {5, 86, 2, 0, "ICCFTGR"},
    {5, 88, 2, 0, "ICCFTGB"},
    {5, 90, 2, 0, "ICCFTRB"},
    {5, 92, 2, 0, "ICCFTBR"},
    {5, 94, 1, 0, "PMODE"},
    {5, 95, 2, 0, "PIH0"},
    {5, 97, 2, 0, "PIV0"},
    {5, 99, 2, 0, "PIH1"},
    {5, 101, 2, 0, "PIV1"},
    {5, 103, 1, 0, "PTH"},
    {5, 104, 1, 0, "SNRMS"},
    {5, 112, 2, 0, "HSLLD"},
    {5, 114, 2, 0, "HSHLD"},
    {5, 116, 1, 0, "VSLLD"},
    {5, 117, 1, 0, "VSHLD"},
    {5, 118, 1, 0, "1MPLSCT"},
    {5, 119, 1, 0, "DPMSCT"},
    {5, 120, 1, 0, "DPMSINTRST"},
    {6, 8, 2, 0, "IPOHCYCL"},
    {6, 10, 2, 0, "IPOVCYCL"},
    {6, 12, 1, 0, "IPSYRDLY"},
    {6, 13, 2, 0, "IPOACTHST"},
    {6, 15, 2, 0, "IPOACTHW"},
    {6, 17, 2, 0, "IPOACTVST"},
    {6, 19, 2, 0, "IPOACTVW"},
    {6, 21, 1, 0, "MVNRCT"},
    {6, 22, 1, 0, "HMVNRCFA"},
    {6, 23, 1, 0, "HMVNRCFB"},
    {6, 24, 1, 0, "HMVNRCFC"},
    {6, 25, 1, 0, "HMVNRCFD"},
    {6, 26, 1, 0, "VFILCFA"},
    {6, 27, 1, 0, "VFILCFB"},
    {6, 28, 1, 0, "VFILCFC"},
    {6, 29, 1, 0, "VFILCFD"},
    {6, 30, 1, 0, "HFILCFA"},
    {6, 31, 1, 0, "HFILCFB"},
    {6, 32, 1, 0, "HFILCFC"},
    {6, 33, 1, 0, "HFILCFD"},
    {6, 34, 1, 0, "XVFILMD"},
    {6, 35, 1, 0, "XNRCUT"},
    {6, 36, 1, 0, "LUTWAD"},
    {6, 37, 4, 0, "LUTCOEF"},
    {6, 41, 1, 0, "LUTWR"},
    {6, 42, 1, 0, "IPADJCT"},
    {6, 43, 1, 0, "IPTEST"},
    {6, 44, 1, 0, "PDCTRL1"},
    {6, 45, 1, 0, "PDCTRL2"},
    {6, 46, 1, 0, "PDMV22TH"},
    {6, 47, 1, 0, "PDMV23TH"},
    {6, 48, 1, 0, "PDSQTH"},
    {6, 49, 1, 0, "MVACCSEL"},
    {6, 50, 1, 0, "PDACTSEL"},
    {6, 51, 1, 0, "PD22RSTCT"},
    {6, 52, 1, 0, "PD23RSTTH"},
    {6, 53, 1, 0, "COMBCT"},
    {6, 54, 1, 0, "COMBLTH"},
    {6, 55, 1, 0, "COMBHTH"},
    {6, 56, 1, 0, "DIAGCT_1"},
    {6, 57, 1, 0, "DIAGCT_2"},
    {6, 58, 1, 0, "DIAGCT_3"},
    {6, 59, 1, 0, "DIAGTH_0"},
    {6, 60, 1, 0, "DIAGTH_1"},
    {6, 61, 1, 0, "DIAGTH_2"},
    {6, 62, 1, 0, "DIAGTH_3"},
    {6, 63, 1, 0, "DIAGTH_4"},
    {6, 64, 1, 0, "DIAGTH_5"},
    {6, 65, 1, 0, "DIAGTH_6"},
    {6, 66, 1, 0, "DIAGTH_7"},
    {6, 67, 1, 0, "DIAGTH_8"},
    {6, 68, 1, 0, "DIAGTH_9"},
    {6, 69, 1, 0, "DIAGTH_10"},
    {6, 70, 1, 0, "DIAGTH_11"},
    {6, 71, 1, 0, "DIAGTH_12"},
    {6, 72, 1, 0, "PD48CTRL"},
    {6, 73, 1, 0, "PD48INCNT"},
    {6, 74, 1, 0, "PD48OUTCNT"},
    {6, 75, 1, 0, "PD48PLOFF"},
    {6, 76, 1, 0, "PD48VCTRL"},
    {6, 77, 2, 0, "PD48VCYCLE"},
    {7, 8, 4, 0, "OSFLD0"},
    {7, 12, 4, 0, "OSFLD1"},
    {7, 16, 4, 0, "OSFLD2"},
    {7, 20, 4, 0, "OSFLD3"},
    {7, 24, 4, 0, "ISFLD0"},
    {7, 28, 4, 0, "ISFLD1"},
    {7, 32, 4, 0, "ISFLD2"},
    {7, 36, 4, 0, "ISFLD3"},
    {7, 40, 1, 0, "OMWI"},
    {7, 41, 1, 0, "IMWI"},
    {7, 42, 4, 0, "IPOSFLD0"},
    {7, 46, 4, 0, "IPOSFLD1"},
    {7, 50, 4, 0, "IPISFLD0"},
    {7, 54, 4, 0, "IPISFLD1"},
    {7, 58, 4, 0, "IPISFLD2"},
    {7, 62, 4, 0, "IPISFLD3"},
    {7, 66, 1, 0, "IPMWI"},
    {7, 67, 4, 0, "MVFLD"},
    {7, 71, 1, 0, "TMSASEL"},
    {7, 72, 4, 0, "TMPFLD0"},
    {7, 76, 4, 0, "TMPFLD1"},
    {7, 80, 4, 0, "MRTOSFLD0"},
    {7, 84, 4, 0, "MRTOSFLD1"},
    {7, 88, 4, 0, "MRTOSFLD2"},
    {7, 92, 4, 0, "MRTOSFLD3"},
    {7, 96, 4, 0, "MRTISFLD0"},
    {7, 100, 4, 0, "MRTISFLD1"},
    {7, 104, 4, 0, "MRTISFLD2"},
    {7, 108, 4, 0, "MRTISFLD3"},
    {7, 112, 1, 0, "MRTOMWI"},
    {7, 113, 1, 0, "MRTIMWI"},
    {8, 8, 1, 0, "TMPPXNRCT"},
    {8, 9, 1, 0, "TPXNRTH1"},
    {8, 10, 1, 0, "TPXNRTH2"},
    {8, 11, 1, 0, "TPXNRTH3"},
    {8, 12, 1, 0, "TPXNRTH4"},
    {8, 13, 1, 0, "TPXNRCF1"},
    {8, 14, 1, 0, "TPXNRCF2"},
    {8, 15, 1, 0, "TPXNRCF3"},
    {8, 16, 1, 0, "TPXNRCF4"},
    {8, 17, 1, 0, "TPXNRCF5"},
    {8, 18, 1, 0, "TPXNRCF6"},
    {8, 19, 1, 0, "TPXNRCF7"},
    {8, 20, 1, 0, "TPXNRCF8"},
    {8, 21, 1, 0, "MSQEN"},
    {8, 22, 1, 0, "MSQLPF5H0"},
    {8, 23, 1, 0, "MSQLPF5H1"},
    {8, 24, 1, 0, "MSQLPF5H2"},
    {8, 25, 1, 0, "MSQLPF5V0"},
    {8, 26, 1, 0, "MSQLPF5V1"},
    {8, 27, 1, 0, "MSQLPF5V2"},
    {8, 28, 1, 0, "MSQVEDGLPF0"},
    {8, 29, 1, 0, "MSQVEDGLPF1"},
    {8, 30, 1, 0, "MSQVEDGLPF2"},
    {8, 31, 1, 0, "MSQVEDGLPF3"},
    {8, 32, 1, 0, "MSQVEDGLPF4"},
    {8, 33, 1, 0, "MSQVEDGLPF5"},
    {8, 34, 1, 0, "MSQHEDGLPF0"},
    {8, 35, 1, 0, "MSQHEDGLPF1"},
    {8, 36, 1, 0, "MSQHEDGLPF2"},
    {8, 37, 1, 0, "MSQHEDGLPF3"},
    {8, 38, 1, 0, "MSQHEDGLPF4"},
    {8, 39, 1, 0, "MSQHEDGLPF5"},
    {8, 40, 1, 0, "BLENDBIAS"},
    {8, 41, 1, 0, "BLENDGAIN"},
    {8, 42, 1, 0, "MSQMAXBIAS"},
    {8, 43, 1, 0, "MSQSUBGAIN"},
    {8, 44, 1, 0, "MSQYTH0"},
    {8, 45, 1, 0, "MSQYTH1"},
    {8, 46, 1, 0, "MSQYTH2"},
    {8, 47, 1, 0, "MSQYTH3"},
    {8, 48, 1, 0, "MSQYTH4"},
    {8, 49, 1, 0, "MSQYTH5"},
    {8, 50, 1, 0, "MSQYTH6"},
    {8, 51, 1, 0, "MSQYTH7"},
    {8, 52, 1, 0, "MSQYSUB0"},
    {8, 53, 1, 0, "MSQYSUB1"},
    {8, 54, 1, 0, "MSQYSUB2"},
    {8, 55, 1, 0, "MSQYSUB3"},
    {8, 56, 1, 0, "MSQYSUB4"},
    {8, 57, 1, 0, "MSQYSUB5"},
    {8, 58, 1, 0, "MSQYSUB6"},
    {8, 59, 1, 0, "MSQYSUB7"},
    {8, 64, 1, 0, "EPNRCT"},
    {8, 65, 1, 0, "EPNRTH0"},
    {8, 66, 1, 0, "EPNRTH1"},
    {8, 67, 1, 0, "EPNRTH2"},
    {8, 68, 1, 0, "EPNRTH3"},
    {8, 69, 1, 0, "EPNRCF0"},
    {8, 70, 1, 0, "EPNRCF1"},
    {8, 71, 1, 0, "EPNRCF2"},
    {8, 72, 1, 0, "EPNRCF3"},
    {8, 81, 2, 0, "BNRCT"},
    {8, 83, 1, 0, "BNTEST"},
    {8, 84, 1, 0, "BNEGTH0"},
    {8, 85, 1, 0, "BNEGTH1"},
    {8, 86, 1, 0, "BNEGTH2"},
    {8, 87, 1, 0, "BNEGTH3"},
    {8, 88, 1, 0, "BNRABLCF0"},
    {8, 89, 1, 0, "BNRABLCF1"},
    {8, 90, 1, 0, "BNRABLCF2"},
    {8, 91, 1, 0, "BNRABLCF3"},
    {8, 92, 1, 0, "BNLPCF0"},
    {8, 93, 1, 0, "BNLPCF1"},
    {8, 94, 1, 0, "BNLPCF2"},
    {8, 95, 1, 0, "BNLPCF3"},
    {8, 96, 1, 0, "BNLPCF4"},
    {8, 97, 1, 0, "BNAMVTH"},
    {8, 98, 1, 0, "BNAEGTH"},
    {8, 99, 1, 0, "BNHPOS"},
    {8, 100, 1, 0, "BNVPOS"},
    {8, 101, 1, 0, "BNDETCT"},
    {8, 102, 1, 0, "BNLFCYCL"},
    {8, 103, 1, 0, "BNHMTHHC"},
    {8, 104, 1, 0, "BNHMTHLC"},
    {8, 105, 1, 0, "BNHMTHS"},
    {8, 106, 1, 0, "BNHMCNTTH"},
    {8, 107, 1, 0, "BNHMCNTOFF"},
    {8, 108, 1, 0, "BNVMTHHC"},
    {8, 109, 1, 0, "BNVMTHLC"},
    {8, 110, 1, 0, "BNVMTHS"},
    {8, 111, 1, 0, "BNVMCNTTH"},
    {8, 112, 1, 0, "BNVMCNTOFF"},
    {8, 118, 1, 0, "HVPXNRCT"},
    {8, 119, 1, 0, "VPXNRCF1"},
    {8, 120, 1, 0, "VPXNRCF2"},
    {8, 121, 1, 0, "HPXNRCF1"},
    {8, 122, 1, 0, "HPXNRCF2"},
    {8, 123, 1, 0, "UVNRCT"},
    {8, 124, 1, 0, "UVNRCF0"},
    {8, 125, 1, 0, "UVNRCF1"},
    {8, 126, 1, 0, "UVNRCF2"},
    {8, 127, 1, 0, "UVNRCF3"},
    {9, 8, 2, 0, "IFH"},
    {9, 10, 2, 0, "IFV"},
    {9, 12, 1, 0, "IHW"},
    {9, 13, 1, 0, "IVW"},
    {9, 14, 2, 0, "HVPHDF0"},
    {9, 16, 2, 0, "HVPHDF1"},
    {9, 18, 1, 0, "STATE"},
    {9, 21, 1, 0, "FLDHIST"},
    {9, 22, 1, 0, "PSTAT"},
    {9, 23, 1, 0, "PVAL0"},
    {9, 24, 1, 0, "PVAL1"},
    {9, 25, 2, 0, "PH0"},
    {9, 27, 2, 0, "PV0"},
    {9, 29, 2, 0, "PH1"},
    {9, 31, 2, 0, "PV1"},
    {9, 33, 1, 0, "SNMSHIST"},
    {9, 34, 1, 0, "HISTGRAM_0"},
    {9, 35, 1, 0, "HISTGRAM_1"},
    {9, 36, 1, 0, "HISTGRAM_2"},
    {9, 37, 1, 0, "HISTGRAM_3"},
    {9, 38, 1, 0, "HISTGRAM_4"},
    {9, 39, 1, 0, "HISTGRAM_5"},
    {9, 40, 1, 0, "HISTGRAM_6"},
    {9, 41, 1, 0, "HISTGRAM_7"},
    {9, 42, 1, 0, "MAXFILTR"},
    {9, 43, 1, 0, "MINFILTR"},
    {9, 44, 1, 0, "APL1"},
    {9, 45, 1, 0, "PD23CNT1"},
    {9, 46, 1, 0, "PD23CNT2"},
    {9, 47, 1, 0, "PD23CNT3"},
    {9, 48, 1, 0, "PD23CNT4"},
    {9, 49, 1, 0, "PD23CNT5"},
    {9, 50, 1, 0, "PD22CNT1"},
    {9, 51, 2, 0, "OFV"},
    {9, 53, 1, 0, "INTSTAT"},
    {9, 54, 1, 0, "DPMSINTSTAT"},
    {9, 55, 1, 0, "DPMSSTAT"},
    {9, 56, 1, 0, "HMCNTMAX"},
    {9, 57, 1, 0, "HMCNTMAX2"},
    {9, 58, 1, 0, "HMPOS"},
    {9, 59, 1, 0, "VMCNTMAX"},
    {9, 60, 1, 0, "VMCNTMAX2"},
    {9, 61, 1, 0, "VMPOS"},
    {9, 62, 1, 0, "CRERRST"},
}};

// The registers each bank uses, from 0.
constexpr std::array<uint8_t, VLK4C763Widget::cBanks> gC763SizeTable = {122, 108, 128, 128, 128,
                                                                        121, 79,  114, 128, 63};

// Registers 0 to 7 are reached without a bank select, so no banked parameter may start below this
// offset. ParamTableFits also spells the limit as a literal 8 for ids; the two have to change
// together.
constexpr uint8_t cGlobalRegisters = 8;

// Checks the whole table at compile time, so a bad row stops the build instead of writing to a
// wrong register. It does not compare rows with the id enumeration: a new id and its row must go
// in at the same position.
consteval bool ParamTableFits()
{
    // Rows left out at the end of the table are zero-filled, and their size of 0 fails the size
    // test, so a table shorter than the parameter count is caught too.
    for (size_t id = 0; id < gRegTable.size(); id++)
    {
        const ParamEntry& entry = gRegTable[id];
        // The last byte must stay inside the bank: the row at bank 9, offset 62, size 1 ends at
        // 63, exactly that bank's size, and one more byte would be refused. The global tests also
        // force offset to equal id for ids 0 to 7, which lets Reset and the bank calls use those
        // ids as register numbers.
        if (entry.bank >= VLK4C763Widget::cBanks || entry.size < 1 || entry.size > 4 ||
            entry.offset + entry.size > gC763SizeTable[entry.bank] || (entry.global != 0) != (id < 8) ||
            (id >= 8 && entry.offset < cGlobalRegisters) ||
            (id < 8 && (entry.bank != 0 || entry.offset != id)))
        {
            return false;
        }
        // Equal banks pass, so this demands grouping by bank but says nothing about the order of
        // offsets inside one.
        if (id > 0 && entry.bank < gRegTable[id - 1].bank)
        {
            return false;
        }
    }
    return true;
}
static_assert(ParamTableFits(), "every parameter lies within its bank, banks ascending with the id");

// The chip's power-on contents of bank 6's coefficient RAM.
constexpr std::array<unsigned, VLK4C763Widget::cBank6Coefficients> gBank6LUTCoefs = {
    0x042000, 0x139C01, 0x139C01, 0x231802, 0x231802, 0x329403, 0x329403, 0x329403, 0x421004, 0x421004,
    0x421004, 0x421004, 0x518C05, 0x518C05, 0x518C05, 0x518C05, 0x610806, 0x610806, 0x610806, 0x610806,
    0x708407, 0x708407, 0x708407, 0x708407, 0x800008, 0x800008, 0x800008, 0x800008, 0x800008, 0x800008,
    0x800008, 0x800008, 0x004000, 0x004000, 0x004000, 0x004000, 0x004000, 0x004000, 0x004000, 0x004000,
    0x004000, 0x004000, 0x004000, 0x004000, 0x004000, 0x004000, 0x004000, 0x004000, 0x004000, 0x004000,
    0x004000, 0x004000, 0x004000, 0x004000, 0x004000, 0x004000, 0x004000, 0x004000, 0x004000, 0x004000,
    0x004000, 0x004000, 0x004000, 0x004000};

// "GMCT" bits 10 to 13: bit 10 opens the table port, bit 11 follows the caller's flag, bit 13 selects
// full table 1, bit 12 full table 2, both the interpolated tables.
constexpr unsigned cGammaControlMask = 0x3C00;
// The mode values must stay inside cGammaControlMask, because SetParameter drops any bit outside
// the mask it is given.
constexpr unsigned cGammaFull1 = 0x2400;
constexpr unsigned cGammaFull2 = 0x1400;
constexpr unsigned cGammaInterpolated = 0x3400;
// Combined with a mode by OR: full table 1 with the flag gives 0x2400 | 0x0800 = 0x2C00.
constexpr unsigned cGammaFlag = 0x0800;
// Table entries carry ten bits, so a step of 4 per entry makes a straight line: entry 3 is 12.
constexpr unsigned cGammaIdentityStepFull = 4;
// Wider than the full-table step because an interpolated table has fewer points over the same
// ten-bit range: entry 2 is 64.
constexpr unsigned cGammaIdentityStepInterpolated = 32;
// Sets all eight bits of RSTCT, which include the software, input and output reset bits that the
// register index places at bits 0, 2 and 4 of that register.
constexpr uint8_t cResetAll = 255;
// Written to LUTWR after a coefficient's address and value; LoadBank6FilterCoefs returns LUTWR to
// 0 once the whole set has gone out.
constexpr unsigned cCoefficientWrite = 255;

// Guards every lookup in gRegTable by a caller's id. The lower test matters as well: a negative id
// cast to size_t would index far past the table.
bool ValidId(VLK4_C763ParamID id)
{
    return id >= 0 && id < cVLK4C763ParamCount;
}

// The register index: four chip registers per 32-bit index register, least significant first.
constexpr unsigned cIndexRegisters = 32;

// Names one raw content of an index field. The number is the field's own value after shifting
// down, not its position in the register.
struct IndexValue
{
    int value;
    const char* name;
};

// Describes one bit field of a 32-bit index register. Since four chip registers are packed into
// each, bit 24 of index register 1 is bit 0 of chip register 4 + 3 = 7, which is RSTCT.
struct IndexField
{
    // Must be below cIndexRegisters, since BuildRegisterIndex uses it to index its array of field
    // counters.
    unsigned reg;
    const char* name;
    const char* description;
    // Lowest bit within the 32-bit index register: chip register (bit / 8) of the group of four,
    // bit (bit % 8) inside it.
    unsigned bit;
    unsigned width;
    // A view of one of the constant lists below, which outlive it. An empty span means the field
    // is shown as a bare number.
    std::span<const IndexValue> values;
};

constexpr IndexValue cOCmd[] = {{0, "Scaler block image output port idle"},
                                {1, "Scaler block image output port active"}};
constexpr IndexValue cICmd[] = {{0, "Image input 1 port idle"},
                                {1, "Image input 1 port active"},
                                {2, "Image input 2 port idle"},
                                {3, "Image input 2 port active"}};
constexpr IndexValue cIPOCmd[] = {{0, "IP conversion block image output port idle"},
                                  {1, "IP conversion block image output port active"}};
constexpr IndexValue cIPICmd[] = {{0, "IP conversion block image input port idle"},
                                  {1, "IP conversion block image input port active"}};
// A two-bit field in which 0 and 2 mean the same; both are listed so that each possible reading
// gets a name.
constexpr IndexValue cIPEn[] = {{0, "No IP conversion"},
                                {1, "SDIP conversion (Internal IPCLK divided by 2)"},
                                {2, "No IP conversion"},
                                {3, "HDIP conversion"}};
constexpr IndexValue cIPThrough[] = {{0, "Normal operation"}, {1, "IP conversion through"}};
// Shared by the four transfer-control fields, so rewording an entry changes all four.
constexpr IndexValue cXfer[] = {
    {0, "Through"}, {1, "Xfer in sync with POVS"}, {2, "Xfer in sync with PIVS"}, {3, "Don't transfer"}};
constexpr IndexValue cROHold[] = {{0, "Normal operation"}, {1, "Hold value of read-only register"}};
constexpr IndexValue cZS422[] = {{0, "Disable"}, {1, "Memory access by YUV422"}};
constexpr IndexValue cDisableEnable[] = {{0, "Disable"}, {1, "Enable"}};
constexpr IndexValue cMBUS32[] = {{0, "64-bit mode"}, {1, "32-bit mode"}};
// Runs the other way from cDisableEnable: here 0 is Enable and 1 is Disable, so the two lists
// cannot stand in for each other.
constexpr IndexValue cIReset[] = {{0, "Enable"}, {1, "Disable"}};
// The field is four bits wide but only 0 and 5 have names; other readings have no entry to match.
constexpr IndexValue cCPVAL[] = {{0, "Not Set"}, {5, "Set to required value (5)"}};
constexpr IndexValue cSDACT[] = {{0, "Initialization wait"}, {1, "Start Initialization"}};
constexpr IndexValue cMDST[] = {{0, "Normal operation"}, {1, "Set mode at every V sync"}};
constexpr IndexValue cREINITEN[] = {{0, "Normal Operation"}, {1, "Active"}};
constexpr IndexValue cRFMD[] = {{0, "Decentralized refresh"},
                                {1, "Centralized refresh with output port V blanking"}};
// Example: bits 20 and 21 of index register 1 holding 2 read as a refresh every 2048 clocks. Those
// are bits 4 and 5 of chip register 6, MEMCT.
constexpr IndexValue cRFCNT[] = {{0, "Refresh every 1024 clocks"},
                                 {1, "Refresh every 1536 clocks"},
                                 {2, "Refresh every 2048 clocks"},
                                 {3, "Don't use (test mode)"}};
constexpr IndexValue cAPMD[] = {{0, "Uses 32-bit DDR-SDRAM"}, {1, "Uses 16-bit DDR-SDRAM"}};
constexpr IndexValue cReset[] = {{0, "Normal"}, {1, "Reset"}};

// Covers index registers 0 and 1 only, that is chip registers 0 to 7, the global ones. What a
// register from 8 up means depends on the bank selected, so a fixed field list could not describe
// it. Fields are numbered within their register in the order they stand here.
constexpr IndexField cIndexFields[] = {
    {0, "Bank Select", "", 0, 4, {}},
    {0, "OCmd", "", 8, 1, cOCmd},
    {0, "ICmd", "", 9, 2, cICmd},
    {0, "IPOCmd", "", 11, 1, cIPOCmd},
    {0, "IPICmd", "", 12, 1, cIPICmd},
    {0, "IPEn", "", 13, 2, cIPEn},
    {0, "IPThrough", "", 15, 1, cIPThrough},
    {0, "Reg value xfer control 0", "", 16, 2, cXfer},
    {0, "Reg value xfer control 1", "", 18, 2, cXfer},
    {0, "Reg value xfer control 2", "", 20, 2, cXfer},
    {0, "Reg value xfer control 3", "", 22, 2, cXfer},
    {0, "ROHold", "", 24, 1, cROHold},
    {0, "ZS422", "", 25, 1, cZS422},
    {1, "DDR self-refresh", "SELFRF", 3, 1, cDisableEnable},
    {1, "DDR operation", "MBUS32", 4, 1, cMBUS32},
    {1, "SSTL2 suspend", "IOSUSP", 5, 1, cDisableEnable},
    {1, "DDR interface reset", "IReset", 7, 1, cIReset},
    {1, "DDR timing adjustment", "CPVAL", 8, 4, cCPVAL},
    {1, "DDR-SDRAM enable", "SDACT", 16, 1, cSDACT},
    {1, "Mode register set", "MDST", 17, 1, cMDST},
    {1, "Initialization upon mode register set", "REINITEN", 18, 1, cREINITEN},
    {1, "Refresh mode", "RFMD", 19, 1, cRFMD},
    {1, "Refresh count", "RFCNT", 20, 2, cRFCNT},
    {1, "Auto precharge mode", "APMD", 22, 1, cAPMD},
    {1, "Driver strength select", "DS", 23, 1, {}},
    {1, "Software Reset", "SR", 24, 1, cReset},
    {1, "Input Reset", "PIR", 26, 1, cReset},
    {1, "Output Reset", "POR", 28, 1, cReset},
};

} // namespace

// The body does nothing to the chip; InitializeHardware makes the first writes.
VLK4C763Widget::VLK4C763Widget()
    : VLK4FeatureWidget(VLK4_Feature_C763Widget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

// Puts the chip's loadable tables into a known state: the bank 6 coefficients first, then
// straight-line curves in both full gamma tables. The interpolated tables are left as they are.
// The first failing step ends it, so later tables may not have been written.
EKVStatus VLK4C763Widget::InitializeHardware()
{
    // Null asks for the built-in coefficient set.
    EKVStatus status = LoadBank6FilterCoefs(nullptr);
    if (status <= 0)
    {
        return status;
    }
    status = ClearFullGammaTables(VLK4_C763VidProcGamma_Full1);
    if (status <= 0)
    {
        return status;
    }
    // The second table's status is the result, as the earlier steps have already succeeded by now.
    return ClearFullGammaTables(VLK4_C763VidProcGamma_Full2);
}

// Describes the register window for display, without reading or writing the chip: first the 32
// registers, then the fields of the first two with the names of their values.
EKVStatus VLK4C763Widget::BuildRegisterIndex()
{
    // Registers are added before any field, since the fields refer to them by number. 32 index
    // registers of four bytes span chip registers 0 to 127.
    for (unsigned i = 0; i < cIndexRegisters; i++)
    {
        char name[96];
        char description[64];
        // For i = 1 this gives "C763Widget: Regs0x4-0x7". The precision of 48 caps the widget's
        // name, so the register range still fits in the 96-byte buffer.
        std::snprintf(name, sizeof(name), "%.48s: Regs0x%x-0x%x", "C763Widget", 4 * i, 4 * i + 3);
        std::snprintf(description, sizeof(description), "Register offset %d  size 1",
                      static_cast<int>(4 * i));
        AddRegister(name, description, i, 1, false, false, true, false);
    }
    // Counts the fields added so far to each register. AddEnum finds its field by this number, so
    // it has to follow the order of the AddField calls for that register.
    unsigned long fieldIndex[cIndexRegisters] = {};
    for (const IndexField& field : cIndexFields)
    {
        AddField(field.reg, field.name, field.description, field.bit, field.width, VLK4_FieldType_Unsigned,
                 VLK4_FieldDisplayPreference_Hexadecimal, 0);
        // Runs zero times for a field with no value list, such as the bank select.
        for (const IndexValue& value : field.values)
        {
            AddEnum(field.reg, fieldIndex[field.reg], value.name, "", value.value);
        }
        // Advances only after the field's value names are in; earlier, they would attach to the
        // next field. Being per register, the count stays right even if the rows of different
        // registers are mixed.
        fieldIndex[field.reg]++;
    }
    return EKV_STATUS_SUCCESS;
}

// Pulses the chip's resets: every bit of RSTCT is raised, then all are dropped. RSTCT is global,
// so the register is written directly with its id as the number and no bank select. It reloads no
// tables; that is left to InitializeHardware.
EKVStatus VLK4C763Widget::Reset()
{
    // If this write fails the release is not sent.
    const EKVStatus status = SetC763Register(VLK4_C763_RSTCT, cResetAll);
    if (status <= 0)
    {
        return status;
    }
    // The reset bits hold until written back, so this second write is what lets the chip run
    // again.
    return SetC763Register(VLK4_C763_RSTCT, 0);
}

// Sends a stored state to the chip: its gamma table first, if it has one, then its parameters in
// the order the state hands them out. The order matters because a gamma download ends by clearing
// the table bits of GMCT, so a GMCT value held in the state has to be written afterwards to
// survive.
EKVStatus VLK4C763Widget::SetState(VLK4C763State* state)
{
    if (state == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4_C763VidProcGammaMode mode = VLK4_C763VidProcGamma_None;
    unsigned count = 0;
    unsigned short* table = nullptr;
    EKVStatus status = state->GetGammaLutInfo(mode, count, table);
    if (status <= 0)
    {
        return status;
    }
    // A state without a table skips straight to the parameters, leaving the chip's gamma tables as
    // they were.
    if (table != nullptr && count != 0)
    {
        // The parameters that follow switch the table in; a table that did not load shows in them.
        if (mode == VLK4_C763VidProcGamma_Full1 || mode == VLK4_C763VidProcGamma_Full2)
        {
            DownloadFullGammaTable(mode, table, false);
        }
        else if (mode == VLK4_C763VidProcGamma_Interpolated)
        {
            // The state carries a single table, so it goes to interpolated table 0. The other
            // interpolated tables keep their contents.
            DownloadInterpolatedGammaTable(0, table, false);
        }
    }
    unsigned parameters = 0;
    status = state->GetNumDownloadParameters(parameters);
    // With no parameters to send, the successful status of the count itself is returned.
    if (status <= 0 || parameters == 0)
    {
        return status;
    }
    for (unsigned n = 0; n < parameters; n++)
    {
        VLK4_C763ParamID id = VLK4_C763_RGBNK;
        unsigned value = 0;
        status = state->GetNextDownloadParameter(id, value);
        if (status <= 0)
        {
            return status;
        }
        // The full mask writes each parameter whole, with no read of the chip. A failure stops
        // here, leaving the earlier parameters applied.
        status = SetParameter(id, value, cAllBits, 0);
        if (status <= 0)
        {
            return status;
        }
    }
    return status;
}

// The reverse of SetState for the parameters: reads each id from the chip at full width and stores
// it. Gamma table contents are not gathered into the state's table. Ids that share a register are
// read separately and give the state the same register's value under each name.
EKVStatus VLK4C763Widget::GetState(VLK4C763State* state)
{
    if (state == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    EKVStatus status = EKV_STATUS_SUCCESS;
    // Walks the ids in table order, so the reads pass through the banks from 0 to 9.
    for (int32_t id = 0; id < cVLK4C763ParamCount; id++)
    {
        unsigned value = 0;
        status = GetParameter(static_cast<VLK4_C763ParamID>(id), value, cAllBits, 0);
        if (status <= 0)
        {
            return status;
        }
        status = state->SetParameter(static_cast<VLK4_C763ParamID>(id), value, cAllBits, 0);
    }
    return status;
}

// Loads one run of gamma entries through the chip's table port: open it with the mode bits, set
// the start address, stream the entries, close it. The table must hold at least count entries; the
// public callers check it for null first.
EKVStatus VLK4C763Widget::DownloadGamma(unsigned controlBits, unsigned address, const unsigned short* table,
                                        unsigned count)
{
    // The mask limits the change to bits 10 to 13. With GMCT at 0x0123 and control bits 0x2C00,
    // SetParameter writes 0x2D23, leaving the other settings alone.
    EKVStatus status = SetParameter(VLK4_C763_GMCT, controlBits, cGammaControlMask, 0);
    if (status <= 0)
    {
        return status;
    }
    // Set once per download, since the address then moves on by itself; a write to it in
    // mid-stream would send the following entries to the wrong place.
    status = SetParameter(VLK4_C763_GMAD, address, cAllBits, 0);
    if (status <= 0)
    {
        return status;
    }
    // The chip advances its table address with each data byte: low eight bits, then bits 8 and 9.
    for (unsigned i = 0; i < count; i++)
    {
        // An entry of 0x2A5 goes out as 0xA5 and then 0x02. The pair must stay in this order and
        // complete, or each later byte would be taken for the other half. The full mask also keeps
        // SetParameter from reading the data port before it writes.
        status = SetParameter(VLK4_C763_GMDT, table[i] & 0xFFu, cAllBits, 0);
        if (status <= 0)
        {
            return status;
        }
        // Bits 10 and up of an entry are dropped here, so values above 1023 wrap.
        status = SetParameter(VLK4_C763_GMDT, (table[i] >> 8) & 0x3u, cAllBits, 0);
        if (status <= 0)
        {
            return status;
        }
    }
    // Clears the port, flag and table-select bits together, so after a download no table is
    // selected until GMCT is written again.
    status = SetParameter(VLK4_C763_GMCT, 0, cGammaControlMask, 0);
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}

// Loads a whole full-size table, from address 0. The caller's array must hold cFullGammaEntries
// values, as no length is passed. Any mode other than the two full ones is refused before the chip
// is touched.
EKVStatus VLK4C763Widget::DownloadFullGammaTable(VLK4_C763VidProcGammaMode mode, unsigned short* table,
                                                 bool flag)
{
    if (table == nullptr || (mode != VLK4_C763VidProcGamma_Full1 && mode != VLK4_C763VidProcGamma_Full2))
    {
        return EKV_STATUS_FAILED;
    }
    const unsigned control =
        (mode == VLK4_C763VidProcGamma_Full1 ? cGammaFull1 : cGammaFull2) | (flag ? cGammaFlag : 0u);
    return DownloadGamma(control, 0, table, cFullGammaEntries);
}

// Fills a full table with a straight line instead of zeros, so that clearing gives a neutral
// curve. A mode that is not a full table is refused by DownloadFullGammaTable.
EKVStatus VLK4C763Widget::ClearFullGammaTables(VLK4_C763VidProcGammaMode mode)
{
    std::array<unsigned short, cFullGammaEntries> identity{};
    for (unsigned k = 0; k < cFullGammaEntries; k++)
    {
        identity[k] = static_cast<unsigned short>(cGammaIdentityStepFull * k);
    }
    // The flag is true here, where SetState passes false, so bit 11 of GMCT is set during this
    // download.
    return DownloadFullGammaTable(mode, identity.data(), true);
}

// Loads one of the small tables. They lie one after another in the chip, and the index picks the
// start address. The index is checked before the pointer, so a bad index gives the out-of-range
// status even with a null table.
EKVStatus VLK4C763Widget::DownloadInterpolatedGammaTable(unsigned char index, unsigned short* table,
                                                         bool flag)
{
    if (index >= cInterpolatedGammaTables)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (table == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // Each table takes 32 addresses: index 3 starts at 3 << 5 = 96. The mask of 7 keeps the start
    // address within eight bits, the width of the GMAD register.
    return DownloadGamma(cGammaInterpolated | (flag ? cGammaFlag : 0u), (index & 7u) << 5, table,
                         cInterpolatedGammaEntries);
}

// The interpolated counterpart of ClearFullGammaTables, for one table at a time; a bad index is
// refused by the download it calls, before anything is written.
EKVStatus VLK4C763Widget::ClearInterpolatedGammaTables(unsigned char index)
{
    std::array<unsigned short, cInterpolatedGammaEntries> identity{};
    for (unsigned k = 0; k < cInterpolatedGammaEntries; k++)
    {
        identity[k] = static_cast<unsigned short>(cGammaIdentityStepInterpolated * k);
    }
    return DownloadInterpolatedGammaTable(index, identity.data(), true);
}

// Writes a parameter, or just the field of it that the mask covers. The mask is in register
// position and the value is not: with the parameter at 0x1234, value 5, mask 0x0F00 and shift 8,
// the result is 0x1534. Bits beyond the parameter's size are dropped, so 0x1FF written to a
// one-byte parameter becomes 0xFF.
EKVStatus VLK4C763Widget::SetParameter(VLK4_C763ParamID id, unsigned value, unsigned mask, unsigned shift)
{
    if (!ValidId(id))
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // A failed bank select would land the bytes in another bank's parameter.
    EKVStatus status = SetBank(id);
    // Global parameters pass too, since SetBank reports success for them without writing.
    if (status <= 0)
    {
        return status;
    }
    // A full-width write skips the read, which saves bus accesses and means ports such as GMDT are
    // not read on the way.
    if (mask != cAllBits || shift != 0)
    {
        unsigned current = 0;
        // Selects the same bank a second time, so the bank is still right for the write loop
        // below.
        status = GetParameter(id, current, cAllBits, 0);
        if (status <= 0)
        {
            return status;
        }
        // The value is shifted first and masked after, so a value too big for its field cannot
        // spill into the neighbouring bits. Limiting the shift to 31 keeps it defined in C++; a
        // shift of 32 acts as 0.
        value = (current & ~mask) | ((value << (shift & 31u)) & mask);
    }
    const ParamEntry& entry = gRegTable[static_cast<size_t>(id)];
    // The bytes go out as separate writes, so a failure partway leaves the parameter with some new
    // bytes and some old.
    for (unsigned i = 0; i < entry.size; i++)
    {
        // Least significant byte at the lowest register: 0x2D23 for GMCT puts 0x23 in register 78
        // and 0x2D in register 79.
        status = SetC763Register(static_cast<unsigned char>(entry.offset + i),
                                 static_cast<unsigned char>((value >> (8 * i)) & 0xFFu));
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Reads a parameter and hands back the masked field moved down to bit 0, the inverse of
// SetParameter. The caller's value changes only once every byte has been read; on any failure it
// keeps what it held.
EKVStatus VLK4C763Widget::GetParameter(VLK4_C763ParamID id, unsigned& value, unsigned mask, unsigned shift)
{
    if (!ValidId(id))
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    EKVStatus status = SetBank(id);
    if (status <= 0)
    {
        return status;
    }
    const ParamEntry& entry = gRegTable[static_cast<size_t>(id)];
    unsigned result = 0;
    // Counts down from the highest register to the first. The test comes before the decrement, so
    // the unsigned counter ends the loop at 0 instead of wrapping.
    for (unsigned i = entry.size; i-- > 0;)
    {
        unsigned char byte = 0;
        status = GetC763Register(static_cast<unsigned char>(entry.offset + i), byte);
        if (status <= 0)
        {
            return status;
        }
        // Starting from the top byte lets each step push the earlier ones up: 0x2D and then 0x23
        // become 0x2D23.
        result = (result << 8) | byte;
    }
    if (mask != cAllBits || shift != 0)
    {
        // Masks before shifting, the opposite order from the write, since the mask is in register
        // position: 0x1534 with mask 0x0F00 and shift 8 gives 5.
        result = (result & mask) >> (shift & 31u);
    }
    value = result;
    return EKV_STATUS_SUCCESS;
}

// The single point through which chip registers are written. It acts on whichever bank is current,
// so for a register from 8 up the caller must have selected the bank already. The register cache
// and the window offset must be set up before the first call.
EKVStatus VLK4C763Widget::SetC763Register(unsigned char reg, unsigned char value)
{
    // Refuses a number past the window, which would otherwise reach registers belonging to another
    // block.
    if (reg >= cWindowRegisters)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Each chip register has a register address of its own in the window, so the number is added
    // to the base unscaled.
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + reg, value, cAllBits, 0);
}

// The reading side of SetC763Register, under the same rule about the current bank. On failure the
// caller's byte is left alone.
EKVStatus VLK4C763Widget::GetC763Register(unsigned char reg, unsigned char& value)
{
    if (reg >= cWindowRegisters)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    unsigned word = 0;
    const EKVStatus status =
        mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + reg, &word, cAllBits, 0);
    if (status > 0)
    {
        // A chip register is eight bits wide, so the upper bits of the 32-bit word read are
        // discarded.
        value = static_cast<unsigned char>(word & 0xFFu);
    }
    return status;
}

// Selects the bank in which a parameter lives. The widget keeps no record of the current bank, so
// each call for a banked id writes the bank register again.
EKVStatus VLK4C763Widget::SetBank(VLK4_C763ParamID id)
{
    if (!ValidId(id))
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Global registers answer in any bank, so the current one is left as it is. This also lets
    // RGBNK itself be read or written as a parameter without a bank select changing it first.
    if (id < cGlobalRegisters)
    {
        return EKV_STATUS_SUCCESS;
    }
    // The table's uint8_t matches the unsigned char overload exactly, so this goes to the version
    // that takes a bank number and does not call itself.
    return SetBank(gRegTable[static_cast<size_t>(id)].bank);
}

// Takes a bank number from 0 to 9 and not a parameter id; the two overloads are told apart by
// argument type alone, so pass an unsigned char for a bank.
EKVStatus VLK4C763Widget::SetBank(unsigned char bank)
{
    if (bank >= cBanks)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The id of RGBNK is also its register number, 0, which ParamTableFits guarantees.
    return SetC763Register(VLK4_C763_RGBNK, bank);
}

// Asks the hardware, as no copy of the bank is kept here. The result is left alone if the read
// fails.
EKVStatus VLK4C763Widget::GetBank(unsigned char& bank)
{
    return GetC763Register(VLK4_C763_RGBNK, bank);
}

// Loads the full coefficient RAM, from the caller's array or, for null, from the built-in set. A
// caller's array must hold cBank6Coefficients values. A failure stops the load at once, with the
// coefficients before it already in place.
EKVStatus VLK4C763Widget::LoadBank6FilterCoefs(const unsigned* coefficients)
{
    EKVStatus status = SetBank(VLK4_C763_LUTWAD);
    if (status <= 0)
    {
        return status;
    }
    const unsigned* table = coefficients != nullptr ? coefficients : gBank6LUTCoefs.data();
    // The position in the array is the RAM address, so the order of the values matters.
    for (unsigned i = 0; i < cBank6Coefficients; i++)
    {
        status = LoadBank6FilterCoef(static_cast<unsigned char>(i), table[i]);
        if (status <= 0)
        {
            return status;
        }
    }
    // Each coefficient leaves LUTWR at its write value; this puts it back to 0 once, after the
    // last one.
    return SetParameter(VLK4_C763_LUTWR, 0, cAllBits, 0);
}

// Stores one coefficient in three steps: address, value, then the write command. The command comes
// last, so that the address and all four value bytes are already in place. It leaves LUTWR set; a
// caller using this alone has to clear it.
EKVStatus VLK4C763Widget::LoadBank6FilterCoef(unsigned char index, unsigned coefficient)
{
    EKVStatus status = SetParameter(VLK4_C763_LUTWAD, index, cAllBits, 0);
    if (status <= 0)
    {
        return status;
    }
    // Goes out as four bytes, lowest first: 0x139C01 puts 0x01, 0x9C, 0x13 and 0x00 in registers
    // 37 to 40 of bank 6.
    status = SetParameter(VLK4_C763_LUTCOEF, coefficient, cAllBits, 0);
    if (status <= 0)
    {
        return status;
    }
    return SetParameter(VLK4_C763_LUTWR, cCoefficientWrite, cAllBits, 0);
}

// Gives 0 for an invalid id, which is also the real offset of RGBNK, so the result cannot be used
// to test an id.
uint8_t VLK4C763Widget::GetParamOffset(VLK4_C763ParamID id)
{
    return ValidId(id) ? gRegTable[static_cast<size_t>(id)].offset : 0;
}

// As with the offset, 0 is both a real bank and the answer for an invalid id.
uint8_t VLK4C763Widget::GetParamBank(VLK4_C763ParamID id)
{
    return ValidId(id) ? gRegTable[static_cast<size_t>(id)].bank : 0;
}

// Gives 0 for an invalid id. No table row has size 0, so this getter, unlike the offset and bank
// ones, also tells whether an id exists.
uint8_t VLK4C763Widget::GetParamSize(VLK4_C763ParamID id)
{
    return ValidId(id) ? gRegTable[static_cast<size_t>(id)].size : 0;
}

// Never returns null: an invalid id gives an empty string, so the result can go straight to a
// formatter.
const char* VLK4C763Widget::GetParamString(VLK4_C763ParamID id)
{
    return ValidId(id) ? gRegTable[static_cast<size_t>(id)].name : "";
}

// False covers both a banked parameter and an invalid id.
bool VLK4C763Widget::GetParamGlobal(VLK4_C763ParamID id)
{
    return ValidId(id) && gRegTable[static_cast<size_t>(id)].global != 0;
}

// Counts registers from 0, with the global ones included, so bank 9 gives 63 although its own
// parameters begin at 8. An unknown bank gives 0, which no real bank has.
uint8_t VLK4C763Widget::GetBankSize(unsigned char bank)
{
    return bank < cBanks ? gC763SizeTable[bank] : 0;
}
