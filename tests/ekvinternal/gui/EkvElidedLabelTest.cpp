#include "ekvinternal/gui/EkvElidedLabel.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace
{
const QChar cEllipsis(0x2026);
const QString cCause = QStringLiteral(": No space left on device");

// A failure text whose path is long, in a label as wide as the text would be with its path cut to the
// characters given (the label's markup as the window gives it).
struct Failure
{
    QString path;
    QString text;
};

Failure DeepFailure()
{
    QString path = QStringLiteral("/media/recordings");
    for (int i = 0; i < 12; ++i)
    {
        path += QStringLiteral("/folder%1").arg(i);
    }
    path += QStringLiteral("/BARCLIP/00000012.dng");
    return {path, QStringLiteral("DNG Write Failure %1%2").arg(path, cCause)};
}

TEST(EkvElidedLabel, AShortenablePartIsCutInTheMiddleSoThatWhatFollowsItStaysInView)
{
    const Failure failure = DeepFailure();
    EkvElidedLabel label(QStringLiteral("<font color=\"#B53931\">%1</font>").arg(failure.text));
    const QFontMetrics metrics(label.font());
    label.resize(metrics.horizontalAdvance(QStringLiteral("DNG Write Failure ") +
                                           QString(60, QLatin1Char('m')) + cCause),
                 20);

    // Without shortenable parts the end is cut: the cause is not in view.
    ASSERT_TRUE(label.isElided());
    EXPECT_TRUE(label.shownText().endsWith(cEllipsis)) << label.shownText().toStdString();
    EXPECT_FALSE(label.shownText().contains(QStringLiteral("No space")));

    label.setShortenable({failure.path});
    EXPECT_EQ(label.shortenable(), QStringList{failure.path});
    const QString shown = label.shownText();
    EXPECT_TRUE(label.isElided());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("DNG Write Failure /media"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/BARCLIP/00000012.dng") + cCause)) << shown.toStdString();
    EXPECT_EQ(shown.count(cEllipsis), 1) << shown.toStdString();
    // The path keeps as much as the width allows: a good part of it.
    EXPECT_GT(shown.size(), QStringLiteral("DNG Write Failure ").size() + 30 + cCause.size())
        << shown.toStdString();
    EXPECT_EQ(label.text(), QStringLiteral("<font color=\"#B53931\">%1</font>").arg(failure.text))
        << "the text itself is whole";
}

TEST(EkvElidedLabel, WhenTheShortestPartsStillDoNotFitTheEndIsCutToo)
{
    const Failure failure = DeepFailure();
    EkvElidedLabel label(failure.text);
    label.setShortenable({failure.path});
    const QFontMetrics metrics(label.font());

    // Room for the start of the text only: the path is no more than its ellipsis, and the line's end is
    // cut.
    label.resize(metrics.horizontalAdvance(QStringLiteral("DNG Write Failure /media/recordings")), 20);
    const QString shown = label.shownText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("DNG Write Failure ") + cEllipsis)) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(cEllipsis)) << shown.toStdString();

    // Room for the cause but not for any of the path: the cause stays in view.
    label.resize(metrics.horizontalAdvance(QStringLiteral("DNG Write Failure ") + cEllipsis + cCause) + 2,
                 20);
    EXPECT_EQ(label.shownText(), QStringLiteral("DNG Write Failure ") + cEllipsis + cCause);

    // A text that fits is left whole, whatever may be shortened.
    label.resize(metrics.horizontalAdvance(failure.text) + 10, 20);
    EXPECT_FALSE(label.isElided());
    EXPECT_EQ(label.shownText(), failure.text);
}

TEST(EkvElidedLabel, PartsAreCutWhereTheyNextOccurAndPartsNotInTheTextAreLeft)
{
    // Two failures of the same folder: each path is its own part, found after the one before.
    const QString first = QStringLiteral("/record/A/very/long/way/down/to/the/clip/A001/00000001.RMF");
    const QString second = QStringLiteral("/record/A/very/long/way/down/to/the/clip/A001/CLIPINFO.XML");
    const QString text =
        QStringLiteral("Frame File Write Failure %1; Can't Write %2: No space left on device")
            .arg(first, second);
    EkvElidedLabel label(text);
    label.setShortenable({QStringLiteral("/not/in/the/text/at/all/and/long/enough/to/count"), first, second});
    const QFontMetrics metrics(label.font());
    label.resize(metrics.horizontalAdvance(text) * 3 / 4, 20);

    const QString shown = label.shownText();
    EXPECT_EQ(shown.count(cEllipsis), 2) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("A001/00000001.RMF; Can't Write /"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("A001/CLIPINFO.XML: No space left on device")))
        << shown.toStdString();
}
} // namespace
