/*
 * Turns what an SDI receiver reports in its registers into a video format, transport and colour
 * description. GetInputStatus is the centre: it requires a locked signal, matches the standard,
 * rate, mode and level codes against a format table, then lets a valid payload identifier that
 * agrees with the match replace the table's answer. GetVideoConfiguration and GetVideoFormat are
 * built on it, while the single getters each decode one field. Registers are described by the
 * layout mpLayout points to and addressed from mRegisterBase, so Initialize must succeed before
 * any of them is used. A status below 1 is a failure, and SetIgnoreVPID steers later detections
 * without touching the device.
 */
#include "vlk4/widgets/VLK4SDIInputWidget.h"

#include "vlk4/common/VLK4SDIPayload.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include <iterator>

namespace
{
// A name such as 720x486i_2997 starts with a digit and so is no identifier by itself, but it is a
// valid preprocessing number that ## can join to the prefix. Both macros are undefined after the
// tables, as names this short would disturb any later code.
#define F(name) VLK4_VideoFormat_##name
#define S(name) VLK4_VideoStandard_##name

// {format, standard, transport map, standard code, rate code, RXMode, LevelB}; a row of format 0 ends it.
// clang-format off
constexpr VLK4SDIInputWidget::HardwareFormat cYUV[] = {
    {F(720x486i_2997), S(486i), 1, 2, 4, 1, -1},
    {F(720x576i_2500), S(576i), 1, 3, 5, 1, -1},
    {F(1280x720p_2398), S(720p), 1, 1, 7, 0, -1},
    {F(1280x720p_2398), S(720p), 10, 1, 7, 2, 1},
    {F(1280x720p_2400), S(720p), 1, 1, 6, 0, -1},
    {F(1280x720p_2400), S(720p), 10, 1, 6, 2, 1},
    {F(1280x720p_2500), S(720p), 1, 1, 5, 0, -1},
    {F(1280x720p_2500), S(720p), 10, 1, 5, 2, 1},
    {F(1280x720p_2997), S(720p), 1, 1, 4, 0, -1},
    {F(1280x720p_2997), S(720p), 10, 1, 4, 2, 1},
    {F(1280x720p_3000), S(720p), 1, 1, 3, 0, -1},
    {F(1280x720p_3000), S(720p), 10, 1, 3, 2, 1},
    {F(1280x720p_5000), S(720p), 1, 1, 8, 0, -1},
    {F(1280x720p_5000), S(720p), 10, 1, 8, 2, 1},
    {F(1280x720p_5994), S(720p), 1, 1, 2, 0, -1},
    {F(1280x720p_5994), S(720p), 10, 1, 2, 2, 1},
    {F(1280x720p_6000), S(720p), 1, 1, 1, 0, -1},
    {F(1280x720p_6000), S(720p), 10, 1, 1, 2, 1},
    {F(1920x1080psf_2398), S(1080i), 1, 0, 7, 0, -1},
    {F(1920x1080psf_2398), S(1080i), 7, 0, 7, 2, 0},
    {F(1920x1080psf_2398), S(1080i), 12, 0, 7, 2, 1},
    {F(1920x1080psf_2400), S(1080i), 1, 0, 6, 0, -1},
    {F(1920x1080psf_2400), S(1080i), 7, 0, 6, 2, 0},
    {F(1920x1080psf_2400), S(1080i), 12, 0, 6, 2, 1},
    {F(1920x1080i_2500), S(1080i), 1, 0, 5, 0, -1},
    {F(1920x1080psf_2500), S(1080i), 7, 0, 5, 2, 0},
    {F(1920x1080p_5000), S(1080i), 11, 0, 5, 2, 1},
    {F(1920x1080i_2997), S(1080i), 1, 0, 4, 0, -1},
    {F(1920x1080psf_2997), S(1080i), 7, 0, 4, 2, 0},
    {F(1920x1080p_5994), S(1080i), 11, 0, 4, 2, 1},
    {F(1920x1080i_3000), S(1080i), 1, 0, 3, 0, -1},
    {F(1920x1080psf_3000), S(1080i), 7, 0, 3, 2, 0},
    {F(1920x1080p_6000), S(1080i), 11, 0, 3, 2, 1},
    {F(1920x1080p_2398), S(1080p), 1, 4, 7, 0, -1},
    {F(1920x1080p_2398), S(1080p), 7, 4, 7, 2, 0},
    {F(1920x1080p_2398), S(1080p), 12, 4, 7, 2, 1},
    {F(1920x1080p_2400), S(1080p), 1, 4, 6, 0, -1},
    {F(1920x1080p_2400), S(1080p), 7, 4, 6, 2, 0},
    {F(1920x1080p_2400), S(1080p), 12, 4, 6, 2, 1},
    {F(1920x1080p_2500), S(1080p), 1, 4, 5, 0, -1},
    {F(1920x1080p_2500), S(1080p), 7, 4, 5, 2, 0},
    {F(1920x1080p_2500), S(1080p), 12, 4, 5, 2, 1},
    {F(1920x1080p_2997), S(1080p), 1, 4, 4, 0, -1},
    {F(1920x1080p_2997), S(1080p), 7, 4, 4, 2, 0},
    {F(1920x1080p_2997), S(1080p), 12, 4, 4, 2, 1},
    {F(1920x1080p_3000), S(1080p), 1, 4, 3, 0, -1},
    {F(1920x1080p_3000), S(1080p), 7, 4, 3, 2, 0},
    {F(1920x1080p_3000), S(1080p), 12, 4, 3, 2, 1},
    {F(1920x1080p_5000), S(1080p), 6, 4, 8, 2, 0},
    {F(1920x1080p_5994), S(1080p), 6, 4, 2, 2, 0},
    {F(1920x1080p_6000), S(1080p), 6, 4, 1, 2, 0},
    {F(2048x1080psf_2398), S(2k1080i), 1, 7, 7, 0, -1},
    {F(2048x1080psf_2398), S(2k1080i), 7, 7, 7, 2, 0},
    {F(2048x1080psf_2398), S(2k1080i), 12, 7, 7, 2, 1},
    {F(2048x1080psf_2400), S(2k1080i), 1, 7, 6, 0, -1},
    {F(2048x1080psf_2400), S(2k1080i), 7, 7, 6, 2, 0},
    {F(2048x1080psf_2400), S(2k1080i), 12, 7, 6, 2, 1},
    {F(2048x1080psf_2500), S(2k1080i), 1, 7, 5, 0, -1},
    {F(2048x1080psf_2500), S(2k1080i), 7, 7, 5, 2, 0},
    {F(2048x1080p_5000), S(2k1080i), 11, 7, 5, 2, 1},
    {F(2048x1080psf_2997), S(2k1080i), 1, 7, 4, 0, -1},
    {F(2048x1080psf_2997), S(2k1080i), 7, 7, 4, 2, 0},
    {F(2048x1080p_5994), S(2k1080i), 11, 7, 4, 2, 1},
    {F(2048x1080psf_3000), S(2k1080i), 1, 7, 3, 0, -1},
    {F(2048x1080psf_3000), S(2k1080i), 7, 7, 3, 2, 0},
    {F(2048x1080p_6000), S(2k1080i), 11, 7, 3, 2, 1},
    {F(2048x1080p_2398), S(2k1080p), 1, 6, 7, 0, -1},
    {F(2048x1080p_2398), S(2k1080p), 7, 6, 7, 2, 0},
    {F(2048x1080p_2398), S(2k1080p), 12, 6, 7, 2, 1},
    {F(2048x1080p_2400), S(2k1080p), 1, 6, 6, 0, -1},
    {F(2048x1080p_2400), S(2k1080p), 7, 6, 6, 2, 0},
    {F(2048x1080p_2400), S(2k1080p), 12, 6, 6, 2, 1},
    {F(2048x1080p_2500), S(2k1080p), 1, 6, 5, 0, -1},
    {F(2048x1080p_2500), S(2k1080p), 7, 6, 5, 2, 0},
    {F(2048x1080p_2500), S(2k1080p), 12, 6, 5, 2, 1},
    {F(2048x1080p_2997), S(2k1080p), 1, 6, 4, 0, -1},
    {F(2048x1080p_2997), S(2k1080p), 7, 6, 4, 2, 0},
    {F(2048x1080p_2997), S(2k1080p), 12, 6, 4, 2, 1},
    {F(2048x1080p_3000), S(2k1080p), 1, 6, 3, 0, -1},
    {F(2048x1080p_3000), S(2k1080p), 7, 6, 3, 2, 0},
    {F(2048x1080p_3000), S(2k1080p), 12, 6, 3, 2, 1},
    {F(2048x1080p_5000), S(2k1080p), 6, 6, 8, 2, 0},
    {F(2048x1080p_5994), S(2k1080p), 6, 6, 2, 2, 0},
    {F(2048x1080p_6000), S(2k1080p), 6, 6, 1, 2, 0},
    {F(2048x1556psf_2398), S(2k1556i), 1, 5, 7, 0, -1},
    {F(2048x1556psf_2400), S(2k1556i), 1, 5, 6, 0, -1},
    {F(2048x1556psf_2500), S(2k1556i), 1, 5, 5, 0, -1},
    {0, 0, 0, 0, 0, 0, 0},
};
// clang-format on

// As the YUV table, but a level B pair of fields at 50 to 60 frames stays a segmented-frame picture.
// clang-format off
constexpr VLK4SDIInputWidget::HardwareFormat cRGB[] = {
    {F(720x486i_2997), S(486i), 1, 2, 4, 1, -1},
    {F(720x576i_2500), S(576i), 1, 3, 5, 1, -1},
    {F(1280x720p_2398), S(720p), 1, 1, 7, 0, -1},
    {F(1280x720p_2398), S(720p), 10, 1, 7, 2, 1},
    {F(1280x720p_2400), S(720p), 1, 1, 6, 0, -1},
    {F(1280x720p_2400), S(720p), 10, 1, 6, 2, 1},
    {F(1280x720p_2500), S(720p), 1, 1, 5, 0, -1},
    {F(1280x720p_2500), S(720p), 10, 1, 5, 2, 1},
    {F(1280x720p_2997), S(720p), 1, 1, 4, 0, -1},
    {F(1280x720p_2997), S(720p), 10, 1, 4, 2, 1},
    {F(1280x720p_3000), S(720p), 1, 1, 3, 0, -1},
    {F(1280x720p_3000), S(720p), 10, 1, 3, 2, 1},
    {F(1280x720p_5000), S(720p), 1, 1, 8, 0, -1},
    {F(1280x720p_5000), S(720p), 10, 1, 8, 2, 1},
    {F(1280x720p_5994), S(720p), 1, 1, 2, 0, -1},
    {F(1280x720p_5994), S(720p), 10, 1, 2, 2, 1},
    {F(1280x720p_6000), S(720p), 1, 1, 1, 0, -1},
    {F(1280x720p_6000), S(720p), 10, 1, 1, 2, 1},
    {F(1920x1080psf_2398), S(1080i), 1, 0, 7, 0, -1},
    {F(1920x1080psf_2398), S(1080i), 7, 0, 7, 2, 0},
    {F(1920x1080psf_2398), S(1080i), 12, 0, 7, 2, 1},
    {F(1920x1080psf_2400), S(1080i), 1, 0, 6, 0, -1},
    {F(1920x1080psf_2400), S(1080i), 7, 0, 6, 2, 0},
    {F(1920x1080psf_2400), S(1080i), 12, 0, 6, 2, 1},
    {F(1920x1080i_2500), S(1080i), 1, 0, 5, 0, -1},
    {F(1920x1080psf_2500), S(1080i), 7, 0, 5, 2, 0},
    {F(1920x1080psf_2500), S(1080i), 12, 0, 5, 2, 1},
    {F(1920x1080i_2997), S(1080i), 1, 0, 4, 0, -1},
    {F(1920x1080psf_2997), S(1080i), 7, 0, 4, 2, 0},
    {F(1920x1080psf_2997), S(1080i), 12, 0, 4, 2, 1},
    {F(1920x1080i_3000), S(1080i), 1, 0, 3, 0, -1},
    {F(1920x1080psf_3000), S(1080i), 7, 0, 3, 2, 0},
    {F(1920x1080psf_3000), S(1080i), 12, 0, 3, 2, 1},
    {F(1920x1080p_2398), S(1080p), 1, 4, 7, 0, -1},
    {F(1920x1080p_2398), S(1080p), 7, 4, 7, 2, 0},
    {F(1920x1080p_2398), S(1080p), 12, 4, 7, 2, 1},
    {F(1920x1080p_2400), S(1080p), 1, 4, 6, 0, -1},
    {F(1920x1080p_2400), S(1080p), 7, 4, 6, 2, 0},
    {F(1920x1080p_2400), S(1080p), 12, 4, 6, 2, 1},
    {F(1920x1080p_2500), S(1080p), 1, 4, 5, 0, -1},
    {F(1920x1080p_2500), S(1080p), 7, 4, 5, 2, 0},
    {F(1920x1080p_2500), S(1080p), 12, 4, 5, 2, 1},
    {F(1920x1080p_2997), S(1080p), 1, 4, 4, 0, -1},
    {F(1920x1080p_2997), S(1080p), 7, 4, 4, 2, 0},
    {F(1920x1080p_2997), S(1080p), 12, 4, 4, 2, 1},
    {F(1920x1080p_3000), S(1080p), 1, 4, 3, 0, -1},
    {F(1920x1080p_3000), S(1080p), 7, 4, 3, 2, 0},
    {F(1920x1080p_3000), S(1080p), 12, 4, 3, 2, 1},
    {F(1920x1080p_5000), S(1080p), 6, 4, 8, 2, 0},
    {F(1920x1080p_5994), S(1080p), 6, 4, 2, 2, 0},
    {F(1920x1080p_6000), S(1080p), 6, 4, 1, 2, 0},
    {F(2048x1080psf_2398), S(2k1080i), 1, 7, 7, 0, -1},
    {F(2048x1080psf_2398), S(2k1080i), 7, 7, 7, 2, 0},
    {F(2048x1080psf_2398), S(2k1080i), 12, 7, 7, 2, 1},
    {F(2048x1080psf_2400), S(2k1080i), 1, 7, 6, 0, -1},
    {F(2048x1080psf_2400), S(2k1080i), 7, 7, 6, 2, 0},
    {F(2048x1080psf_2400), S(2k1080i), 12, 7, 6, 2, 1},
    {F(2048x1080psf_2500), S(2k1080i), 1, 7, 5, 0, -1},
    {F(2048x1080psf_2500), S(2k1080i), 7, 7, 5, 2, 0},
    {F(2048x1080psf_2500), S(2k1080i), 12, 7, 5, 2, 1},
    {F(2048x1080psf_2997), S(2k1080i), 1, 7, 4, 0, -1},
    {F(2048x1080psf_2997), S(2k1080i), 7, 7, 4, 2, 0},
    {F(2048x1080psf_2997), S(2k1080i), 12, 7, 4, 2, 1},
    {F(2048x1080psf_3000), S(2k1080i), 1, 7, 3, 0, -1},
    {F(2048x1080psf_3000), S(2k1080i), 7, 7, 3, 2, 0},
    {F(2048x1080psf_3000), S(2k1080i), 12, 7, 3, 2, 1},
    {F(2048x1080p_2398), S(2k1080p), 1, 6, 7, 0, -1},
    {F(2048x1080p_2398), S(2k1080p), 7, 6, 7, 2, 0},
    {F(2048x1080p_2398), S(2k1080p), 12, 6, 7, 2, 1},
    {F(2048x1080p_2400), S(2k1080p), 1, 6, 6, 0, -1},
    {F(2048x1080p_2400), S(2k1080p), 7, 6, 6, 2, 0},
    {F(2048x1080p_2400), S(2k1080p), 12, 6, 6, 2, 1},
    {F(2048x1080p_2500), S(2k1080p), 1, 6, 5, 0, -1},
    {F(2048x1080p_2500), S(2k1080p), 7, 6, 5, 2, 0},
    {F(2048x1080p_2500), S(2k1080p), 12, 6, 5, 2, 1},
    {F(2048x1080p_2997), S(2k1080p), 1, 6, 4, 0, -1},
    {F(2048x1080p_2997), S(2k1080p), 7, 6, 4, 2, 0},
    {F(2048x1080p_2997), S(2k1080p), 12, 6, 4, 2, 1},
    {F(2048x1080p_3000), S(2k1080p), 1, 6, 3, 0, -1},
    {F(2048x1080p_3000), S(2k1080p), 7, 6, 3, 2, 0},
    {F(2048x1080p_3000), S(2k1080p), 12, 6, 3, 2, 1},
    {F(2048x1080p_5000), S(2k1080p), 6, 6, 8, 2, 0},
    {F(2048x1080p_5994), S(2k1080p), 6, 6, 2, 2, 0},
    {F(2048x1080p_6000), S(2k1080p), 6, 6, 1, 2, 0},
    {F(2048x1556psf_2398), S(2k1556i), 1, 5, 7, 0, -1},
    {F(2048x1556psf_2400), S(2k1556i), 1, 5, 6, 0, -1},
    {F(2048x1556psf_2500), S(2k1556i), 1, 5, 5, 0, -1},
    {0, 0, 0, 0, 0, 0, 0},
};
// clang-format on

#undef F
#undef S

// Each table holds 87 format rows and the closing row of format 0. A row added to or dropped from
// one table alone stops the build here, as a reminder to look at the other.
static_assert(std::size(cYUV) == 88 && std::size(cRGB) == 88);

// A LevelB of -1 exactly on the HD and SD rows, so that no two rows can match one status.
constexpr bool LevelsFitModes(const VLK4SDIInputWidget::HardwareFormat* table, std::size_t count)
{
    // The bound row + 1 < count leaves out the closing row, whose zeros would otherwise break the
    // level rule: it has rxMode 0 with a levelB of 0.
    for (std::size_t row = 0; row + 1 < count; row++)
    {
        // The two tests must differ. A row of rxMode 2 has to name level 0 or 1, and a row of
        // another mode has to carry -1; a 3G row with -1 makes both sides true and fails.
        if ((table[row].rxMode == 2) == (table[row].levelB == -1))
        {
            return false;
        }
        // Each pair is compared once, on the four values GetInputStatus matches with. Because the
        // check above ties -1 to the modes other than 2, comparing levelB for equality is enough:
        // a wildcard row and a levelled row cannot share a mode.
        for (std::size_t other = row + 1; other + 1 < count; other++)
        {
            if (table[row].standardCode == table[other].standardCode &&
                table[row].rateCode == table[other].rateCode && table[row].rxMode == table[other].rxMode &&
                table[row].levelB == table[other].levelB)
            {
                return false;
            }
        }
    }
    // The search in GetInputStatus is given a bare pointer and stops at format 0, so a table
    // without that row would be read past its end.
    return table[count - 1].format == 0;
}
// Evaluated while compiling, so a duplicate or badly levelled row is a build error and not a
// format that depends on the order of the rows.
static_assert(LevelsFitModes(cYUV, std::size(cYUV)) && LevelsFitModes(cRGB, std::size(cRGB)));

// The standard of each VidStd code.
constexpr VLK4VideoStandard cCodeStandards[] = {
    VLK4_VideoStandard_1080i,   VLK4_VideoStandard_720p,    VLK4_VideoStandard_486i,
    VLK4_VideoStandard_576i,    VLK4_VideoStandard_1080p,   VLK4_VideoStandard_2k1556i,
    VLK4_VideoStandard_2k1080p, VLK4_VideoStandard_2k1080i,
};
} // namespace

