/*
 * Extends a combo box with its own model, popup view and delegate. Enabled states go into the
 * model's row flags and check marks into its standard items, and the delegate reads both when it
 * paints. A change of the current index runs indexHasChanged, which moves the check mark. The
 * methods that match user data look up indexes and pass them to the index-based setters, which
 * ignore an index out of range.
 */
#include "ekvinternal/gui/EkvComboBox.h"

#include "ekvinternal/gui/EkvComboBoxItemDelegate.h"
#include "ekvinternal/gui/EkvComboBoxModel.h"

#include <QListView>
#include <QStandardItem>
#include <QStyle>
#include <QWheelEvent>

EkvComboBox::EkvComboBox(QWidget* parent) : QComboBox(parent), mCloaked(false)
{
    // The static casts of model() below rely on this type; installing another kind of model would
    // break them.
    setModel(new EkvComboBoxModel(this));
    setView(new QListView());
    setItemDelegate(new EkvComboBoxItemDelegate(this));
    setMaxVisibleItems(100);
    setFocusPolicy(Qt::NoFocus);
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, &EkvComboBox::indexHasChanged);
}

EkvComboBox::~EkvComboBox()
{
    clear();
}

void EkvComboBox::setCloaked(bool cloaked)
{
    if (cloaked == mCloaked)
    {
        return;
    }
    mCloaked = cloaked;
    // Style sheets select on this property; they are only looked at again when the control is polished.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void EkvComboBox::addSeparator()
{
    // An index past the end appends: with 3 entries, 4 is passed and the separator becomes entry
    // 3.
    insertSeparator(count() + 1);
}

void EkvComboBox::insertSeparator(int index)
{
    // A separator is an ordinary entry with empty text, so it counts in indexes; the delegate
    // knows it by its user data.
    insertItem(index, QString(), QVariant(kSeparatorData));
}

int EkvComboBox::indexOfItemMatchingData(const QVariant& data) const
{
    for (int index = 0; index < count(); ++index)
    {
        if (itemData(index) == data)
        {
            return index;
        }
    }
    return -1;
}

QList<int> EkvComboBox::indexesOfItemsMatchingData(const QVariant& data) const
{
    QList<int> matches;
    for (int index = 0; index < count(); ++index)
    {
        if (itemData(index) == data)
        {
            matches.append(index);
        }
    }
    return matches;
}

void EkvComboBox::setMatchingItemCurrentIndex(const QVariant& data)
{
    // Without a match the index is -1, which leaves no entry current.
    setCurrentIndex(indexOfItemMatchingData(data));
}

bool EkvComboBox::itemEnabled(int index) const
{
    if (index < 0 || index >= count())
    {
        return false;
    }
    const EkvComboBoxModel* entries = static_cast<const EkvComboBoxModel*>(model());
    return entries->flags(index).testFlag(Qt::ItemIsEnabled);
}

void EkvComboBox::setItemEnabled(int index, bool enabled)
{
    if (index < 0 || index >= count())
    {
        return;
    }
    EkvComboBoxModel* entries = static_cast<EkvComboBoxModel*>(model());
    // Replaces the row's flags as a whole, so a disabled entry is not selectable either.
    entries->setFlags(index,
                      enabled ? Qt::ItemFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled) : Qt::NoItemFlags);
}

void EkvComboBox::setMatchingItemEnabled(const QVariant& data, bool enabled, bool allMatches)
{
    if (!allMatches)
    {
        // Takes the first match only; a miss passes -1, which setItemEnabled ignores.
        setItemEnabled(indexOfItemMatchingData(data), enabled);
        return;
    }
    for (int index : indexesOfItemsMatchingData(data))
    {
        setItemEnabled(index, enabled);
    }
}

void EkvComboBox::setAllItemsEnabled(bool enabled)
{
    for (int index = 0; index < count(); ++index)
    {
        setItemEnabled(index, enabled);
    }
}

bool EkvComboBox::itemChecked(int index) const
{
    if (index < 0 || index >= count())
    {
        return false;
    }
    // An entry that was never checked has no such data, which converts to 0, the unchecked state.
    return itemData(index, Qt::CheckStateRole).toInt() == Qt::Checked;
}

void EkvComboBox::setItemChecked(int index, bool checked)
{
    if (index < 0 || index >= count())
    {
        return;
    }
    // A row can exist without a standard item, in which case there is nothing to mark.
    QStandardItem* item = static_cast<EkvComboBoxModel*>(model())->item(index, modelColumn());
    if (item == nullptr)
    {
        return;
    }
    item->setCheckable(checked);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void EkvComboBox::setMatchingItemChecked(const QVariant& data, bool checked, bool allMatches)
{
    if (!allMatches)
    {
        setItemChecked(indexOfItemMatchingData(data), checked);
        return;
    }
    for (int index : indexesOfItemsMatchingData(data))
    {
        setItemChecked(index, checked);
    }
}

void EkvComboBox::setAllItemsChecked(bool checked)
{
    for (int index = 0; index < count(); ++index)
    {
        setItemChecked(index, checked);
    }
}

void EkvComboBox::wheelEvent(QWheelEvent* event)
{
    // A wheel event positioned outside the control is swallowed, so it does not change the current
    // entry.
    if (rect().contains(event->position().toPoint()))
    {
        QComboBox::wheelEvent(event);
        return;
    }
    event->accept();
}

void EkvComboBox::indexHasChanged(int index)
{
    // Clearing first leaves a single mark; an index of -1 leaves none.
    setAllItemsChecked(false);
    setItemChecked(index, true);
}
