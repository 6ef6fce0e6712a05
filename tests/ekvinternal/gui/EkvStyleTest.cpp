/*
 * Follows the colours from the tables through name lookup into the finished style sheets, then
 * checks the drawing, hints and palette that the style supplies. Each look has a raw sheet with
 * colour names in it; constructing EkvStyle for a look yields the sheet with those names replaced,
 * and the order of the table decides whether that works. Most tests build their own EkvStyle and
 * draw into images in memory. The EkvApplication tests use the running application instead, which
 * has to be an EkvApplication with the slate look installed.
 */
#include "ekvinternal/gui/EkvStyle.h"
#include "ekvinternal/gui/EkvApplication.h"
#include "ekvinternal/gui/EkvStyleColorTable.h"

#include "EkvGuiTestTools.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QStyleOption>

#include <cstring>
#include <memory>
#include <span>

namespace
{
TEST(EkvStyleColorTable, TablesHaveTheirSizesAndShareTheirTail)
{
    // The sizes are asserted first because the loop below indexes up to the end of both tables: 3
    // + 90 = 93 and 17 + 90 = 107.
    ASSERT_EQ(EkvStyleLookDarkColorTable.size(), 94u);
    ASSERT_EQ(EkvStyleLookSlateColorTable.size(), 108u);
    // The last 91 entries are the same in both tables, behind 3 entries of its own in dark and 17
    // in slate. An entry added to one tail must be added to the other at the same place.
    for (std::size_t i = 0; i < 91; ++i)
    {
        const EkvStyleColor& dark = EkvStyleLookDarkColorTable[3 + i];
        const EkvStyleColor& slate = EkvStyleLookSlateColorTable[17 + i];
        EXPECT_STREQ(dark.name, slate.name);
        EXPECT_EQ(dark.color, slate.color) << dark.name;
    }
    // Pins the first and the last entry of the shared part, so that a shift of both tables
    // together is noticed too.
    EXPECT_STREQ(EkvStyleLookDarkColorTable[3].name, "ekvdark_charcoalGreyColorAlpha0");
    EXPECT_STREQ(EkvStyleLookDarkColorTable[93].name, "ekvdark_progressBarGradient0");
}

// A name is replaced whole only if no shorter name that begins it was replaced before it.
TEST(EkvStyleColorTable, LongerNamesComeBeforeTheirBeginnings)
{
    // The tables differ in length, so the loop takes pointers to their first entries. That loses
    // the lengths, which are chosen again by address below and must follow the tables.
    for (const auto* table : {&EkvStyleLookDarkColorTable[0], &EkvStyleLookSlateColorTable[0]})
    {
        const std::size_t size = table == &EkvStyleLookDarkColorTable[0] ? 94 : 108;
        for (std::size_t earlier = 0; earlier < size; ++earlier)
        {
            for (std::size_t later = earlier + 1; later < size; ++later)
            {
                const QLatin1String first(table[earlier].name);
                const QLatin1String second(table[later].name);
                // If ekvdark_buttonTopBorder came first, replacing it would turn
                // ekvdark_buttonTopBorderDisabled into "rgb(94,107,111)Disabled". A name listed
                // twice fails as well, since each name starts with itself.
                EXPECT_FALSE(second.startsWith(first))
                    << table[earlier].name << " before " << table[later].name;
            }
        }
    }
}

struct NamedColour
{
    const char* look;
    const char* name;
    QColor expected;
};

TEST(EkvStyleColorTable, ValuesAsWrittenAndDarkened)
{
    // darker(170) divides the brightness by 1.7. The expected colours repeat that call instead of
    // giving the result as numbers, because QColor compares finer components than 0 to 255 and a
    // rounded value could differ. Shared names must give the same colour for dark and slate.
    const NamedColour cases[] = {
        {"dark", "ekvdark_defaultTextColorBright", QColor(207, 231, 255)},
        {"dark", "ekvdark_disabledTextColor", QColor(86, 89, 92)},
        {"dark", "ekvdark_charcoalGreyColorAlpha100", QColor(27, 32, 36, 100)},
        {"dark", "ekvdark_comboBoxCloakedGradientStop0_66", QColor(29, 34, 38, 0)},
        {"dark", "ekvdark_buttonTopBorderDisabled", QColor(94, 107, 111).darker(170)},
        {"dark", "ekvdark_buttonLeftBorderDisabled", QColor(75, 90, 94).darker(150)},
        {"dark", "ekvdark_buttonRightBorderDisabled", QColor(73, 88, 93).darker(150)},
        {"dark", "ekvdark_buttonBottomBorderDisabled", QColor(50, 65, 71).darker(110)},
        {"dark", "ekvdark_mediaButtonDisabledBackgroundStop1_0", QColor(45, 51, 55).darker(150)},
        {"dark", "ekvdark_mediaButtonDisabledBackgroundStop0", QColor(44, 50, 54).darker(150)},
        {"dark", "ekvdark_mediaButtonDisabledTopBorder", QColor(58, 76, 113).darker(150)},
        {"dark", "ekvdark_mediaButtonDisabledBottomBorder", QColor(57, 62, 65).darker(150)},
        {"dark", "ekvdark_buttonTopBorder", QColor(94, 107, 111)},
        {"dark", "ekvdark_progressBarGradient0", QColor(55, 76, 101)},
        {"slate", "ekvslate_defaultTextColorRealBright", QColor(206, 206, 206)},
        {"slate", "ekvslate_defaultTextColorBright", QColor(153, 153, 153)},
        {"slate", "ekvslate_yellowTextColor", QColor(221, 186, 7)},
        {"slate", "ekvslate_scrollBarHandleBorder", QColor(63, 63, 63)},
        {"slate", "ekvdark_buttonTopBorderDisabled", QColor(94, 107, 111).darker(170)},
        {"slate", "ekvdark_headerViewTextColor", QColor(141, 153, 163)},
    };
    for (const NamedColour& c : cases)
    {
        // The application runs on a display without a calibration: colours come back as in the tables.
        EXPECT_EQ(EkvStyle::colorWithName(QLatin1String(c.look), QLatin1String(c.name)), c.expected)
            << c.name;
    }
    // Makes sure that darkening changes the colour at all; otherwise the darkened cases would also
    // pass with untreated values.
    EXPECT_NE(QColor(94, 107, 111).darker(170), QColor(94, 107, 111));
}

TEST(EkvStyleColorTable, UnknownLooksAndNamesGiveNoColour)
{
    // Look and name must match exactly, including upper and lower case, and the name must be
    // complete: "ekvdark_charcoalGrey" only begins a longer one. The dark look does not know
    // slate's own names, and grey finds no colour even for a shared name.
    const std::pair<const char*, const char*> cases[] = {
        {"dark", "ekvslate_yellowTextColor"},  {"grey", "ekvdark_charcoalGreyColor"},
        {"Dark", "ekvdark_charcoalGreyColor"}, {"dark", "ekvdark_charcoalGrey"},
        {"slate", "EKVSLATE_YELLOWTEXTCOLOR"}, {"", "ekvdark_charcoalGreyColor"},
    };
    for (const auto& [look, name] : cases)
    {
        EXPECT_FALSE(EkvStyle::colorWithName(QLatin1String(look), QLatin1String(name)).isValid())
            << look << " " << name;
    }
}

TEST(EkvStyle, LookNameFromSheetHeader)
{
    // The look name is the second line with each "NAME=" taken out, so "NAME=x NAME=y" gives "x
    // y". A second line counts only if a line break ends it, which is why "only\ntwo" gives
    // nothing. A CR is kept, so text with CRLF line ends has to be converted before the name can
    // match.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/*\nNAME=slate\n**DON'T CHANGE TEXT ABOVE THIS POINT**\n*/\n"),
         QStringLiteral("slate")},
        {QStringLiteral("/*\r\nNAME=grey\r\nrest"), QStringLiteral("grey\r")},
        {QStringLiteral("a\nb\nc"), QStringLiteral("b")},
        {QStringLiteral("a\nNAME=x NAME=y\n"), QStringLiteral("x y")},
        {QStringLiteral("only\ntwo"), QString()},
        {QString(), QString()},
    };
    for (const auto& [sheet, expected] : cases)
    {
        EXPECT_EQ(EkvStyle::getEkvLookName(sheet), expected) << qPrintable(sheet);
    }
}

