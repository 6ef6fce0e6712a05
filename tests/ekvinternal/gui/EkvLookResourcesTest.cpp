/*
 * Compares the style sheets and images built into the program with facts written down here, so a
 * change to a sheet or to an image folder has to be matched in these lists and counts. Three of
 * the tests walk kSheets and read each sheet afresh through its resource path. Regular expressions
 * pull selectors, colour names and image paths out of the sheet text, and names and used paths are
 * gathered in sets, so order and repetition do not matter. Colour names are then looked up through
 * EkvStyle, and images are proved to exist by loading them.
 */
#include "ekvinternal/gui/EkvStyle.h"

#include "EkvGuiTestTools.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <initializer_list>

// The compiled-in style sheets and images that the looks and the program's windows rely on.
namespace
{
// What one sheet must contain. The two lists only refer to arrays made from the braces in kSheets;
// those arrays live as long as kSheets because it is initialised directly. A list assigned to a
// member later would be left pointing at an array that is gone.
struct SheetFacts
{
    const char* path;
    const char* name;
    // Selects the expected line ends, and with them the space that the CRLF sheets carry after the
    // header's third line.
    bool crlf;
    // Counts brace blocks, not single selectors: "QMenu, QLabel { ... }" is one rule.
    int rules;
    // Compared as a set in both directions: a class that the sheet gains or loses fails the test,
    // while the order here is free.
    std::initializer_list<const char*> classes;
    // Written without the "#" that introduces them in the sheet; an empty list demands that the
    // sheet uses no object name at all.
    std::initializer_list<const char*> objectNames;
};

// The control classes and object names each sheet styles, "*" standing for all widgets.
const SheetFacts kSheets[] = {
    {":/ekvapp/styles/grey.css",
     "grey",
     true,
     73,
     {"*",           "QAbstractItemView",  "QCheckBox",  "QComboBox",   "QDialog",     "QDoubleSpinBox",
      "QHeaderView", "QLineEdit",          "QListView",  "QListWidget", "QMainWindow", "QMdiArea",
      "QMenu",       "QPushButton",        "QScrollBar", "QSlider",     "QSpinBox",    "QSplitter",
      "QTabBar",     "QTableCornerButton", "QTableView", "QTabWidget",  "QTextEdit",   "QToolTip",
      "QTreeView",   "QTreeWidget"},
     {}},
    {":/ekvapp/styles/dark.css",
     "dark",
     true,
     153,
     {"*",
      "EkvComboBox",
      "EkvPushButton",
      "QAbstractItemView",
      "QCheckBox",
      "QComboBox",
      "QDialog",
      "QHeaderView",
      "QLineEdit",
      "QListView",
      "QMainWindow",
      "QMdiArea",
      "QMenu",
      "QPushButton",
      "QScrollBar",
      "QSlider",
      "QSpinBox",
      "QSplitter",
      "QTabBar",
      "QTableCornerButton",
      "QTableView",
      "QTabWidget",
      "QTextEdit",
      "QToolTip",
      "QTreeView",
      "QTreeWidget",
      "QAbstractScrollArea",
      "QFrame",
      "QGroupBox",
      "QLabel",
      "QMenuBar",
      "QProgressBar",
      "QRadioButton"},
     {"bottomRoundedEdgedFrame",
      "bottomSquareEdgedFrame",
      "buttonThatLooksLikeLabel",
      "close",
      "combinedButtonInside",
      "combinedButtonStart",
      "combinedControl",
      "combinedControlButton",
      "combinedControlInside",
      "combinedControlStart",
      "combinedLabel",
      "combinedLabelInside",
      "info",
      "lineEditThatLooksLikeLabel",
      "mediaButton",
      "minimize",
      "searchField",
      "segmentedControlEnd",
      "segmentedControlStart",
      "segmentedControlWithin",
      "thumbnailView",
      "topRoundedEdgedFrame",
      "topSquareEdgedFrame",
      "transparentBackground",
      "transparentBackgroundWithBorders"}},
    {":/ekvapp/styles/slate.css",
     "slate",
     false,
     333,
     {"*",
      "EkvPushButton",
      "QAbstractItemView",
      "QCheckBox",
      "QComboBox",
      "QDialog",
      "QHeaderView",
      "QLineEdit",
      "QListView",
      "QMainWindow",
      "QMdiArea",
      "QMenu",
      "QPushButton",
      "QScrollBar",
      "QSlider",
      "QSpinBox",
      "QSplitter",
      "QTabBar",
      "QTableCornerButton",
      "QTableView",
      "QTabWidget",
      "QTextEdit",
      "QToolTip",
      "QTreeView",
      "QTreeWidget",
      "QAbstractScrollArea",
      "QFrame",
      "QGroupBox",
      "QLabel",
      "QMenuBar",
      "QProgressBar",
      "QRadioButton",
      "QDoubleSpinBox",
      "QWidget"},
     {"aboutButton",
      "activeLabel",
      "addButton",
      "backwardButton",
      "brightText",
      "cameraButton",
      "configureButton",
      "defaultText",
      "disclosureButton",
      "forwardButton",
      "iconStripFrame",
      "inpointButton",
      "lineEditThatActsLikeLabel",
      "lineEditThatActsLikeLabelBright",
      "logclipButton",
      "loopButton",
      "mediaButton",
      "minusButton",
      "outpointButton",
      "pauseButton",
      "playButton",
      "playPauseButton",
      "plusButton",
      "preferencePaneHeaderText",
      "realBrightText",
      "recordButton",
      "redText",
      "remoteCheckbox",
      "searchField",
      "searchFrame",
      "segmentedControlEnd",
      "segmentedControlStart",
      "segmentedControlWithin",
      "setInpointButton",
      "setOutpointButton",
      "stepBackwardButton",
      "stepForwardButton",
      "stopButton",
      "tapeRecordButton",
      "thumbnailView",
      "timecode",
      "timecodeHeader",
      "timecodeHeaderRemote",
      "timecodeVerticalDelimiter",
      "transport",
      "trashButton",
      "warningText",
      "yellowText"}},
};

// Drops order and repetition, so a hand-written list can be compared with the names collected from
// a sheet by plain set equality.
QSet<QString> ToSet(std::initializer_list<const char*> names)
{
    QSet<QString> set;
    for (const char* name : names)
    {
        set.insert(QLatin1String(name));
    }
    return set;
}

// Returns the text before each brace block, trimmed, in sheet order and with repeats kept, since
// the caller checks the number of rules. "QMenu, QLabel { color: red }" gives the single entry
// "QMenu, QLabel". The pattern knows flat blocks only: with nested braces it would match just the
// innermost block.
QStringList Selectors(const QString& sheet)
{
    QString body = sheet;
    // Comments go first, because their text would otherwise be captured as part of the next
    // selector, and braces inside them would count as rules. The lazy ".*?" stops at the first end
    // mark; a greedy match would delete the rules standing between the first and the last comment.
    // The dot must match line breaks too, as the header comment spans several lines.
    body.remove(
        QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    QStringList selectors;
    QRegularExpressionMatchIterator rules =
        QRegularExpression(QStringLiteral("([^{}]*)\\{[^{}]*\\}")).globalMatch(body);
    while (rules.hasNext())
    {
        selectors.append(rules.next().captured(1).trimmed());
    }
    return selectors;
}

TEST(EkvLookSheets, HeaderAndLineEnds)
{
    for (const SheetFacts& facts : kSheets)
    {
        const QByteArray raw = EkvGuiTest::ReadResource(QLatin1String(facts.path));
        // An unreadable sheet ends the whole test here, so the sheets after it in kSheets are not
        // checked in that run.
        ASSERT_FALSE(raw.isEmpty()) << facts.path;
        const QByteArray end = facts.crlf ? "\r\n" : "\n";
        const QByteArray header = "/*" + end + "NAME=" + QByteArray(facts.name) + end +
                                  "**DON'T CHANGE TEXT ABOVE THIS POINT**" + (facts.crlf ? " " : "") + end +
                                  "*/";
        EXPECT_TRUE(raw.startsWith(header)) << facts.path;
        // Sheets with plain line ends are searched to their last byte for a CR. For the CRLF
        // sheets only the header's line ends are compared.
        if (!facts.crlf)
        {
            EXPECT_FALSE(raw.contains('\r')) << facts.path;
        }
    }
}

// Breaks each selector into words and takes from each word at most one class, at its start, and
// any number of object names. "QFrame#info QLabel:hover" yields the classes QFrame and QLabel and
// the object name info.
TEST(EkvLookSheets, RuleCountsClassesAndObjectNames)
{
    for (const SheetFacts& facts : kSheets)
    {
        const QStringList selectors =
            Selectors(QString::fromUtf8(EkvGuiTest::ReadResource(QLatin1String(facts.path))));
        EXPECT_EQ(selectors.size(), facts.rules) << facts.path;
        QSet<QString> classes;
        QSet<QString> objectNames;
        for (const QString& selector : selectors)
        {
            QString plain = selector;
            // Attribute conditions are cut out before the split, because a quoted value may hold
            // spaces, commas or a "#" that would be taken for further words or names.
            plain.remove(QRegularExpression(QStringLiteral("\\[[^\\]]*\\]")));
            for (const QString& word :
                 plain.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts))
            {
                // The anchor keeps to the start of the word, and the name ends at the first
                // character that is not a letter, digit or underscore: "QMenu::item" gives QMenu
                // and ".QFrame" gives QFrame. A word such as "#close" or ">" has no class and is
                // passed over.
                const QRegularExpressionMatch type =
                    QRegularExpression(QStringLiteral("^\\.?(\\*|[A-Za-z]\\w*)")).match(word);
                if (type.hasMatch())
                {
                    classes.insert(type.captured(1));
                }
                // Searched through the whole word, so a name is found both alone, as in "#close",
                // and behind a class or before a state, as in "QLabel#info:hover".
                QRegularExpressionMatchIterator ids =
                    QRegularExpression(QStringLiteral("#(\\w+)")).globalMatch(word);
                while (ids.hasNext())
                {
                    objectNames.insert(ids.next().captured(1));
                }
            }
        }
        EXPECT_EQ(classes, ToSet(facts.classes)) << facts.path;
        EXPECT_EQ(objectNames, ToSet(facts.objectNames)) << facts.path;
    }
}

// Collects each distinct name once, as the full run of letters, digits and underscores after the
// prefix. The prefix goes into the pattern unescaped, which lets callers pass alternatives such as
// "ekv(dark|slate)_"; a prefix with other special characters would have to be escaped by the
// caller. Comments are not removed, so a name mentioned in one counts as used.
QSet<QString> NamesWithPrefix(const QString& sheet, const QString& prefix)
{
    QSet<QString> names;
    QRegularExpressionMatchIterator found =
        QRegularExpression(prefix + QStringLiteral("\\w+")).globalMatch(sheet);
    while (found.hasNext())
    {
        names.insert(found.next().captured(0));
    }
    return names;
}

// Works on the sheets as stored, before EkvStyle puts colours in place of the names.
TEST(EkvLookSheets, ColourNamesEachSheetUses)
{
    const QString grey =
        QString::fromUtf8(EkvGuiTest::ReadResource(QStringLiteral(":/ekvapp/styles/grey.css")));
    const QString dark =
        QString::fromUtf8(EkvGuiTest::ReadResource(QStringLiteral(":/ekvapp/styles/dark.css")));
    const QString slate =
        QString::fromUtf8(EkvGuiTest::ReadResource(QStringLiteral(":/ekvapp/styles/slate.css")));
    EXPECT_TRUE(NamesWithPrefix(grey, QStringLiteral("ekv(dark|slate)_")).isEmpty());
    // The dark look cannot resolve ekvslate_ names, so one in this sheet would never become a
    // colour. The slate look resolves both kinds, which is why its sheet may mix them.
    EXPECT_TRUE(NamesWithPrefix(dark, QStringLiteral("ekvslate_")).isEmpty());
    EXPECT_FALSE(NamesWithPrefix(dark, QStringLiteral("ekvdark_")).isEmpty());
    // These are numbers of different names, not of uses: a second use of a name leaves them as
    // they are, while the first use of a new name raises them.
    EXPECT_EQ(NamesWithPrefix(slate, QStringLiteral("ekvslate_")).size(), 15);
    EXPECT_EQ(NamesWithPrefix(slate, QStringLiteral("ekvdark_")).size(), 19);
    // Every name used is a colour of the look's table.
    for (const QString& name : NamesWithPrefix(dark, QStringLiteral("ekvdark_")))
    {
        // An unknown name gives an invalid colour, so a misspelt name in the sheet shows up here
        // by name.
        EXPECT_TRUE(EkvStyle::colorWithName(QStringLiteral("dark"), name).isValid()) << qPrintable(name);
    }
    for (const QString& name : NamesWithPrefix(slate, QStringLiteral("ekv(dark|slate)_")))
    {
        EXPECT_TRUE(EkvStyle::colorWithName(QStringLiteral("slate"), name).isValid()) << qPrintable(name);
    }
}

// Returns the text between the brackets exactly as written: "url(:/ekvapp/media/left-8.png)" gives
// ":/ekvapp/media/left-8.png", which QImage can open directly. Quotes or spaces inside the
// brackets would stay in the path and make the load fail.
QSet<QString> ImagesUsedBy(const QString& sheet)
{
    QSet<QString> used;
    QRegularExpressionMatchIterator urls =
        QRegularExpression(QStringLiteral("url\\(([^)]*)\\)")).globalMatch(sheet);
    while (urls.hasNext())
    {
        used.insert(urls.next().captured(1));
    }
    return used;
}

// Lists the full paths of the files directly in the folder. Without the Subdirectories flag the
// iterator does not descend, so the count for ":/ekvapp/media" leaves out the files of its slate
// folder. The order is the iterator's own and must not be relied on.
QStringList ImagesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext())
    {
        files.append(it.next());
    }
    return files;
}

