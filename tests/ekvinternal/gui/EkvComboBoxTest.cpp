/*
 * Covers a combo box on three levels. The model tests show that item flags are records kept by row
 * number. The ComboBox fixture drives searching, enabling, checking and wheel input through the
 * widget, whose enabling calls end up in those records. The ComboDelegate fixture paints single
 * rows into an image and judges them by the colour of their pixels. What the delegate draws
 * follows from the model's flags, check state, text and the separator mark 4242, the same value
 * that the box stores as user data.
 */
#include "ekvinternal/gui/EkvComboBox.h"
#include "ekvinternal/gui/EkvComboBoxItemDelegate.h"
#include "ekvinternal/gui/EkvComboBoxModel.h"

#include "EkvGuiTestTools.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItem>
#include <QStyleOptionViewItem>
#include <QWheelEvent>

namespace
{
// What the model answers for a row that has no record of its own.
const Qt::ItemFlags kDefault = Qt::ItemIsSelectable | Qt::ItemIsEnabled;

TEST(EkvComboBoxModel, FlagsBelongToRowPositions)
{
    EkvComboBoxModel model(2, 1);
    EXPECT_EQ(model.flags(0), kDefault);
    EXPECT_EQ(model.flags(1), kDefault);
    model.setFlags(1, Qt::ItemIsEnabled);
    // The model has only two rows; a record may be set for a row that does not exist yet. Rows 2
    // to 4 in between must not pick anything up from it.
    model.setFlags(5, Qt::NoItemFlags);
    for (int row = 2; row <= 4; ++row)
    {
        EXPECT_EQ(model.flags(row), kDefault) << row;
    }
    EXPECT_EQ(model.flags(1), Qt::ItemFlags(Qt::ItemIsEnabled));
    EXPECT_EQ(model.flags(5), Qt::ItemFlags(Qt::NoItemFlags));
    EXPECT_EQ(model.flags(6), kDefault);
    EXPECT_EQ(model.flags(-1), kDefault);
    EXPECT_EQ(model.flags(model.index(1, 0)), Qt::ItemFlags(Qt::ItemIsEnabled));
    // An invalid index has row -1 and gets the defaults like any negative row.
    EXPECT_EQ(model.flags(QModelIndex()), kDefault);

    // A negative row is not recorded, so asking for it again still gives the defaults.
    model.setFlags(-3, Qt::NoItemFlags);
    EXPECT_EQ(model.flags(-3), kDefault);

    // Inserting a row in front does not move the records along.
    model.insertRow(0);
    // The item that was in row 1 is now in row 2, but the flags stay with position 1.
    EXPECT_EQ(model.flags(1), Qt::ItemFlags(Qt::ItemIsEnabled));
    EXPECT_EQ(model.flags(2), kDefault);
}

TEST(EkvComboBoxModel, EmptyModelAnswersDefaults)
{
    EkvComboBoxModel model;
    EXPECT_EQ(model.flags(0), kDefault);
    model.setFlags(0, Qt::NoItemFlags);
    EXPECT_EQ(model.flags(0), Qt::ItemFlags(Qt::NoItemFlags));
}

// Four entries, two of which (rows 1 and 3) share the user data "canon"; the tests for first match
// and all matches depend on that.
class ComboBox : public testing::Test
{
protected:
    void SetUp() override
    {
        mBox.addItem(QStringLiteral("None"), QStringLiteral("none"));
        mBox.addItem(QStringLiteral("Canon C500"), QStringLiteral("canon"));
        mBox.addItem(QStringLiteral("EKV DAVU"), QStringLiteral("davu"));
        mBox.addItem(QStringLiteral("Other"), QStringLiteral("canon"));
    }

    int CheckedCount() const
    {
        int checked = 0;
        for (int i = 0; i < mBox.count(); ++i)
        {
            checked += mBox.itemChecked(i) ? 1 : 0;
        }
        return checked;
    }