// The pointers carry no length, so whoever walks these tables has to stop at the row of format 0.
const VLK4SDIInputWidget::HardwareFormat* const VLK4SDIInputWidget::sHardwareFormatYUV = cYUV;
// The two tables part on level B interlaced rows. Standard code 0, rate code 5, rxMode 2, levelB 1
// gives 1920x1080p_5000 with map 11 in the YUV table, but 1920x1080psf_2500 with map 12 here.
const VLK4SDIInputWidget::HardwareFormat* const VLK4SDIInputWidget::sHardwareFormatRGB = cRGB;

// RXControl1 (2), RXStatus1 (3), RXVpid1 (4), RXVpid2 (5); the raster registers are the second
// generation's.
const VLK4SDIInputWidget::Layout VLK4SDIInputWidget::cFirstLayout = {
    .clrErrors = {2, 0, 1},
    .rxReset = {2, 28, 1},
    .frameRate = {3, 0, 4},
    .vidStd = {3, 8, 3},
    .rxm = {3, 16, 1},
    .rxLocked = {3, 17, 1},
    .modeLocked = {3, 18, 1},
    .gtxPllLocked = {3, 19, 1},
    .rxMode = {3, 20, 2},
    .levelB = {3, 22, 1},
    .vpidAValid = {3, 24, 1},
    .vpidBValid = {3, 25, 1},
    .crcError = {3, 26, 1},
    .badField = {3, 27, 1},
    .vpidA = {4, 0, 32},
    .vpidB = {5, 0, 32},
    .hPhase = {18, 0, 16},
    .vPhase = {18, 16, 16},
    .hCadence = {19, 12, 3},
    .totalWidth = {20, 0, 16},
    .activeWidth = {20, 16, 16},
    .totalHeight = {21, 0, 16},
    .field2BlankStart = {22, 0, 16},
    .field2BlankEnd = {23, 0, 16},
    .field1BlankEnd = {23, 16, 16},
    .fidLow = {24, 16, 16},
    .fidHigh = {24, 0, 16},
    .cropControlWord = 25,
    .vBlankSizeWord = 36,
    .rateExtras = {},
};