TEST(EkvLookSheets, EveryImageASheetNamesIsThere)
{
    for (const SheetFacts& facts : kSheets)
    {
        const QSet<QString> used =
            ImagesUsedBy(QString::fromUtf8(EkvGuiTest::ReadResource(QLatin1String(facts.path))));
        // Without this check a sheet in which no image was found would pass, as the loop below
        // would have nothing to test.
        EXPECT_FALSE(used.isEmpty()) << facts.path;
        for (const QString& path : used)
        {
            // A null image means that the path is missing or that its data cannot be decoded.
            EXPECT_FALSE(QImage(path).isNull()) << facts.path << ": " << qPrintable(path);
        }
    }
}

TEST(EkvLookImages, CountsAndTheImagesTheCodeLoads)
{
    // Adding or removing any file changes these counts; a file in the slate folder affects only
    // the second.
    EXPECT_EQ(ImagesUnder(QStringLiteral(":/ekvapp/media")).size(), 40);
    EXPECT_EQ(ImagesUnder(QStringLiteral(":/ekvapp/media/slate")).size(), 211);
    // A missing image has the size 0 by 0, so these comparisons prove that the image is there as
    // well as its size.
    const std::pair<const char*, QSize> sizes[] = {
        {":/ekvapp/media/slate/capture.png", QSize(13, 9)},
        {":/ekvapp/media/slate/capture-pressed.png", QSize(13, 9)},
        {":/ekvapp/media/slate/checkmark.png", QSize(12, 12)},
        {":/ekvapp/media/checkbox-17x17.png", QSize(17, 17)},
        {":/ekvapp/media/checkbox-checked-17x17.png", QSize(17, 17)},
        {":/ekvapp/media/checkbox-pressed-17x17.png", QSize(17, 17)},
        {":/ekvapp/media/checkbox-disabled-17x17.png", QSize(17, 17)},
        {":/ekvapp/media/handle-horiz-16.png", QSize(16, 16)},
        {":/ekvapp/media/left-8.png", QSize(8, 8)},
        {":/ekvapp/media/right-16.png", QSize(16, 16)},
        {":/ekvapp/media/up-32.png", QSize(32, 32)},
        {":/ekvapp/media/down-8.png", QSize(8, 8)},
        {":/ekvapp/media/spin-up-8x8.png", QSize(8, 8)},
        {":/ekvapp/media/spin-down-8x8.png", QSize(8, 8)},
    };
    for (const auto& [path, size] : sizes)
    {
        const QImage image{QString::fromLatin1(path)};
        EXPECT_EQ(image.size(), size) << path;
    }
    EXPECT_FALSE(QImage(QStringLiteral(":/ekvapp/media/ekvlogo.png")).isNull());
    EXPECT_FALSE(QImage(QStringLiteral(":/ekvapp/media/ekvlogo_for_on_black.png")).isNull());
}