TEST(EkvStyle, FinishedSheetsKeepTheirLookNames)
{
    const std::pair<EkvStyleLook, const char*> looks[] = {
        {EkvStyleLook_Grey, "grey"}, {EkvStyleLook_Dark, "dark"}, {EkvStyleLook_Slate, "slate"}};
    for (const auto& [look, name] : looks)
    {
        EkvStyle style(look);
        // Replacing the colours must leave the header alone. For grey and dark, stored with CRLF,
        // this also shows that the CR is gone from the finished text.
        EXPECT_EQ(EkvStyle::getEkvLookName(style.getStyleSheet()), QLatin1String(name));
    }
}

TEST(EkvStyle, LookOutsideTheThreeHasNoSheet)
{
    for (int look : {0, 4, -1, 1000})
    {
        // A number outside the known looks still constructs a style; it just ends up without a
        // sheet.
        EkvStyle style(static_cast<EkvStyleLook>(look));
        EXPECT_TRUE(style.getStyleSheet().isEmpty()) << look;
    }
}

TEST(EkvStyle, DefaultLookIsDark)
{
    EkvStyle plain;
    EkvStyle dark(EkvStyleLook_Dark);
    EXPECT_EQ(plain.getStyleSheet(), dark.getStyleSheet());
    // Guards against two empty sheets comparing equal above.
    EXPECT_FALSE(plain.getStyleSheet().isEmpty());
}