    EkvComboBox mBox;
};

TEST_F(ComboBox, SetUpAsTheLooksWantIt)
{
    EXPECT_EQ(mBox.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(mBox.maxVisibleItems(), 100);
    EXPECT_NE(qobject_cast<EkvComboBoxModel*>(mBox.model()), nullptr);
    EXPECT_NE(qobject_cast<EkvComboBoxItemDelegate*>(mBox.itemDelegate()), nullptr);
    // Comparing the class name demands a plain QListView, where qobject_cast would let a subclass
    // through.
    EXPECT_STREQ(mBox.view()->metaObject()->className(), "QListView");
    EXPECT_FALSE(mBox.isCloaked());
    EXPECT_FALSE(mBox.property("cloaked").toBool());
    // Set by name through the meta-object system. An undeclared property would only become a
    // dynamic one and leave isCloaked() false.
    mBox.setProperty("cloaked", true);
    EXPECT_TRUE(mBox.isCloaked());
}

TEST_F(ComboBox, CurrentEntryCarriesTheCheckMark)
{
    // Qt makes the first entry added to an empty box the current one, so the mark is there before
    // any call to setCurrentIndex.
    EXPECT_EQ(mBox.currentIndex(), 0);
    EXPECT_TRUE(mBox.itemChecked(0));
    EXPECT_EQ(CheckedCount(), 1);
    for (int index : {2, 1, 3, 0})
    {
        mBox.setCurrentIndex(index);
        EXPECT_TRUE(mBox.itemChecked(index)) << index;
        EXPECT_EQ(CheckedCount(), 1) << index;
    }
    // Index -1 means no current entry, and the mark goes away without moving to another row.
    mBox.setCurrentIndex(-1);
    EXPECT_EQ(CheckedCount(), 0);
}

TEST_F(ComboBox, SeparatorsAreEmptyEntriesWithTheirMark)
{
    mBox.addSeparator();
    ASSERT_EQ(mBox.count(), 5);
    EXPECT_TRUE(mBox.itemText(4).isEmpty());
    EXPECT_TRUE(mBox.itemIcon(4).isNull());
    // itemData reads Qt::UserRole unless told otherwise, the role in which the delegate tests
    // place the same mark.
    EXPECT_EQ(mBox.itemData(4), QVariant(4242));
    mBox.insertSeparator(1);
    EXPECT_EQ(mBox.itemData(1), QVariant(4242));
    // The inserted separator is a real row and pushes the later entries down by one, from 1 to 2
    // for this one.
    EXPECT_EQ(mBox.itemText(2), QStringLiteral("Canon C500"));
}

TEST_F(ComboBox, FindsEntriesByUserData)
{
    EXPECT_EQ(mBox.indexOfItemMatchingData(QStringLiteral("canon")), 1);
    EXPECT_EQ(mBox.indexesOfItemsMatchingData(QStringLiteral("canon")), QList<int>({1, 3}));
    // The search compares the whole value with its case: neither "Canon" nor the beginning "can"
    // finds "canon".
    EXPECT_EQ(mBox.indexOfItemMatchingData(QStringLiteral("Canon")), -1);
    EXPECT_EQ(mBox.indexOfItemMatchingData(QStringLiteral("can")), -1);
    EXPECT_TRUE(mBox.indexesOfItemsMatchingData(QStringLiteral("none at all")).isEmpty());
    mBox.setMatchingItemCurrentIndex(QStringLiteral("davu"));
    EXPECT_EQ(mBox.currentIndex(), 2);
    mBox.setMatchingItemCurrentIndex(QStringLiteral("missing"));
    // With no match the current entry is cleared, not kept.
    EXPECT_EQ(mBox.currentIndex(), -1);
}

TEST_F(ComboBox, EnablingSingleEntries)
{
    EXPECT_TRUE(mBox.itemEnabled(1));
    mBox.setItemEnabled(1, false);
    EXPECT_FALSE(mBox.itemEnabled(1));
    // Disabling takes all flags from the row, the selectable one included.
    EXPECT_EQ(static_cast<EkvComboBoxModel*>(mBox.model())->flags(1), Qt::ItemFlags(Qt::NoItemFlags));
    mBox.setItemEnabled(1, true);
    EXPECT_EQ(static_cast<EkvComboBoxModel*>(mBox.model())->flags(1), kDefault);

    EXPECT_FALSE(mBox.itemEnabled(-1));
    EXPECT_FALSE(mBox.itemEnabled(4));
    mBox.setItemEnabled(4, false); // ignored
    mBox.addItem(QStringLiteral("Late"));
    // A record stored for row 4 by the ignored call would have waited there and disabled this new
    // entry, because the model keeps flags by position.
    EXPECT_TRUE(mBox.itemEnabled(4));

    // The last argument picks between the first match only (false) and all matches (true), so row
    // 3 is still enabled after this call.
    mBox.setMatchingItemEnabled(QStringLiteral("canon"), false, false);
    EXPECT_FALSE(mBox.itemEnabled(1));
    EXPECT_TRUE(mBox.itemEnabled(3));
    mBox.setMatchingItemEnabled(QStringLiteral("canon"), false, true);
    EXPECT_FALSE(mBox.itemEnabled(3));
    mBox.setAllItemsEnabled(false);
    for (int i = 0; i < mBox.count(); ++i)
    {
        EXPECT_FALSE(mBox.itemEnabled(i)) << i;
    }
    mBox.setAllItemsEnabled(true);
    for (int i = 0; i < mBox.count(); ++i)
    {
        EXPECT_TRUE(mBox.itemEnabled(i)) << i;
    }
}

TEST_F(ComboBox, CheckingSingleEntries)
{
    mBox.setItemChecked(2, true);
    EXPECT_TRUE(mBox.itemChecked(2));
    EXPECT_EQ(mBox.itemData(2, Qt::CheckStateRole).toInt(), Qt::Checked);
    mBox.setItemChecked(2, false);
    EXPECT_FALSE(mBox.itemChecked(2));
    const QStandardItem* item = static_cast<EkvComboBoxModel*>(mBox.model())->item(2);
    // Unchecking also takes away the item's checkable flag, not just its check state.
    EXPECT_FALSE(item->isCheckable());
    EXPECT_FALSE(mBox.itemChecked(17));
    mBox.setItemChecked(17, true); // ignored

    // Clears the mark of the current row 0 as well, so that the checks below start from none.
    mBox.setAllItemsChecked(false);
    mBox.setMatchingItemChecked(QStringLiteral("canon"), true, false);
    EXPECT_TRUE(mBox.itemChecked(1));
    EXPECT_FALSE(mBox.itemChecked(3));
    mBox.setMatchingItemChecked(QStringLiteral("canon"), true, true);
    EXPECT_TRUE(mBox.itemChecked(3));
    mBox.setAllItemsChecked(true);
    // Marks set directly do not exclude each other, unlike the single mark that follows
    // setCurrentIndex.
    EXPECT_EQ(CheckedCount(), 4);
}

TEST_F(ComboBox, WheelCountsOnlyOverTheControl)
{
    mBox.resize(150, 24);
    mBox.setCurrentIndex(1);
    // Sends one notch downwards and tells whether the box accepted it. The flag is cleared first
    // so that the answer is the box's own.
    const auto wheel = [this](QPointF at)
    {
        QWheelEvent event(at, mBox.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        event.setAccepted(false);
        QApplication::sendEvent(&mBox, &event);
        return event.isAccepted();
    };
    // The point lies outside the 150 x 24 box: the event is swallowed, yet the entry stays the
    // same.
    EXPECT_TRUE(wheel(QPointF(500, 500)));
    EXPECT_EQ(mBox.currentIndex(), 1);
    wheel(QPointF(20, 10));
    EXPECT_EQ(mBox.currentIndex(), 2);
}

// The popup entries as the delegate draws them into a 200 x 20 row.
class ComboDelegate : public testing::Test
{
protected:
    void SetUp() override
    {
        // appendRow hands the items over to the model, which deletes them.
        mModel.appendRow(new QStandardItem(QStringLiteral("--- Cameras ---")));
        mModel.appendRow(new QStandardItem(QStringLiteral("Plain entry")));
        QStandardItem* separator = new QStandardItem();
        separator->setData(4242, Qt::UserRole);
        mModel.appendRow(separator);
        // Each role has its own colour, so a pixel tells which one was used: red for disabled
        // text, blue for normal text, green for the highlight and yellow for text on it. Active
        // and Inactive are set alike, so window activity makes no difference.
        mPalette.setColor(QPalette::Disabled, QPalette::Text, QColor(255, 0, 0));
        mPalette.setColor(QPalette::Active, QPalette::Text, QColor(0, 0, 255));
        mPalette.setColor(QPalette::Inactive, QPalette::Text, QColor(0, 0, 255));
        mPalette.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 160, 0));
        mPalette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0, 160, 0));
        mPalette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(255, 255, 0));
        mPalette.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(255, 255, 0));
    }

    // Paints one row on white, so every other colour was drawn by the delegate. Disabled rows are
    // set up through the model's flags, while the state passed here stays enabled.
    QImage Paint(int row, QStyle::State state = QStyle::State_Enabled)
    {
        QImage image(200, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 20);
        option.palette = mPalette;
        option.state = state;
        mDelegate.paint(&painter, option, mModel.index(row, 0));
        return image;
    }

    EkvComboBoxModel mModel;
    EkvComboBoxItemDelegate mDelegate;
    QPalette mPalette;
};

