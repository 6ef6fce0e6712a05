/*
 * Builds the colour tables of the dark and slate looks from rows of plain numbers. Each table is a
 * look's own rows followed by the shared ones, which are written once and copied into both.
 * BuildTable turns the rows into QColor values in the order given, darkening those that ask for
 * it. That order has to be kept, since EkvStyle::getStyleSheet replaces the names in a style sheet
 * one after the other, from the first entry to the last.
 */
#include "ekvinternal/gui/EkvStyleColorTable.h"

#include <cstddef>
#include <initializer_list>
#include <span>

namespace
{
// A table colour as written down: red, green, blue, alpha, and the factor of the darker operation
// applied when the table is built (0: none).
struct EkvStyleColorValue
{
    // The text searched for in the style sheets, matched with its case. It has to be unique within
    // a table, since colorWithName returns the first match.
    const char* name;
    int red;
    int green;
    int blue;
    // 0 is fully transparent, 255 opaque. Below 255 the style sheet gets an rgba() colour in place
    // of rgb().
    int alpha;
    // A percentage as QColor::darker takes it: 150 divides the brightness by 1.5, and 110 darkens
    // only slightly.
    int darker;
};

// A name that begins with another name has to stand before it, here ...ColorBright before
// ...Color; otherwise the shorter one would be replaced inside the longer. The same holds for the
// other lists, for instance a ...Stop0_5 before its ...Stop0 and a ...BorderDisabled before its
// ...Border.
constexpr EkvStyleColorValue kDarkOwnColors[] = {
    {"ekvdark_defaultTextColorBright", 207, 231, 255, 255, 0},
    {"ekvdark_defaultTextColor", 135, 150, 166, 255, 0},
    {"ekvdark_disabledTextColor", 86, 89, 92, 255, 0},
};

// The slate sheet can use these names and the shared ekvdark_ names side by side. The prefix keeps
// pairs such as the two scrollBarHandleBackground colours apart. The three defaultTextColor names
// run from the longest to the shortest, for the reason given above.
constexpr EkvStyleColorValue kSlateOwnColors[] = {
    {"ekvslate_defaultTextColorRealBright", 206, 206, 206, 255, 0},
    {"ekvslate_defaultTextColorBright", 153, 153, 153, 255, 0},
    {"ekvslate_defaultTextColor", 136, 136, 136, 255, 0},
    {"ekvslate_disabledTextColor", 87, 87, 87, 255, 0},
    {"ekvslate_yellowTextColor", 221, 186, 7, 255, 0},
    {"ekvslate_warningTextColor", 152, 29, 29, 255, 0},
    {"ekvslate_brightestTextColor", 255, 255, 255, 255, 0},
    {"ekvslate_defaultSelectionTextColor", 255, 255, 255, 255, 0},
    {"ekvslate_defaultSelectionBackgroundColor", 96, 96, 96, 255, 0},
    {"ekvslate_alternateSelectionTextColor", 101, 73, 13, 255, 0},
    {"ekvslate_alternateSelectionBackgroundColor", 164, 122, 33, 255, 0},
    {"ekvslate_lineEditColor", 206, 206, 206, 255, 0},
    {"ekvslate_lineEditDisabledColor", 98, 98, 98, 255, 0},
    {"ekvslate_comboBoxColor", 206, 206, 206, 255, 0},
    {"ekvslate_comboBoxDisabledColor", 98, 98, 98, 255, 0},
    {"ekvslate_scrollBarHandleBackground", 55, 55, 55, 255, 0},
    {"ekvslate_scrollBarHandleBorder", 63, 63, 63, 255, 0},
};

// The colours that both looks share, at the end of both tables.
constexpr EkvStyleColorValue kSharedColors[] = {
    {"ekvdark_charcoalGreyColorAlpha0", 27, 32, 36, 0, 0},
    {"ekvdark_charcoalGreyColorAlpha100", 27, 32, 36, 100, 0},
    {"ekvdark_charcoalGreyColor", 27, 32, 36, 255, 0},
    {"ekvdark_mediumGreyColor", 55, 60, 64, 255, 0},
    {"ekvdark_disabledBackgroundGradientStop0", 44, 50, 54, 255, 0},
    {"ekvdark_disabledBackgroundGradientStop1_0", 45, 51, 55, 255, 0},
    {"ekvdark_defaultWindowBackground", 50, 57, 60, 255, 0},
    {"ekvdark_selectionGradientStop0", 66, 142, 188, 255, 0},
    {"ekvdark_selectionGradientStop1_0", 49, 112, 154, 255, 0},
    {"ekvdark_buttonGradientStop0", 87, 91, 92, 255, 0},
    {"ekvdark_buttonGradientStop1_0", 56, 66, 71, 255, 0},
    {"ekvdark_buttonTopBorderDisabled", 94, 107, 111, 255, 170},
    {"ekvdark_buttonLeftBorderDisabled", 75, 90, 94, 255, 150},
    {"ekvdark_buttonRightBorderDisabled", 73, 88, 93, 255, 150},
    {"ekvdark_buttonBottomBorderDisabled", 50, 65, 71, 255, 110},
    {"ekvdark_buttonTopBorder", 94, 107, 111, 255, 0},
    {"ekvdark_buttonLeftBorder", 75, 90, 94, 255, 0},
    {"ekvdark_buttonRightBorder", 73, 88, 93, 255, 0},
    {"ekvdark_buttonBottomBorder", 50, 65, 71, 255, 0},
    {"ekvdark_buttonPressedGradientStop1_0", 170, 170, 170, 255, 0},
    {"ekvdark_buttonPressedGradientStop0_6", 119, 119, 119, 255, 0},
    {"ekvdark_buttonPressedGradientStop0_5", 119, 119, 119, 255, 0},
    {"ekvdark_buttonPressedGradientStop0", 170, 170, 170, 255, 0},
    {"ekvdark_buttonFlatBackground", 187, 187, 187, 255, 0},
    {"ekvdark_greyBackgroundGradientStop1_0", 32, 37, 38, 255, 0},
    {"ekvdark_greyBackgroundGradientStop0_5", 33, 38, 39, 255, 0},
    {"ekvdark_greyBackgroundGradientStop0", 32, 40, 41, 255, 0},
    {"ekvdark_baseWindowGroupBoxGradientStop1_0", 28, 33, 37, 255, 0},
    {"ekvdark_baseWindowGroupBoxGradientStop0", 46, 52, 56, 255, 0},
    {"ekvdark_baseWindowGroupBoxTopBorder", 81, 95, 124, 255, 0},
    {"ekvdark_baseWindowGroupBoxLeftBorder", 58, 64, 67, 255, 0},
    {"ekvdark_baseWindowGroupBoxRightBorder", 52, 58, 62, 255, 0},
    {"ekvdark_baseWindowGroupBoxBottomBorder", 41, 47, 49, 255, 0},
    {"ekvdark_titlebarPushButtonGradientStop1_0", 60, 70, 79, 255, 0},
    {"ekvdark_titlebarPushButtonGradientStop0_5", 46, 54, 60, 255, 0},
    {"ekvdark_titlebarPushButtonGradientStop0", 81, 101, 111, 255, 0},
    {"ekvdark_mediaButtonGradientStop1_0", 32, 35, 61, 255, 0},
    {"ekvdark_mediaButtonGradientStop0_5", 19, 22, 25, 255, 0},
    {"ekvdark_mediaButtonGradientStop0", 42, 56, 74, 255, 0},
    {"ekvdark_mediaButtonTopBorder", 58, 76, 113, 255, 0},
    {"ekvdark_mediaButtonBottomBorder", 57, 62, 65, 255, 0},
    {"ekvdark_mediaButtonDisabledBackgroundStop1_0", 45, 51, 55, 255, 150},
    {"ekvdark_mediaButtonDisabledBackgroundStop0", 44, 50, 54, 255, 150},
    {"ekvdark_mediaButtonDisabledTopBorder", 58, 76, 113, 255, 150},
    {"ekvdark_mediaButtonDisabledBottomBorder", 57, 62, 65, 255, 150},
    {"ekvdark_segmentedButtonGradientStop1_0", 32, 35, 61, 255, 0},
    {"ekvdark_segmentedButtonGradientStop0_5", 19, 22, 25, 255, 0},
    {"ekvdark_segmentedButtonGradientStop0", 42, 56, 74, 255, 0},
    {"ekvdark_buttonThatLooksLikeLabelCheckedBorder", 49, 117, 142, 255, 0},
    {"ekvdark_labelThumbnailViewTopBorder", 21, 24, 26, 255, 0},
    {"ekvdark_labelThumbnailViewLeftBorder", 28, 31, 33, 255, 0},
    {"ekvdark_comboBoxBackgroundGradientStop1_0", 38, 43, 47, 255, 0},
    {"ekvdark_comboBoxOpenedGradientStop1_0", 45, 51, 55, 255, 0},
    {"ekvdark_comboBoxOpenedGradientStop0_66", 35, 41, 46, 255, 0},
    {"ekvdark_comboBoxOpenedGradientStop0", 33, 38, 43, 255, 0},
    {"ekvdark_comboBoxCloakedGradientStop1_0", 38, 43, 47, 0, 0},
    {"ekvdark_comboBoxCloakedGradientStop0_66", 29, 34, 38, 0, 0},
    {"ekvdark_comboBoxCloakedGradientStopHover1_0", 38, 43, 47, 100, 0},
    {"ekvdark_comboBoxCloakedGradientStopHover0_66", 29, 34, 38, 100, 0},
    {"ekvdark_spinboxBottomBorder", 52, 57, 58, 255, 0},
    {"ekvdark_spinboxDownButtonTopBorder", 86, 93, 96, 255, 0},
    {"ekvdark_menuItemSelectedBottomBorder", 47, 108, 148, 255, 0},
    {"ekvdark_tabWidgetPaneBorder", 112, 112, 112, 255, 0},
    {"ekvdark_tabBarTabBackground", 170, 170, 170, 255, 0},
    {"ekvdark_tabBarTabBorder", 153, 153, 153, 255, 0},
    {"ekvdark_tabBarTabSelectedBorderBottom", 187, 187, 187, 255, 0},
    {"ekvdark_tabBarTabSelectedBorder", 80, 80, 80, 255, 0},
    {"ekvdark_listViewGradientStop1_0", 57, 65, 69, 255, 0},
    {"ekvdark_listViewGradientStop0", 48, 55, 62, 255, 0},
    {"ekvdark_listViewAltGradientStop1_0", 51, 56, 61, 255, 0},
    {"ekvdark_listViewAltGradientStop0", 47, 52, 56, 255, 0},
    {"ekvdark_treeViewBranchTopBorder", 68, 74, 78, 255, 0},
    {"ekvdark_treeViewBranchBottomBorder", 43, 48, 54, 255, 0},
    {"ekvdark_headerViewLeftBorder", 46, 50, 51, 255, 0},
    {"ekvdark_headerViewRightBorder", 36, 42, 46, 255, 0},
    {"ekvdark_headerViewTextColor", 141, 153, 163, 255, 0},
    {"ekvdark_splitterHandleGradientStop1_0", 31, 36, 40, 255, 0},
    {"ekvdark_splitterHandleGradientStop0", 50, 59, 62, 255, 0},
    {"ekvdark_scrollAreaCorderGradientStop1_0", 33, 39, 45, 255, 0},
    {"ekvdark_scrollAreaCorderGradientStop0", 28, 33, 38, 255, 0},
    {"ekvdark_scrollBarHandleBackground", 55, 63, 67, 255, 0},
    {"ekvdark_scrollBarHandleBorder", 99, 106, 110, 255, 0},
    {"ekvdark_scrollBarLineBackground", 30, 35, 40, 255, 0},
    {"ekvdark_scrollBarHandleGradientStop1_0", 48, 54, 58, 255, 0},
    {"ekvdark_scrollBarHandleLeftRightBorder", 64, 72, 77, 255, 0},
    {"ekvdark_scrollBarHandleBottomBorder", 59, 66, 71, 255, 0},
    {"ekvdark_progressBarGradient1_0", 55, 76, 101, 255, 0},
    {"ekvdark_progressBarGradient0_8", 57, 66, 96, 255, 0},
    {"ekvdark_progressBarGradient0_5", 52, 57, 84, 255, 0},
    {"ekvdark_progressBarGradient0_2", 57, 66, 96, 255, 0},
    {"ekvdark_progressBarGradient0", 55, 76, 101, 255, 0},
};

// 3 own rows and 91 shared ones. BuildTable does not check its index, so a row too many would
// write past the array, and a row too few would leave a default entry at the end. Adding a row
// means changing the number here, in the BuildTable call and in the array's type; a shared row
// changes both tables.
static_assert(std::size(kDarkOwnColors) + std::size(kSharedColors) == 94);
// 17 own rows and the same 91 shared ones.
static_assert(std::size(kSlateOwnColors) + std::size(kSharedColors) == 108);

// N has to be named by the caller, as it cannot be deduced from the parts. Spans let lists of
// different lengths be passed together, and their order in the braces becomes the order of the
// table.
template <std::size_t N>
std::array<EkvStyleColor, N> BuildTable(std::initializer_list<std::span<const EkvStyleColorValue>> parts)
{
    std::array<EkvStyleColor, N> table{};
    // Runs on across the parts and does not restart: the first shared colour lands at index 3 of
    // the dark table and at index 17 of the slate one.
    std::size_t next = 0;
    for (std::span<const EkvStyleColorValue> part : parts)
    {
        for (const EkvStyleColorValue& value : part)
        {
            QColor color(value.red, value.green, value.blue, value.alpha);
            if (value.darker != 0)
            {
                // Darkening lowers the brightness and keeps hue and alpha: 94, 107, 111 with a
                // factor of 170 becomes about 55, 63, 65. So a disabled border is written with the
                // numbers of its enabled one and differs only in the factor.
                color = color.darker(value.darker);
            }
            // Gamma is not applied here; EkvStyle corrects each colour when it is asked for, so
            // the tables hold the uncorrected values.
            table[next++] = EkvStyleColor{value.name, color};
        }
    }
    return table;
}
} // namespace

// BuildTable is not constexpr, so the table may be filled only during start-up. Initialisers of
// static objects in other source files must not read it, as their order relative to this one is
// not fixed.
const std::array<EkvStyleColor, 94> EkvStyleLookDarkColorTable =
    BuildTable<94>({std::span<const EkvStyleColorValue>(kDarkOwnColors),
                    std::span<const EkvStyleColorValue>(kSharedColors)});

// Indices 0 to 16 hold slate's own colours and 17 to 107 the shared ones. Editing a shared row
// changes the dark look as well; a colour meant for slate alone needs a row of its own in
// kSlateOwnColors.
const std::array<EkvStyleColor, 108> EkvStyleLookSlateColorTable =
    BuildTable<108>({std::span<const EkvStyleColorValue>(kSlateOwnColors),
                     std::span<const EkvStyleColorValue>(kSharedColors)});