// The slate images come in families: the family's name for the normal state, with a state word after a
// hyphen for the others. The code loads the capture light and the check mark; the sheet loads the rest.
TEST(EkvLookImages, SlateFamiliesAreAllUsed)
{
    // Each entry needs its own normal image, and each slate image must fit an entry. "audio-video"
    // would already pass as a state of "audio"; listing it makes audio-video.png itself required.
    const char* const families[] = {"arrow-down",
                                    "arrow-left",
                                    "arrow-right",
                                    "arrow-up",
                                    "audio",
                                    "audio-video",
                                    "background",
                                    "backward",
                                    "button",
                                    "camera",
                                    "capture",
                                    "checkbox",
                                    "checkmark",
                                    "combobox",
                                    "combobox-icon",
                                    "edl",
                                    "forward",
                                    "frame",
                                    "gear",
                                    "icon-strip-frame",
                                    "info",
                                    "inpoint",
                                    "lineedit",
                                    "lineedit-rounded",
                                    "loop",
                                    "mark-in",
                                    "mark-out",
                                    "minusbutton",
                                    "outpoint",
                                    "output",
                                    "pause",
                                    "pencil",
                                    "play",
                                    "playback",
                                    "plus",
                                    "plusbutton",
                                    "radio",
                                    "record",
                                    "record2",
                                    "remote",
                                    "search",
                                    "search-frame",
                                    "segment-end",
                                    "segment-inner",
                                    "segment-start",
                                    "slider-groove",
                                    "slider-handle",
                                    "splitter-horizontal-handle",
                                    "splitter-vertical-handle",
                                    "step-backward",
                                    "step-forward",
                                    "still-image",
                                    "stop",
                                    "tape",
                                    "timecode-background",
                                    "timecode-vertical-delimiter",
                                    "timeline-active-area",
                                    "timeline-handle",
                                    "timeline-inpoint",
                                    "timeline-outpoint",
                                    "transport-background",
                                    "trash",
                                    "unknown",
                                    "video",
                                    "warning"};
    // The closing slash matters: the string serves as the folder to list, as the start of each
    // full path built below, and as the length to cut off again.
    const QString prefix = QStringLiteral(":/ekvapp/media/slate/");
    const QStringList images = ImagesUnder(prefix);
    for (const char* family : families)
    {
        EXPECT_TRUE(images.contains(prefix + QLatin1String(family) + QStringLiteral(".png"))) << family;
    }
    QSet<QString> used = ImagesUsedBy(
        QString::fromUtf8(EkvGuiTest::ReadResource(QStringLiteral(":/ekvapp/styles/slate.css"))));
    for (const char* byCode : {"capture.png", "capture-pressed.png", "checkmark.png"})
    {
        // Checked before the name is added to the set. If the sheet began to use one of these
        // images, the split between images loaded by code and by sheet would no longer hold, and
        // this line would say so.
        EXPECT_FALSE(used.contains(prefix + QLatin1String(byCode))) << byCode;
        used.insert(prefix + QLatin1String(byCode));
    }
    for (const QString& image : images)
    {
        // An image that neither the sheet nor the code list names fails here, so leftovers cannot
        // gather in the folder.
        EXPECT_TRUE(used.contains(image)) << qPrintable(image);
        // Cuts off the folder and the four characters of ".png", so that
        // ":/ekvapp/media/slate/capture-pressed.png" becomes "capture-pressed".
        const QString base = image.mid(prefix.size()).chopped(4);
        bool inFamily = false;
        for (const char* family : families)
        {
            // The hyphen keeps apart families that begin alike: "capture-pressed" belongs to
            // "capture", but "record2" does not belong to "record" and needs its own entry.
            inFamily = inFamily || base == QLatin1String(family) ||
                       base.startsWith(QLatin1String(family) + QLatin1Char('-'));
        }
        EXPECT_TRUE(inFamily) << qPrintable(image);
    }
}

TEST(EkvLookImages, ProgramIconAndSplash)
{
    EXPECT_EQ(QImage(QStringLiteral(":/resources/media/app.png")).size(), QSize(2028, 1940));
    const QImage splash(QStringLiteral(":/resources/media/splash.png"));
    // The test stops here on a wrong size, because the pixels read below must lie inside the
    // picture.
    ASSERT_EQ(splash.size(), QSize(648, 364));
    // A picture on a dark background.
    EXPECT_LT(splash.pixelColor(2, 2).lightness(), 40);
    // Opacity is sampled near the corner and in the middle, where 324 is half of 648 and 182 is
    // half of 364.
    EXPECT_EQ(splash.pixelColor(2, 2).alpha(), 255);
    EXPECT_EQ(splash.pixelColor(324, 182).alpha(), 255);
}
} // namespace