TEST(EkvStyle, GreySheetIsTheResourceUnchanged)
{
    EkvStyle style(EkvStyleLook_Grey);
    QByteArray raw = EkvGuiTest::ReadResource(QStringLiteral(":/ekvapp/styles/grey.css"));
    // Only the line ends may differ from the stored file, as the grey sheet has no colour names to
    // replace.
    raw.replace("\r\n", "\n");
    EXPECT_EQ(style.getStyleSheet(), QString::fromUtf8(raw));
}

TEST(EkvStyle, FinishedSheetsHoldNoColourNames)
{
    for (EkvStyleLook look : {EkvStyleLook_Grey, EkvStyleLook_Dark, EkvStyleLook_Slate})
    {
        EkvStyle style(look);
        const QString sheet = style.getStyleSheet();
        // A name still present would be one that the look's table lacks, and Qt could not read it
        // as a colour.
        EXPECT_FALSE(sheet.contains(QLatin1String("ekvdark_"))) << look;
        EXPECT_FALSE(sheet.contains(QLatin1String("ekvslate_"))) << look;
    }
}

// Writes a colour the way the finished sheets must show it. Alpha appears only when the colour is
// not opaque, and then as a number from 0 to 255: QColor(27, 32, 36, 100) gives
// "rgba(27,32,36,100)".
QString ColourText(const QColor& color)
{
    if (color.alpha() == 255)
    {
        return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
    }
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// Each name is replaced whole by its colour: the same result as replacing every name only where no
// further name character follows it, in any order.
TEST(EkvStyle, EveryNameBecomesItsColour)
{
    const std::pair<EkvStyleLook, const char*> looks[] = {{EkvStyleLook_Dark, ":/ekvapp/styles/dark.css"},
                                                          {EkvStyleLook_Slate, ":/ekvapp/styles/slate.css"}};
    for (const auto& [look, path] : looks)
    {
        QByteArray raw = EkvGuiTest::ReadResource(QLatin1String(path));
        raw.replace("\r\n", "\n");
        QString expected = QString::fromUtf8(raw);
        // The tables have different types because of their lengths; the spans give both branches
        // of the choice one type.
        const std::span<const EkvStyleColor> table =
            look == EkvStyleLook_Dark ? std::span<const EkvStyleColor>(EkvStyleLookDarkColorTable)
                                      : std::span<const EkvStyleColor>(EkvStyleLookSlateColorTable);
        // Runs from the last entry to the first, against the order that plain replacement depends
        // on. An agreement with the style's result therefore does not rest on the table order.
        for (auto entry = table.rbegin(); entry != table.rend(); ++entry)
        {
            // The lookahead refuses a match when the name goes on: ekvdark_buttonTopBorder is not
            // found inside ekvdark_buttonTopBorderDisabled, because a "D" follows.
            expected.replace(QRegularExpression(QRegularExpression::escape(QLatin1String(entry->name)) +
                                                QStringLiteral("(?![A-Za-z0-9_])")),
                             ColourText(entry->color));
        }
        EkvStyle style(look);
        EXPECT_EQ(style.getStyleSheet(), expected) << look;
    }
}

TEST(EkvStyle, NamesThatBeginLongerNamesDoNotBreakThem)
{
    EkvStyle slate(EkvStyleLook_Slate);
    const QString sheet = slate.getStyleSheet();
    // These two are the colours of ekvslate_defaultTextColorBright and
    // ekvdark_charcoalGreyColorAlpha100. The two texts that must be absent are what remains when a
    // shorter name is replaced first.
    EXPECT_TRUE(sheet.contains(QLatin1String("color: rgb(153,153,153)")));
    EXPECT_TRUE(sheet.contains(QLatin1String("rgba(27,32,36,100)")));
    EXPECT_FALSE(sheet.contains(QLatin1String("rgb(136,136,136)Bright")));
    EXPECT_FALSE(sheet.contains(QLatin1String("rgb(27,32,36)Alpha")));
}

TEST(EkvStyle, HintsForEtchingAndPopups)
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (EkvStyleLook look : {EkvStyleLook_Grey, EkvStyleLook_Dark, EkvStyleLook_Slate})
    {
        EkvStyle style(look);
        EXPECT_EQ(style.styleHint(QStyle::SH_EtchDisabledText), 0);
        EXPECT_EQ(style.styleHint(QStyle::SH_ComboBox_Popup), 1);
        // A sample of hints and sizes that must come through unchanged from Fusion, in contrast to
        // the two hints fixed above.
        for (QStyle::StyleHint hint :
             {QStyle::SH_Slider_AbsoluteSetButtons, QStyle::SH_Menu_SubMenuPopupDelay,
              QStyle::SH_ScrollBar_MiddleClickAbsolutePosition, QStyle::SH_DialogButtonLayout})
        {
            EXPECT_EQ(style.styleHint(hint), fusion->styleHint(hint)) << hint;
        }
        for (QStyle::PixelMetric metric : {QStyle::PM_ButtonMargin, QStyle::PM_ScrollBarExtent,
                                           QStyle::PM_IndicatorWidth, QStyle::PM_SliderThickness})
        {
            EXPECT_EQ(style.pixelMetric(metric), fusion->pixelMetric(metric)) << metric;
        }
    }
}

