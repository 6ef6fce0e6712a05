/*
 * Keeps item flags by row in mRowFlags and answers the view's flag queries from there. The list
 * may be shorter than the model: rows past its end have the default flags, and setFlags lengthens
 * it when needed.
 */
#include "ekvinternal/gui/EkvComboBoxModel.h"

EkvComboBoxModel::EkvComboBoxModel(QObject* parent)
    : QStandardItemModel(parent), mDefaultFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled)
{
}

EkvComboBoxModel::EkvComboBoxModel(int rows, int columns, QObject* parent)
    : QStandardItemModel(rows, columns, parent), mDefaultFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled)
{
    for (int row = 0; row < rows; ++row)
    {
        mRowFlags.append(mDefaultFlags);
    }
}

EkvComboBoxModel::~EkvComboBoxModel() = default;

Qt::ItemFlags EkvComboBoxModel::flags(const QModelIndex& index) const
{
    // The column is ignored; a row's cells share its flags.
    return flags(index.row());
}

Qt::ItemFlags EkvComboBoxModel::flags(int row) const
{
    if (row >= 0 && row < mRowFlags.size())
    {
        return mRowFlags.at(row);
    }
    return mDefaultFlags;
}

void EkvComboBoxModel::setFlags(int row, Qt::ItemFlags flags)
{
    if (row < 0)
    {
        return;
    }
    // With an empty list, row 2 adds three default entries before the last is overwritten.
    while (mRowFlags.size() <= row)
    {
        mRowFlags.append(mDefaultFlags);
    }
    mRowFlags[row] = flags;
}
