#pragma once

#include <QList>
#include <QStandardItemModel>

// The entries of an EkvComboBox, with item flags kept per row position so that single entries can be
// enabled and disabled.
class EkvComboBoxModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit EkvComboBoxModel(QObject* parent = nullptr);
    EkvComboBoxModel(int rows, int columns, QObject* parent = nullptr);
    ~EkvComboBoxModel() override;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::ItemFlags flags(int row) const;

    // Replaces the row's flags. The records belong to positions, not to entries: inserting or
    // removing rows does not move them.
    virtual void setFlags(int row, Qt::ItemFlags flags);

private:
    Qt::ItemFlags mDefaultFlags;
    QList<Qt::ItemFlags> mRowFlags;
};