// Red text smoothed onto white keeps green and blue equal and no greater than red, such as (255,
// 127, 127) at half cover. Bluish works the same way for blue.
bool Reddish(QColor c)
{
    return c != QColor(Qt::white) && c.green() == c.blue() && c.red() >= c.green();
}

bool Bluish(QColor c)
{
    return c != QColor(Qt::white) && c.red() == c.green() && c.blue() >= c.red();
}

TEST_F(ComboDelegate, SeparatorIsALineAcrossTheMiddle)
{
    const QImage row = Paint(2);
    for (int x = 0; x < 200; ++x)
    {
        EXPECT_EQ(row.pixelColor(x, 9), QColor(55, 60, 64)) << x;
    }
    // Row 9 is the middle of rows 0 to 19, (0 + 19) / 2 rounded down. Exactly 200 coloured pixels
    // mean that the line is one pixel high and nothing else is drawn.
    EXPECT_EQ(EkvGuiTest::CountPixels(row, row.rect(), [](QColor c) { return c != QColor(Qt::white); }), 200);
}

TEST_F(ComboDelegate, DisabledHeaderIsCentredInTheDisabledColour)
{
    mModel.setFlags(0, Qt::NoItemFlags);
    const QImage row = Paint(0);
    const QRect text = EkvGuiTest::BoundingBox(row, [](QColor c) { return c != QColor(Qt::white); });
    ASSERT_FALSE(text.isEmpty());
    // 199 is the last column, so this compares the free space left and right of the text.
    EXPECT_NEAR(text.left(), 199 - text.right(), 3); // centred
    EXPECT_EQ(EkvGuiTest::CountPixels(row, row.rect(),
                                      [](QColor c) { return c != QColor(Qt::white) && !Reddish(c); }),
              0);
}

