/*
 * Compares the colours EkvStyle hands out (singly, by name, in finished style sheets and on an MDI
 * area) with table values passed through Expected(). main() fills gExpectation and the preference
 * store from the command line before building the application, and the tests share that one
 * expectation for the whole process. Sheets are checked as text: RuleBody() cuts out one rule and
 * SheetText() spells the colour to look for in it.
 */
#include "ekvinternal/gui/EkvApplication.h"
#include "ekvinternal/gui/EkvStyle.h"
#include "ekvinternal/gui/EkvStyleColorTable.h"
#include "platform/display/DisplayPreferences.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QRegularExpression>

#include <cstdio>
#include <cstring>
#include <span>
#include <string>

// One run of this binary stands for one display: its arguments store the display's target gamma in the
// preference store before the application starts, and say whether the looks' colours must come out
// lighter than their table values or as they are.
namespace
{
enum class Expectation
{
    // The value when no --expect argument was given; SetUp() then fails the test rather than
    // compare against a default.
    Unknown,
    Unchanged,
    Lighter
};

Expectation gExpectation = Expectation::Unknown;
const char* const kColorSyncDomain = "com.apple.ColorSyncCalibrator";

QColor Expected(const QColor& tableValue)
{
    // lighter(115) raises the HSV value by 15 percent, so the 60 of (50,57,60) becomes 69. Black
    // has value 0 and white is already at the top, so these two come out the same under either
    // expectation.
    return gExpectation == Expectation::Lighter ? tableValue.lighter(115) : tableValue;
}

QString SheetText(const QColor& color)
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

// The declarations of the first rule whose selector is exactly the one given.
QString RuleBody(const QString& sheet, const QString& selector)
{
    // The selector must follow the start of the sheet or a closing brace with only white space
    // between, so QMainWindow is not found at the end of a longer selector. A sheet comment
    // directly before the rule would also prevent the match.
    const QRegularExpression rule(QStringLiteral("(?:^|\\})\\s*") + QRegularExpression::escape(selector) +
                                  QStringLiteral("\\s*\\{([^}]*)\\}"));
    const QRegularExpressionMatch match = rule.match(sheet);
    return match.hasMatch() ? match.captured(1) : QString();
}

class EkvStyleGamma : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body.
        ASSERT_NE(gExpectation, Expectation::Unknown) << "run with --expect=lighter|unchanged";
    }
};

TEST_F(EkvStyleGamma, CorrectsEveryColourTheSameWay)
{
    // Two samples differ only in alpha and one is fully transparent. QColor equality includes
    // alpha, so a correction that touched it would fail here.
    const QColor samples[] = {QColor(0, 0, 0),         QColor(255, 255, 255), QColor(27, 32, 36),
                              QColor(27, 32, 36, 100), QColor(221, 186, 7),   QColor(50, 57, 60),
                              QColor(136, 136, 136, 0)};
    for (const QColor& sample : samples)
    {
        EXPECT_EQ(EkvStyle::correctGamma(sample), Expected(sample))
            << qPrintable(sample.name(QColor::HexArgb));
    }
}

TEST_F(EkvStyleGamma, ReadsTheDisplayOnlyOnce)
{
    (void)EkvStyle::correctGamma(QColor(10, 20, 30));
    // A calibration changed while the program runs is not seen.
    char key[32];
    // The key is eight hex digits and the suffix, 20 characters and the terminator, so 32 bytes
    // are enough; display 0x1A gives 0000001A-targetGamma.
    std::snprintf(key, sizeof(key), "%08X-targetGamma",
                  static_cast<unsigned>(DisplayPreferences::MainDisplayID()));
    const float other = gExpectation == Expectation::Lighter ? 2.4f : 1.0f;
    // Nothing puts the former value back, so tests that run after this one also rely on the
    // correction settled earlier.
    DisplayPreferences::SetFloatValue(key, kColorSyncDomain, other);
    EXPECT_EQ(EkvStyle::correctGamma(QColor(80, 90, 100)), Expected(QColor(80, 90, 100)));
}

TEST_F(EkvStyleGamma, NamedColoursAreCorrected)
{
    // Walking the tables themselves means a new entry is tested without a change here.
    for (const EkvStyleColor& entry : EkvStyleLookSlateColorTable)
    {
        EXPECT_EQ(EkvStyle::colorWithName(QStringLiteral("slate"), QLatin1String(entry.name)),
                  Expected(entry.color))
            << entry.name;
    }
    for (const EkvStyleColor& entry : EkvStyleLookDarkColorTable)
    {
        EXPECT_EQ(EkvStyle::colorWithName(QStringLiteral("dark"), QLatin1String(entry.name)),
                  Expected(entry.color))
            << entry.name;
    }
}