QImage Transparent(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be filled before images can be compared or
    // counted.
    image.fill(Qt::transparent);
    return image;
}

TEST(EkvStyle, FocusRectangleIsNeverDrawn)
{
    for (EkvStyleLook look : {EkvStyleLook_Grey, EkvStyleLook_Dark, EkvStyleLook_Slate})
    {
        EkvStyle style(look);
        QImage image = Transparent(40, 40);
        {
            // The inner block ends the painter before the image is compared.
            QPainter painter(&image);
            QStyleOptionFocusRect option;
            option.rect = QRect(2, 2, 36, 36);
            option.palette = style.standardPalette();
            // Fusion itself leaves the focus rectangle out unless State_KeyboardFocusChange is
            // set, so without that flag an empty image would prove nothing.
            option.state = QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
            style.drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter);
        }
        EXPECT_EQ(image, Transparent(40, 40)) << look;
    }
}

// Draws the mark of a checked menu entry on an empty 60 by 60 image, so that any visible pixel
// comes from the style.
QImage DrawCheckMark(EkvStyleLook look, const QRect& rect)
{
    EkvStyle style(look);
    QImage image = Transparent(60, 60);
    QPainter painter(&image);
    QStyleOption option;
    option.rect = rect;
    option.palette = style.standardPalette();
    // State_On marks the entry as checked.
    option.state = QStyle::State_Enabled | QStyle::State_On;
    style.drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &option, &painter);
    return image;
}