// Starts on the first layout with a register base of 0. The methods below take their fields from
// mpLayout, so a receiver with other registers can reuse them by pointing it at another layout.
// Payload identifiers are used and the YUV table is searched until SetIgnoreVPID says otherwise.
VLK4SDIInputWidget::VLK4SDIInputWidget()
    : VLK4FeatureWidget(VLK4_Feature_SDIInputWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_SDIInputVirtual),
      mpLayout(&cFirstLayout), mRegisterBase(0), mVirtualRegisterBase(0), mField1BlankLineStart(0),
      mVideoHeight(0), mIgnoreVpid(false), mRGBInput(false)
{
}

VLK4SDIInputWidget::~VLK4SDIInputWidget() = default;

// The base class goes first, and its failure is passed on before the device features are
// consulted. The base it yields must be in place before ReadField or WriteField runs, since both
// add the field's word to it.
EKVStatus VLK4SDIInputWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // Instances count from 0, so a device reporting 2 receivers accepts 0 and 1 and answers absent
    // for 2.
    if (mpDeviceFeatures->QueryNumValues(VLK4_Feature_SDIInputWidget) <= instance)
    {
        return EKV_STATUS_ABSENT;
    }
    mRegisterBase = static_cast<uint32_t>(mRegisterOffset);
    return EKV_STATUS_SUCCESS;
}

