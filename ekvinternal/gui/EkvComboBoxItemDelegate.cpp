/*
 * Picks the drawing of a popup entry from its user data, then its flags and text, and finally its
 * check state. No state is kept between calls, and pen changes stay between save and restore
 * because the view goes on using the same painter.
 */
#include "ekvinternal/gui/EkvComboBoxItemDelegate.h"

#include "ekvinternal/gui/EkvComboBox.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

EkvComboBoxItemDelegate::EkvComboBoxItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

EkvComboBoxItemDelegate::~EkvComboBoxItemDelegate() = default;

void EkvComboBoxItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const Qt::ItemFlags flags = index.model()->flags(index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    const QVariant userData = index.data(Qt::UserRole);
    const QRect& rect = option.rect;
    const bool enabled = flags.testFlag(Qt::ItemIsEnabled);
    // A disabled "- Audio -" is a header, while the same text on an enabled entry is drawn as an
    // ordinary one.
    const bool header = !enabled && text.startsWith(QLatin1Char('-')) && text.endsWith(QLatin1Char('-'));

    painter->save();
    // Tested first, so a separator stays a line whatever its flags are.
    if (userData == QVariant(EkvComboBox::kSeparatorData))
    {
        // For a top of 10 and a bottom of 29 the line lies at 19.
        const int middle = (rect.top() + rect.bottom()) / 2;
        painter->setPen(QColor(55, 60, 64));
        painter->drawLine(rect.left(), middle, rect.right(), middle);
    }
    else if (header)
    {
        painter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
        painter->drawText(rect, Qt::AlignCenter, text);
    }
    else
    {
        QColor color;
        // Both states are required: a selected entry without the mouse over it gets no highlight.
        if (option.state.testFlag(QStyle::State_Selected) && option.state.testFlag(QStyle::State_MouseOver))
        {
            painter->fillRect(rect, option.palette.highlight());
            color = option.palette.color(QPalette::HighlightedText);
        }
        else if (enabled)
        {
            color = option.palette.color(QPalette::Text);
        }
        else
        {
            color = option.palette.color(QPalette::Disabled, QPalette::Text);
        }

        if (checked)
        {
            // A copy, because the option is const and the changes concern only the mark.
            QStyleOptionViewItem checkOption(option);
            checkOption.rect = QRect(rect.topLeft(), QPoint(20, rect.bottom()));
            checkOption.state |= QStyle::State_On;
            // Gives the mark the colour of the text, on a highlighted entry too.
            checkOption.palette.setColor(QPalette::Active, QPalette::Text, color);
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &checkOption, painter,
                                                 option.widget);
        }

        painter->setPen(color);
        // Starts at x 22, beyond the mark's right edge at 20, for unchecked entries as well, so
        // the texts line up.
        painter->drawText(QRect(QPoint(22, rect.top()), QPoint(rect.right(), rect.bottom())),
                          Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    painter->restore();
}
