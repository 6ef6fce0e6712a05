/*
 * Draws a label whose lines are cut with an ellipsis once they are wider than the label. Painting
 * and both queries start from a fresh QTextDocument filled by LayOut, so no cut is ever stored and
 * a resize needs no bookkeeping. Elide works on that document: it first searches for the longest
 * shortenable parts that let their lines fit, then hands over to CutLineEnds for what is still too
 * wide. Both searches halve a range of character counts and measure a trial clone at each step.
 */
#include "ekvinternal/gui/EkvElidedLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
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
    // The height stays QLabel's. The width covers one ellipsis plus the same margins that
    // AvailableWidth takes off.
    size.setWidth(fontMetrics().horizontalAdvance(cEllipsis) + margins.left() + margins.right() +
                  2 * margin());
    return size;
}

bool EkvElidedLabel::RichText() const
{
    // Markup must go through setHtml and plain text through setPlainText, where a "<" stays a
    // character.
    return textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
}

int EkvElidedLabel::AvailableWidth() const
{
    // contentsRect() already leaves out the contents margins, but not the label's own margin(),
    // which lies on both sides: 200 pixels with a margin of 4 leave 192.
    return contentsRect().width() - 2 * margin();
}

void EkvElidedLabel::LayOut(QTextDocument& document) const
{
    // The document's default margin would be counted in idealWidth() and shift the drawn text.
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

void EkvElidedLabel::setShortenable(const QStringList& parts)
{
    if (parts != mShortenable)
    {
        mShortenable = parts;
        // A repaint is enough, since the cuts are worked out anew each time.
        update();
    }
}

std::unique_ptr<QTextDocument> EkvElidedLabel::Shortened(const QTextDocument& document, int kept,
                                                         QList<int>& lines) const
{
    // Works on a clone, so that each trial of Elide starts from the whole text.
    std::unique_ptr<QTextDocument> shortened(document.clone());
    lines.clear();
    int from = 0;
    for (const QString& part : mShortenable)
    {
        if (part.isEmpty())
        {
            // An empty part has nothing to cut.
            continue;
        }
        const QTextCursor found = shortened->find(part, from, QTextDocument::FindCaseSensitively);
        if (found.isNull())
        {
            // A part that does not occur leaves the search position alone, so the parts after it
            // can still be found.
            continue;
        }
        // The line is listed even when its part is short enough to stay whole, since LinesFit has
        // to measure it too.
        lines << found.block().blockNumber();
        from = found.selectionEnd();
        if (part.size() <= kept)
        {
            continue;
        }
        // The end of a path names the file; its start only where it lies.
        const int head = kept / 4;
        // With 10 characters kept, head is 2 and tail 8; with none kept only the ellipsis remains.
        const int tail = kept - head;
        QTextCursor cut(shortened.get());
        cut.setPosition(found.selectionStart() + head);
        cut.setPosition(found.selectionEnd() - tail, QTextCursor::KeepAnchor);
        cut.insertText(QString(cEllipsis));
        // The cursor stands behind the ellipsis, so adding the tail moves past this part and the
        // next search cannot hit its remains.
        from = cut.position() + tail;
    }
    return shortened;
}

bool EkvElidedLabel::LinesFit(QTextDocument& document, const QList<int>& lines) const
{
    // With no lines to check the answer is true: if no part was found, Elide ends with an uncut
    // copy and CutLineEnds does the work.
    for (int line : lines)
    {
        if (LineWidth(document, line) > AvailableWidth())
        {
            return false;
        }
    }
    return true;
}

qreal EkvElidedLabel::LineWidth(QTextDocument& document, int line)
{
    // Asking for the document's width lays it out; each line is a paragraph that is never wrapped.
    document.idealWidth();
    const QTextLayout* layout = document.findBlockByNumber(line).layout();
    qreal width = 0;
    // A paragraph with forced line breaks has several layout lines; the widest counts.
    for (int i = 0; layout != nullptr && i < layout->lineCount(); ++i)
    {
        width = std::max(width, layout->lineAt(i).naturalTextWidth());
    }
    return width;
}

bool EkvElidedLabel::Elide(QTextDocument& document) const
{
    if (document.idealWidth() <= AvailableWidth())
    {
        return false;
    }
    int longest = 0;
    for (const QString& part : mShortenable)
    {
        // Keeping this many characters would cut no part, so the search stops one below it.
        longest = std::max(longest, static_cast<int>(part.size()));
    }
    if (longest > 0)
    {
        // The most characters each part can keep with its line in view, down to none: what follows a path
        // (the cause of a failure) says more than the path. When even that leaves the line too wide, its
        // end is cut too.
        QList<int> lines;
        std::unique_ptr<QTextDocument> best = Shortened(document, 0, lines);
        int low = 0;
        int high = LinesFit(*best, lines) ? longest - 1 : 0;
        while (low < high)
        {
            // Rounding up makes the loop end: with low 3 and high 4 it tries 4, where rounding
            // down would try 3 for ever.
            const int kept = (low + high + 1) / 2;
            std::unique_ptr<QTextDocument> trial = Shortened(document, kept, lines);
            if (LinesFit(*trial, lines))
            {
                low = kept;
                best = std::move(trial);
            }
            else
            {
                high = kept - 1;
            }
        }
        // HTML carries the formats of the best trial back into the caller's document.
        document.setHtml(best->toHtml());
    }
    CutLineEnds(document);
    return true;
}

void EkvElidedLabel::CutLineEnds(QTextDocument& document) const
{
    const qreal available = AvailableWidth();
    for (int line = 0; line < document.blockCount(); ++line)
    {
        if (LineWidth(document, line) <= available)
        {
            continue;
        }
        // The most characters of the line that still fit with the ellipsis behind them; the formats of
        // those kept stay.
        const QTextBlock block = document.findBlockByNumber(line);
        const int start = block.position();
        // The block's length counts its separator, which has to stay or the next line would be
        // joined to this one.
        const int characters = block.length() - 1;
        const auto cut = [&](int keep)
        {
            std::unique_ptr<QTextDocument> trial(document.clone());
            QTextCursor cursor(trial.get());
            cursor.setPosition(start + keep);
            cursor.setPosition(start + characters, QTextCursor::KeepAnchor);
            cursor.insertText(QString(cEllipsis));
            return trial;
        };
        // The ellipsis alone is the fallback, used even where it is itself too wide.
        std::unique_ptr<QTextDocument> best = cut(0);
        int low = 0;
        int high = characters;
        while (low < high)
        {
            const int keep = (low + high + 1) / 2;
            std::unique_ptr<QTextDocument> trial = cut(keep);
            if (LineWidth(*trial, line) <= available)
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
    }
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
    // The same steps as in paintEvent, so the text returned is the text drawn.
    Elide(document);
    return document.toPlainText();
}

void EkvElidedLabel::paintEvent(QPaintEvent* event)
{
    QTextDocument document;
    LayOut(document);
    if (!Elide(document))
    {
        // A text that fits is left to QLabel.
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // QLabel's painting is bypassed from here on, so the frame has to be drawn as well.
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    painter.setClipRect(area);
    int top = area.top();
    const int height = static_cast<int>(document.size().height());
    if ((alignment() & Qt::AlignVCenter) != 0)
    {
        // An area 40 high with text 16 high moves the text down by 12 when centred, and by 24 at
        // the bottom.
        top += (area.height() - height) / 2;
    }
    else if ((alignment() & Qt::AlignBottom) != 0)
    {
        top += area.height() - height;
    }
    painter.translate(area.left(), top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // Text without a colour of its own takes the label's foreground colour, as it does when uncut.
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    document.documentLayout()->draw(&painter, context);
}