struct SheetCase
{
    EkvStyleLook look;
    const char* selector;
    const char* property;
    // The uncorrected colour; the test applies Expected() to it, so one list serves both kinds of
    // run.
    QColor tableValue;
};

TEST_F(EkvStyleGamma, FinishedSheetsCarryCorrectedColours)
{
    const SheetCase cases[] = {
        {EkvStyleLook_Slate, "QLabel#brightText", "color", QColor(153, 153, 153)},
        {EkvStyleLook_Slate, "QLabel#realBrightText", "color", QColor(206, 206, 206)},
        {EkvStyleLook_Slate, "QLabel#yellowText", "color", QColor(221, 186, 7)},
        {EkvStyleLook_Slate, "QLabel#redText", "color", QColor(152, 29, 29)},
        {EkvStyleLook_Slate, "QScrollBar:horizontal", "background-color", QColor(30, 35, 40)},
        {EkvStyleLook_Dark, "QMainWindow", "background-color", QColor(50, 57, 60)},
        {EkvStyleLook_Dark, "QFrame#transparentBackground", "background-color", QColor(27, 32, 36, 0)},
        {EkvStyleLook_Dark, "QTabBar::tab:disabled", "color", QColor(86, 89, 92)},
    };
    for (const SheetCase& c : cases)
    {
        EkvStyle style(c.look);
        const QString body = RuleBody(style.getStyleSheet(), QLatin1String(c.selector));
        // A missing rule ends the whole test, while a wrong colour is only recorded and the
        // remaining cases still run.
        ASSERT_FALSE(body.isEmpty()) << c.selector;
        EXPECT_TRUE(body.contains(QLatin1String(c.property) + QStringLiteral(": ") +
                                  SheetText(Expected(c.tableValue))))
            << c.selector << ": " << qPrintable(body);
    }
}

TEST_F(EkvStyleGamma, DarkenedEntriesAreCorrectedAfterDarkening)
{
    EkvStyle style(EkvStyleLook_Dark);
    const QString body =
        RuleBody(style.getStyleSheet(), QStringLiteral("QPushButton:disabled,\nEkvPushButton:disabled"));
    ASSERT_FALSE(body.isEmpty());
    // The order counts: darker(170) divides the HSV value by 1.7, taking 111 to about 65, and a
    // lighter run then raises that to about 75.
    EXPECT_TRUE(body.contains(SheetText(Expected(QColor(94, 107, 111).darker(170))))) << qPrintable(body);
    EXPECT_TRUE(body.contains(SheetText(Expected(QColor(50, 65, 71).darker(110))))) << qPrintable(body);
}

TEST_F(EkvStyleGamma, MdiAreaBackgroundIsCorrected)
{
    for (EkvStyleLook look : {EkvStyleLook_Dark, EkvStyleLook_Slate})
    {
        EkvStyle style(look);
        QMdiArea area;
        // Calling polish() directly tests the style without showing the area. The area is declared
        // after the style, so it is destroyed first.
        style.polish(&area);
        EXPECT_EQ(area.background().color(), Expected(QColor(50, 57, 60)));
    }
}

TEST_F(EkvStyleGamma, InstalledSheetIsTheFinishedOne)
{
    EkvStyle style(EkvStyleLook_Slate);
    EXPECT_EQ(qApp->styleSheet(), style.getStyleSheet());
}
} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is built, so this must come first;
    // a value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    testing::InitGoogleTest(&argc, argv);

    const char* targetGamma = nullptr;
    bool lowercaseKey = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument.rfind("--target-gamma=", 0) == 0)
        {
            targetGamma = argv[i] + std::strlen("--target-gamma=");
        }
        else if (argument == "--lowercase-key")
        {
            lowercaseKey = true;
        }
        else if (argument == "--expect=lighter")
        {
            gExpectation = Expectation::Lighter;
        }
        else if (argument == "--expect=unchanged")
        {
            gExpectation = Expectation::Unchanged;
        }
    }
    if (targetGamma != nullptr)
    {
        char key[32];
        // The two spellings differ only if the display's number has a hex digit from A to F;
        // otherwise both write the same key.
        std::snprintf(key, sizeof(key), lowercaseKey ? "%08x-targetGamma" : "%08X-targetGamma",
                      static_cast<unsigned>(DisplayPreferences::MainDisplayID()));
        DisplayPreferences::SetFloatValue(key, kColorSyncDomain, std::stof(targetGamma));
    }

    EkvApplication application(argc, argv, EkvStyleLook_Slate);
    return RUN_ALL_TESTS();
}