TEST(EkvStyle, SlateMenuCheckMarkIsTheLooksImage)
{
    // Both images need the same format, since QImage treats different formats as unequal.
    const QImage mark =
        QImage(QStringLiteral(":/ekvapp/media/slate/checkmark.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(mark.size(), QSize(12, 12));
    const QRect rect(10, 20, 20, 16);
    const QImage drawn = DrawCheckMark(EkvStyleLook_Slate, rect);
    // The 12 by 12 image is expected 5 to the right of and 2 below the rectangle's corner, here at
    // (15, 22). In height that is the middle: (16 - 12) / 2 = 2.
    EXPECT_EQ(drawn.copy(rect.left() + 5, rect.top() + 2, 12, 12), mark);
    // Nothing outside the image's place.
    QImage rest = drawn;
    {
        QPainter clear(&rest);
        // Source mode writes the transparent pixels over the mark. With the default mode, painting
        // something transparent would leave the mark standing and the count below would not be
        // zero.
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        clear.fillRect(QRect(rect.left() + 5, rect.top() + 2, 12, 12), Qt::transparent);
    }
    EXPECT_EQ(EkvGuiTest::CountPixels(rest, rest.rect(), [](QColor c) { return c.alpha() != 0; }), 0);

    // The other looks leave the mark to the base style, which draws it somewhere else.
    for (EkvStyleLook look : {EkvStyleLook_Grey, EkvStyleLook_Dark})
    {
        const QImage other = DrawCheckMark(look, rect);
        // Shows first that a mark was drawn at all; an empty image would also differ from slate's.
        EXPECT_GT(EkvGuiTest::CountPixels(other, other.rect(), [](QColor c) { return c.alpha() != 0; }), 0);
        EXPECT_NE(other.copy(rect.left() + 5, rect.top() + 2, 12, 12), mark);
    }
}

TEST(EkvStyle, MdiAreaBackgroundInDarkAndSlateOnly)
{
    const std::pair<EkvStyleLook, bool> cases[] = {
        {EkvStyleLook_Grey, false}, {EkvStyleLook_Dark, true}, {EkvStyleLook_Slate, true}};
    for (const auto& [look, painted] : cases)
    {
        QMdiArea area;
        // Taken before polish, so that the grey case compares the area with its own untouched
        // background.
        const QBrush before = area.background();
        EkvStyle style(look);
        style.polish(&area);
        if (painted)
        {
            EXPECT_EQ(area.background(), QBrush(QColor(50, 57, 60))) << look;
        }
        else
        {
            EXPECT_EQ(area.background(), before) << look;
        }
    }
}

TEST(EkvApplication, InstallsStylePaletteAndSheet)
{
    EkvStyle slate(EkvStyleLook_Slate);
    // A separately built slate style gives the same text, which shows both that slate is installed
    // and that building the sheet is repeatable.
    EXPECT_EQ(qApp->styleSheet(), slate.getStyleSheet());
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    // The palette is the style's standard one, whatever the sheet paints over it.
    const QPalette palette = QApplication::palette();
    const QPalette standard = slate.standardPalette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                     QPalette::Button, QPalette::Highlight, QPalette::HighlightedText})
    {
        // Disabled colours are compared as well, because a palette keeps them separately from the
        // active ones.
        EXPECT_EQ(palette.color(QPalette::Active, role), standard.color(QPalette::Active, role)) << role;
        EXPECT_EQ(palette.color(QPalette::Disabled, role), standard.color(QPalette::Disabled, role)) << role;
    }
    // The application's style is ours, under the sheet.
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ComboBox_Popup), 1);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_EtchDisabledText), 0);
}

TEST(EkvApplication, UpdateStyleSheetInstallsTheFinishedSheetAgain)
{
    EkvApplication* application = qobject_cast<EkvApplication*>(qApp);
    // The cast gives null if the test program runs on another application class, and the calls
    // below need a real object.
    ASSERT_NE(application, nullptr);
    const QString installed = application->styleSheet();
    // The sheet is cleared first, so that its return can only come from updateStyleSheet. That
    // call also puts the sheet back for tests that run later in the same process.
    application->setStyleSheet(QString());
    ASSERT_TRUE(application->styleSheet().isEmpty());
    application->updateStyleSheet();
    EXPECT_EQ(application->styleSheet(), installed);
}
} // namespace