TEST_F(ComboDelegate, EnabledHeaderIsAnOrdinaryEntry)
{
    const QImage row = Paint(0);
    const QRect text = EkvGuiTest::BoundingBox(row, [](QColor c) { return c != QColor(Qt::white); });
    ASSERT_FALSE(text.isEmpty());
    // The same dashed text starts at the ordinary left margin here: it is centred only while its
    // row is disabled.
    EXPECT_GE(text.left(), 22);
    EXPECT_LE(text.left(), 25);
    EXPECT_EQ(EkvGuiTest::CountPixels(row, row.rect(),
                                      [](QColor c) { return c != QColor(Qt::white) && !Bluish(c); }),
              0);
}

TEST_F(ComboDelegate, DisabledEntryIsLeftAlignedInTheDisabledColour)
{
    mModel.setFlags(1, Qt::NoItemFlags);
    const QImage row = Paint(1);
    const QRect text = EkvGuiTest::BoundingBox(row, [](QColor c) { return c != QColor(Qt::white); });
    EXPECT_GE(text.left(), 22);
    EXPECT_LE(text.left(), 25);
    EXPECT_EQ(EkvGuiTest::CountPixels(row, row.rect(),
                                      [](QColor c) { return c != QColor(Qt::white) && !Reddish(c); }),
              0);
}

TEST_F(ComboDelegate, SelectedEntryUnderTheMouseIsHighlighted)
{
    const QImage hovered = Paint(1, QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_MouseOver);
    // Two points near opposite corners show that the highlight fills the row and not just the area
    // behind the text.
    EXPECT_EQ(hovered.pixelColor(2, 2), QColor(0, 160, 0));
    EXPECT_EQ(hovered.pixelColor(198, 17), QColor(0, 160, 0));
    EXPECT_GT(
        EkvGuiTest::CountPixels(hovered, hovered.rect(), [](QColor c) { return c == QColor(255, 255, 0); }),
        0);
    // Selected alone is not enough.
    const QImage selected = Paint(1, QStyle::State_Enabled | QStyle::State_Selected);
    EXPECT_EQ(selected.pixelColor(2, 2), QColor(Qt::white));
}

TEST_F(ComboDelegate, CheckedEntryShowsTheLooksCheckMark)
{
    mModel.item(1)->setCheckable(true);
    mModel.item(1)->setCheckState(Qt::Checked);
    const QImage row = Paint(1);
    // The slate look draws its image at (5, 2) of the check mark's rectangle.
    const QImage mark =
        QImage(QStringLiteral(":/ekvapp/media/slate/checkmark.png")).convertToFormat(QImage::Format_ARGB32);
    // The mark is laid over white, as in the painted row, so that its see-through pixels compare
    // equal too.
    QImage expected(12, 12, QImage::Format_ARGB32);
    expected.fill(Qt::white);
    QPainter(&expected).drawImage(0, 0, mark);
    EXPECT_EQ(row.copy(5, 2, 12, 12), expected);
    // The item stays checkable but unchecked, and the columns left of the text must then be blank,
    // without an empty box.
    const QImage unchecked = [this]
    {
        mModel.item(1)->setCheckState(Qt::Unchecked);
        return Paint(1);
    }();
    EXPECT_EQ(EkvGuiTest::CountPixels(unchecked, QRect(0, 0, 21, 20),
                                      [](QColor c) { return c != QColor(Qt::white); }),
              0);
}
} // namespace
