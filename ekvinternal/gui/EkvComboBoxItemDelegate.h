#pragma once

#include <QStyledItemDelegate>

// Draws the popup entries of an EkvComboBox: separators as lines, headers as centred grey text, and
// other entries with the look's check mark in front of the current one.
class EkvComboBoxItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit EkvComboBoxItemDelegate(QObject* parent = nullptr);
    ~EkvComboBoxItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
