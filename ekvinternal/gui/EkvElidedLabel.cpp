#include "ekvinternal/gui/EkvElidedLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace
{
const QChar cEllipsis(0x2026);
} // namespace

EkvElidedLabel::EkvElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

EkvElidedLabel::~EkvElidedLabel() = default;

QSize EkvElidedLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    size.setWidth(fontMetrics().horizontalAdvance(cEllipsis) + margins.left() + margins.right() +
                  2 * margin());
    return size;
}

bool EkvElidedLabel::RichText() const
{
    return textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
}

int EkvElidedLabel::AvailableWidth() const
{
    return contentsRect().width() - 2 * margin();
}

void EkvElidedLabel::LayOut(QTextDocument& document) const
{
    document.setDocumentMargin(0);
    document.setDefaultFont(font());
    if (RichText())
    {
        document.setHtml(text());
    }
    else
    {
        document.setPlainText(text());
    }
}

bool EkvElidedLabel::Elide(QTextDocument& document) const
{
    const qreal available = AvailableWidth();
    if (document.idealWidth() <= available)
    {
        return false;
    }
    // The most characters that still fit with the ellipsis behind them; the formats of those kept stay.
    const int characters = document.characterCount() - 1;
    std::unique_ptr<QTextDocument> best(document.clone());
    {
        QTextCursor cursor(best.get());
        cursor.select(QTextCursor::Document);
        cursor.insertText(QString(cEllipsis));
    }
    int low = 0;
    int high = characters;
    while (low < high)
    {
        const int keep = (low + high + 1) / 2;
        std::unique_ptr<QTextDocument> trial(document.clone());
        QTextCursor cursor(trial.get());
        cursor.setPosition(keep);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.insertText(QString(cEllipsis));
        if (trial->idealWidth() <= available)
        {
            low = keep;
            best = std::move(trial);
        }
        else
        {
            high = keep - 1;
        }
    }
    document.setHtml(best->toHtml());
    return true;
}

bool EkvElidedLabel::isElided() const
{
    QTextDocument document;
    LayOut(document);
    return document.idealWidth() > AvailableWidth();
}

QString EkvElidedLabel::shownText() const
{
    QTextDocument document;
    LayOut(document);
    Elide(document);
    return document.toPlainText();
}

void EkvElidedLabel::paintEvent(QPaintEvent* event)
{
    QTextDocument document;
    LayOut(document);
    if (!Elide(document))
    {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    painter.setClipRect(area);
    int top = area.top();
    const int height = static_cast<int>(document.size().height());
    if ((alignment() & Qt::AlignVCenter) != 0)
    {
        top += (area.height() - height) / 2;
    }
    else if ((alignment() & Qt::AlignBottom) != 0)
    {
        top += area.height() - height;
    }
    painter.translate(area.left(), top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    document.documentLayout()->draw(&painter, context);
}