// Hands the builder the register table of this generation. A receiver with a different register
// map has to override this along with its layout, as the third receiver does.
EKVStatus VLK4SDIInputWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4SDIInputRegisterIndex);
}

// The single path for layout fields: the word is relative to this instance's base, and mask and
// shift pick the bits. For the first layout's rxMode that is word 3, two bits from bit 20, which
// callers compare as a code from 0 to 3.
EKVStatus VLK4SDIInputWidget::ReadField(const VLK4RegisterField& field, unsigned& value)
{
    // A width of 0 marks a register this receiver's layout does not have. It is tested before the
    // cache, so the answer is absent even when no cache is attached, and the device is left alone.
    if (field.width == 0)
    {
        return EKV_STATUS_ABSENT;
    }
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // The result goes through a local so that the caller's value stays as it was when the read
    // fails.
    unsigned read = 0;
    const EKVStatus status =
        mpRegisterCache->RegisterRead(mRegisterBase + field.word, &read, field.Mask(), field.shift);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

// Mirrors ReadField: a field of width 0 is refused before the cache is looked at. The value is
// passed unshifted, with the field's mask and shift beside it, so callers give 1 for a single bit
// wherever that bit lies.
EKVStatus VLK4SDIInputWidget::WriteField(const VLK4RegisterField& field, unsigned value)
{
    if (field.width == 0)
    {
        return EKV_STATUS_ABSENT;
    }
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpRegisterCache->RegisterWrite(mRegisterBase + field.word, value, field.Mask(), field.shift);
}

// For registers used whole: a field of 32 bits from bit 0 goes through the same base and checks as
// a layout field.
EKVStatus VLK4SDIInputWidget::ReadWord(unsigned word, unsigned& value)
{
    return ReadField({word, 0, 32}, value);
}

EKVStatus VLK4SDIInputWidget::WriteWord(unsigned word, unsigned value)
{
    return WriteField({word, 0, 32}, value);
}

// A receiver whose device places no virtual registers for it (the Zefra Rack's) still receives; only
// what is kept in virtual words is refused, rather than written to the hardware's registers from 0 on.
EKVStatus VLK4SDIInputWidget::ReadVirtualWord(unsigned word, unsigned& value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // The lookup serves here as a test of whether the virtual registers exist; the address below
    // is taken from mVirtualRegisterBase and not from the value found.
    unsigned long placed = 0;
    if (FindVirtualRegisterBase(mVirtualFeature, placed) <= 0)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned read = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(mVirtualRegisterBase + word, &read, 0xFFFFFFFF, 0);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

EKVStatus VLK4SDIInputWidget::WriteVirtualWord(unsigned word, unsigned value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // The same test as for reading, made on each call, so a missing placement is reported before
    // anything is written.
    unsigned long placed = 0;
    if (FindVirtualRegisterBase(mVirtualFeature, placed) <= 0)
    {
        return EKV_STATUS_MISSING;
    }
    return mpRegisterCache->RegisterWrite(mVirtualRegisterBase + word, value, 0xFFFFFFFF, 0);
}

// Derives the colour description from two independent facts: the pixel rate separates SD from the
// rest, giving 601 and 4:3 or 709 and 16:9, and the transport map tells the sampling and whether
// the picture is RGB. The caller chooses the range given to RGB, while the YUV maps take the SMPTE
// range.
void VLK4SDIInputWidget::ApplyColour(VLK4VideoConfiguration& configuration, VLK4PixelRate pixelRate,
                                     VLK4TransportMap map, VLK4VideoColorRange rgbRange)
{
    const bool sd = pixelRate == VLK4_PixelRate_13_5 || pixelRate == VLK4_PixelRate_27;
    VLK4VideoColorSpace space = sd ? VLK4_VideoColorSpace_YUV601 : VLK4_VideoColorSpace_YUV709;
    configuration.SetVideoAspectRatio(sd ? VLK4_VideoAspectRatio_4x3 : VLK4_VideoAspectRatio_16x9);
    VLK4VideoColorRange range = VLK4_VideoColorRange_Unknown;
    VLK4VideoSampling sampling = VLK4_VideoSampling_Unknown;
    switch (map)
    {
    case VLK4_TransportMap_SingleLink:
    case VLK4_TransportMap_3GA_1:
    case VLK4_TransportMap_3GB_1:
    case VLK4_TransportMap_3GB_2:
    case VLK4_TransportMap_3GB_5:
        range = VLK4_VideoColorRange_SMPTE;
        sampling = VLK4_VideoSampling_422;
        break;
    // The RGB maps replace the 601 or 709 space chosen above. These two carry a fourth component,
    // hence 4444, where the next pair is sampled 444.
    case VLK4_TransportMap_3GA_2:
    case VLK4_TransportMap_3GB_3:
        space = VLK4_VideoColorSpace_RGB;
        range = rgbRange;
        sampling = VLK4_VideoSampling_4444;
        break;
    case VLK4_TransportMap_3GA_3:
    case VLK4_TransportMap_3GB_4:
        space = VLK4_VideoColorSpace_RGB;
        range = rgbRange;
        sampling = VLK4_VideoSampling_444;
        break;
    // A map not listed leaves space, range and sampling all unknown, so no half-filled colour
    // description results. The aspect ratio set above stays.
    default:
        space = VLK4_VideoColorSpace_Unknown;
        break;
    }
    configuration.SetVideoColorSpace(space);
    configuration.SetVideoColorRange(range);
    configuration.SetVideoSampling(sampling);
}

// Collects both identifiers, with 0 standing for one that is not there. A failure to read a valid
// bit is returned to the caller, but a missing identifier is not an error. Identifier B can be
// filled while A is 0; GetInputStatus then uses neither.
EKVStatus VLK4SDIInputWidget::ReadPayloadIDs(unsigned& vpidA, unsigned& vpidB)
{
    vpidA = 0;
    vpidB = 0;
    VLK4SDIInRxVPIDValid valid = VLK4_SDIInRxVPIDValid_Unknown;
    EKVStatus status = GetVpidAValid(valid);
    if (status < 1)
    {
        return status;
    }
    // GetVpidA checks the valid bit again, so an identifier that goes away between the two reads
    // makes it fail. That is treated like an absent identifier and detection goes on with the
    // table's result.
    if (valid == VLK4_SDIInRxVPIDValid_Valid && GetVpidA(vpidA) < 1)
    {
        vpidA = 0;
    }
    status = GetVpidBValid(valid);
    if (status < 1)
    {
        return status;
    }
    if (valid == VLK4_SDIInRxVPIDValid_Valid && GetVpidB(vpidB) < 1)
    {
        vpidB = 0;
    }
    return EKV_STATUS_SUCCESS;
}

// Success means that the registers could be read, not that a signal was recognised; callers must
// look at the flags and the format in status. The answer is built in stages, so a failure in the
// payload stage can return with the table's result already stored.
EKVStatus VLK4SDIInputWidget::GetInputStatus(VLK4SDIInputStatus& status)
{
    // Format and standard are cleared first, so an early return cannot leave the caller with those
    // of an earlier signal.
    status.mVideoConfiguration.SetVideoFormat(VLK4_VideoFormat_Unknown);
    status.mSDITransport.SetVideoStandard(VLK4_VideoStandard_Unknown);
    status.mInputLocked = false;
    status.mHardwareFormatFound = false;
    status.mVpidFound = false;
    status.mVpidUsed = false;
    VLK4VideoConfiguration configuration;
    VLK4SDITransport transport;

    unsigned locked = 0;
    unsigned modeLocked = 0;
    unsigned badField = 0;
    // The reads are chained: once one fails the following ones are skipped, and its status is
    // returned before a value that was not read can be judged.
    EKVStatus result = ReadField(mpLayout->rxLocked, locked);
    if (result > 0)
    {
        result = ReadField(mpLayout->modeLocked, modeLocked);
    }
    if (result > 0)
    {
        result = ReadField(mpLayout->badField, badField);
    }
    if (result < 1)
    {
        return result;
    }
    // All three conditions are needed before the codes below mean anything: the receiver locked,
    // its mode settled and no bad field. Without them the call succeeds with mInputLocked false
    // and an unknown format.
    if (locked != 1 || modeLocked != 1 || badField != 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    status.mInputLocked = true;

    unsigned standardCode = 0;
    unsigned rateCode = 0;
    unsigned rxMode = 0;
    unsigned levelB = 0;
    result = ReadField(mpLayout->vidStd, standardCode);
    if (result > 0)
    {
        result = ReadField(mpLayout->frameRate, rateCode);
    }
    if (result > 0)
    {
        result = ReadField(mpLayout->rxMode, rxMode);
    }
    if (result > 0)
    {
        result = ReadField(mpLayout->levelB, levelB);
    }
    if (result < 1)
    {
        return result;
    }

    // Walks the table until a row fits or format 0 ends it. The build-time check leaves at most
    // one match, so the order of the rows does not matter and the loop can stop at the first.
    for (const HardwareFormat* row = mRGBInput ? sHardwareFormatRGB : sHardwareFormatYUV; row->format != 0;
         row++)
    {
        // A levelB of -1 accepts either value of the level bit, which is read from the device in
        // every mode but tells something in rxMode 2 alone.
        if (row->standardCode != static_cast<int32_t>(standardCode) ||
            row->rateCode != static_cast<int32_t>(rateCode) || row->rxMode != static_cast<int32_t>(rxMode) ||
            (row->levelB != -1 && row->levelB != static_cast<int32_t>(levelB)))
        {
            continue;
        }
        // The match is built in locals, then copied to status. The payload stage compares against
        // the local transport, which keeps its initial values when no row fits.
        configuration.SetVideoFormat(static_cast<VLK4VideoFormat>(row->format));
        transport.SetVideoStandard(static_cast<VLK4VideoStandard>(row->standard));
        transport.SetVideoFrameRate(VLK4HardwareRateCode::ToRate(rateCode));
        const bool fractional = VLK4HardwareRateCode::IsFractional(rateCode);
        VLK4PixelRate pixelRate = VLK4_PixelRate_Unknown;
        // Level B counts with HD because its maps describe streams at the HD pixel rate. With
        // standard code 4, rate code 5 and rxMode 2, levelB 0 gives a rate of the 148.5 family and
        // levelB 1 one of the 74.25 family.
        if (rxMode == 1)
        {
            pixelRate = VLK4_PixelRate_27;
        }
        else if (rxMode == 0 || (rxMode == 2 && levelB == 1))
        {
            pixelRate = fractional ? VLK4_PixelRate_74_25_1001 : VLK4_PixelRate_74_25;
        }
        else if (rxMode == 2)
        {
            pixelRate = fractional ? VLK4_PixelRate_148_5_1001 : VLK4_PixelRate_148_5;
        }
        transport.SetVideoPixelRate(pixelRate);
        const VLK4TransportMap map = static_cast<VLK4TransportMap>(row->transportMap);
        transport.SetTransportMap(map);
        ApplyColour(configuration, pixelRate, map, VLK4_VideoColorRange_Full);
        configuration.SetVideoChannel(VLK4_VideoChannel_1);
        transport.SetTransportLink(VLK4_TransportLink_1);
        status.mVideoConfiguration = configuration;
        status.mSDITransport = transport;
        status.mHardwareFormatFound = true;
        break;
    }

    // From here on the table's answer is already in status, so each return without an error below
    // keeps it.
    if (mIgnoreVpid)
    {
        return EKV_STATUS_SUCCESS;
    }
    unsigned vpidA = 0;
    unsigned vpidB = 0;
    result = ReadPayloadIDs(vpidA, vpidB);
    if (result < 1)
    {
        return result;
    }
    // Identifier A is the gate: without it B is not looked at, even when B is valid. Past this
    // point mVpidFound says that an identifier arrived, and mVpidUsed whether it decided the
    // result.
    if (vpidA == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    status.mVpidFound = true;
    VLK4SDIPayload payloadA;
    // An identifier the payload class refuses ends the call with that status, whereas one that is
    // accepted but cannot be turned into a configuration or transport falls back to the table's
    // answer with success.
    result = payloadA.SetPayloadID(vpidA);
    if (result < 1)
    {
        return result;
    }
    VLK4VideoConfiguration configurationA;
    VLK4SDITransport transportA;
    if (payloadA.GetVideoConfiguration(&configurationA) < 1 || payloadA.GetSDITransport(&transportA) < 1)
    {
        return EKV_STATUS_SUCCESS;
    }
    VLK4VideoFormat formatA = VLK4_VideoFormat_Unknown;
    VLK4VideoStandard standardA = VLK4_VideoStandard_Unknown;
    VLK4VideoRate rateA = VLK4_VideoRate_Unknown;
    configurationA.GetVideoFormat(formatA);
    transportA.GetVideoStandard(standardA);
    transportA.GetVideoFrameRate(rateA);
    // An identifier that leaves format, standard or rate undecided is too vague to replace what
    // the hardware measured.
    if (formatA == VLK4_VideoFormat_Unknown || standardA == VLK4_VideoStandard_Unknown ||
        rateA == VLK4_VideoRate_Unknown)
    {
        return EKV_STATUS_SUCCESS;
    }
    VLK4VideoStandard detectedStandard = VLK4_VideoStandard_Unknown;
    VLK4VideoRate detectedRate = VLK4_VideoRate_Unknown;
    transport.GetVideoStandard(detectedStandard);
    transport.GetVideoFrameRate(detectedRate);
    // The identifier is sent along with the picture and may be stale or wrong, so it must agree
    // with the measured standard and rate. With no matching row the detected standard is not set,
    // and an identifier alone then does not establish a format.
    if (standardA != detectedStandard || rateA != detectedRate)
    {
        return EKV_STATUS_SUCCESS;
    }
    // When both identifiers arrive, they have to give the same configuration and transport map; a
    // disagreement keeps the table's answer. With B at 0, A is enough.
    if (vpidB != 0)
    {
        VLK4SDIPayload payloadB;
        result = payloadB.SetPayloadID(vpidB);
        if (result < 1)
        {
            return result;
        }
        VLK4VideoConfiguration configurationB;
        VLK4SDITransport transportB;
        VLK4TransportMap mapA = VLK4_TransportMap_Automatic;
        VLK4TransportMap mapB = VLK4_TransportMap_Automatic;
        if (payloadB.GetVideoConfiguration(&configurationB) < 1 ||
            payloadB.GetSDITransport(&transportB) < 1 || configurationB != configurationA)
        {
            return EKV_STATUS_SUCCESS;
        }
        transportA.GetTransportMap(mapA);
        transportB.GetTransportMap(mapB);
        if (mapA != mapB)
        {
            return EKV_STATUS_SUCCESS;
        }
    }
    // Both parts are replaced together, so format, colour and transport come from one source. This
    // is what lets an identifier correct a table row's assumption about colour or sampling.
    status.mVideoConfiguration = configurationA;
    status.mSDITransport = transportA;
    status.mVpidUsed = true;
    return EKV_STATUS_SUCCESS;
}

// Stores both settings for the next GetInputStatus and writes no register. The RGB choice selects
// the table even when identifiers are in use, since the table match comes first and remains the
// fallback.
EKVStatus VLK4SDIInputWidget::SetIgnoreVPID(bool ignoreVpid, bool rgbInput)
{
    mIgnoreVpid = ignoreVpid;
    mRGBInput = rgbInput;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIInputWidget::GetIgnoreVPID(bool& ignoreVpid, bool& rgbInput)
{
    ignoreVpid = mIgnoreVpid;
    rgbInput = mRGBInput;
    return EKV_STATUS_SUCCESS;
}

// Either pointer may be null when the caller wants just the other half. An unlocked input is
// reported as success with an unknown format, as in GetInputStatus, so a positive status does not
// prove that a signal is present.
EKVStatus VLK4SDIInputWidget::GetVideoConfiguration(VLK4VideoConfiguration* configuration,
                                                    VLK4SDITransport* transport)
{
    VLK4SDIInputStatus status;
    const EKVStatus result = GetInputStatus(status);
    if (result < 1)
    {
        return result;
    }
    if (configuration != nullptr)
    {
        *configuration = status.mVideoConfiguration;
    }
    if (transport != nullptr)
    {
        *transport = status.mSDITransport;
    }
    return EKV_STATUS_SUCCESS;
}

// Runs the whole detection for one value; a caller that needs more than the format reads the
// registers fewer times, and gets values from one pass, through GetInputStatus.
EKVStatus VLK4SDIInputWidget::GetVideoFormat(VLK4VideoFormat& format)
{
    VLK4VideoConfiguration configuration;
    const EKVStatus result = GetVideoConfiguration(&configuration, nullptr);
    if (result < 1)
    {
        return result;
    }
    return configuration.GetVideoFormat(format);
}

// Brings the clear bit to its resting level, the one ClearErrors returns it to.
EKVStatus VLK4SDIInputWidget::InitClearErrors()
{
    return WriteField(mpLayout->clrErrors, 0);
}

// Clearing is a pulse: the bit is raised and lowered again. If raising it fails, the second write
// is skipped and the first status returned; if lowering fails, the caller gets that status.
EKVStatus VLK4SDIInputWidget::ClearErrors()
{
    const EKVStatus status = WriteField(mpLayout->clrErrors, 1);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return WriteField(mpLayout->clrErrors, 0);
}

EKVStatus VLK4SDIInputWidget::GetClearErrors(VLK4SDIInClearErrors& state)
{
    return ReadBit(mpLayout->clrErrors, state);
}

// Sets the reset bit and does not lower it, unlike the pulse in ClearErrors. GetResetState tells
// whether the bit still reads as set.
EKVStatus VLK4SDIInputWidget::Reset()
{
    return WriteField(mpLayout->rxReset, 1);
}

EKVStatus VLK4SDIInputWidget::GetResetState(bool& reset)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(mpLayout->rxReset, value);
    if (status > 0)
    {
        reset = value != 0;
    }
    return status;
}

// The rate is written in either case: unknown after a failed read, otherwise the code translated
// with the layout's extra rates, of which the first layout has none.
EKVStatus VLK4SDIInputWidget::GetFrameRate(VLK4VideoRate& rate)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(mpLayout->frameRate, code);
    rate = status == EKV_STATUS_SUCCESS ? VLK4HardwareRateCode::ToRate(code, mpLayout->rateExtras)
                                        : VLK4_VideoRate_Unknown;
    return status;
}

EKVStatus VLK4SDIInputWidget::GetVideoStandard(VLK4VideoStandard& standard)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(mpLayout->vidStd, code);
    // The first layout's field is three bits wide, so its codes 0 to 7 all have an entry. The
    // bound protects the array when a layout uses a wider field.
    standard = status == EKV_STATUS_SUCCESS && code < std::size(cCodeStandards) ? cCodeStandards[code]
                                                                                : VLK4_VideoStandard_Unknown;
    return status;
}

EKVStatus VLK4SDIInputWidget::GetVideoRxm(VLK4SDIInRxm& rxm)
{
    return ReadBit(mpLayout->rxm, rxm);
}

EKVStatus VLK4SDIInputWidget::GetFormatValid(VLK4SDIInRxValid& valid)
{
    return ReadBit(mpLayout->rxLocked, valid);
}

EKVStatus VLK4SDIInputWidget::GetModeValid(VLK4SDIInRxModeValid& valid)
{
    return ReadBit(mpLayout->modeLocked, valid);
}

EKVStatus VLK4SDIInputWidget::GetGtxPllLocked(VLK4SDIInPllLocked& locked)
{
    return ReadBit(mpLayout->gtxPllLocked, locked);
}

// The mode code is read after the valid bit, because it means nothing before the receiver has
// settled. An unsettled mode is not a failure: the status is good and the mode stays not
// determined.
EKVStatus VLK4SDIInputWidget::GetDetectedMode(VLK4SDIIOMode& mode)
{
    VLK4SDIInRxModeValid valid = VLK4_SDIInRxModeValid_Unknown;
    EKVStatus status = GetModeValid(valid);
    mode = VLK4_SDIIOMode_NotDetermined;
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    if (valid != VLK4_SDIInRxModeValid_Valid)
    {
        return status;
    }
    unsigned value = 0;
    status = ReadField(mpLayout->rxMode, value);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // The enumerators used here lie one above the register's codes, so codes 0, 1 and 2 become 1,
    // 2 and 3. A code of 3 has no mode and stays not determined.
    mode = value < 3 ? static_cast<VLK4SDIIOMode>(value + 1) : VLK4_SDIIOMode_NotDetermined;
    return status;
}

// Goes through GetDetectedMode, so a receiver that overrides that method changes this answer too.
// The level bit is read for a 3G signal alone.
EKVStatus VLK4SDIInputWidget::GetDetected3GLevel(VLK4SDIIO3GLevel& level)
{
    VLK4SDIIOMode mode = VLK4_SDIIOMode_Unknown;
    EKVStatus status = GetDetectedMode(mode);
    level = VLK4_SDIIO3GLevel_NotDetermined;
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // This also covers a mode that has not been determined: the level is then reported as not 3G,
    // so a caller that must tell the two apart has to ask for the mode.
    if (mode != VLK4_SDIIOMode_3G)
    {
        level = VLK4_SDIIO3GLevel_Not3G;
        return status;
    }
    unsigned value = 0;
    status = ReadField(mpLayout->levelB, value);
    if (status == EKV_STATUS_SUCCESS)
    {
        level = value != 0 ? VLK4_SDIIO3GLevel_B : VLK4_SDIIO3GLevel_A;
    }
    return status;
}

EKVStatus VLK4SDIInputWidget::GetVpidAValid(VLK4SDIInRxVPIDValid& valid)
{
    return ReadBit(mpLayout->vpidAValid, valid);
}

EKVStatus VLK4SDIInputWidget::GetVpidBValid(VLK4SDIInRxVPIDValid& valid)
{
    return ReadBit(mpLayout->vpidBValid, valid);
}

EKVStatus VLK4SDIInputWidget::GetCRCErrorState(VLK4SDIInRxCRCError& error)
{
    return ReadBit(mpLayout->crcError, error);
}

// The bad-field bit says something about a locked input alone, so the lock is read first and its
// absence gets an answer of its own. Unknown is left for failed reads.
EKVStatus VLK4SDIInputWidget::GetDetectedBadField(VLK4SDIInFieldIntegrity& integrity)
{
    VLK4SDIInRxValid valid = VLK4_SDIInRxValid_Unknown;
    EKVStatus status = GetFormatValid(valid);
    integrity = VLK4_SDIInFieldIntegrity_Unknown;
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    if (valid != VLK4_SDIInRxValid_Valid)
    {
        integrity = VLK4_SDIInFieldIntegrity_InputNotValid;
        return status;
    }
    unsigned value = 0;
    status = ReadField(mpLayout->badField, value);
    if (status == EKV_STATUS_SUCCESS)
    {
        integrity = value != 0 ? VLK4_SDIInFieldIntegrity_BadField : VLK4_SDIInFieldIntegrity_Good;
    }
    return status;
}

// Unlike ReadPayloadIDs, this reports an identifier that is not valid as a failure and leaves the
// caller's value as it was, so a stale register content is not taken for a current identifier.
EKVStatus VLK4SDIInputWidget::GetVpidA(unsigned& vpid)
{
    VLK4SDIInRxVPIDValid valid = VLK4_SDIInRxVPIDValid_Unknown;
    const EKVStatus status = GetVpidAValid(valid);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    if (valid != VLK4_SDIInRxVPIDValid_Valid)
    {
        return EKV_STATUS_FAILED;
    }
    return ReadField(mpLayout->vpidA, vpid);
}

// Follows the same rule for the second identifier with its own valid bit; the state of the first
// one plays no part.
EKVStatus VLK4SDIInputWidget::GetVpidB(unsigned& vpid)
{
    VLK4SDIInRxVPIDValid valid = VLK4_SDIInRxVPIDValid_Unknown;
    const EKVStatus status = GetVpidBValid(valid);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    if (valid != VLK4_SDIInRxVPIDValid_Valid)
    {
        return EKV_STATUS_FAILED;
    }
    return ReadField(mpLayout->vpidB, vpid);
}
