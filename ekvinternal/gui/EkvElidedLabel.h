#pragma once

#include <QLabel>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QPaintEvent;
class QTextDocument;

// A label whose text never widens its window: it asks for no more width than an ellipsis, and a line of
// the text (a paragraph, never wrapped) that does not fit the width it was given is drawn cut with an
// ellipsis, its colours kept. The parts of the text named shortenable (paths, whose ends say most) are cut
// in the middle first, as far as their lines need, down to the ellipsis alone; what still does not fit is
// cut at the line's end. text() is always the whole text.
class EkvElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit EkvElidedLabel(const QString& text, QWidget* parent = nullptr);
    ~EkvElidedLabel() override;

    // Parts of the text as it is shown (its characters, without markup), each cut where it next occurs
    // after the one before.
    void setShortenable(const QStringList& parts);
    QStringList shortenable() const { return mShortenable; }

    QSize minimumSizeHint() const override;
    // Whether the text, as the label now stands, is drawn cut.
    bool isElided() const;
    // The characters drawn, without their formats: the whole text when it fits.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The text laid out as the label lays it out, in a document of its own.
    void LayOut(QTextDocument& document) const;
    int AvailableWidth() const;
    bool RichText() const;
    // Cuts the shortenable parts, then the ends of the lines, until the document fits; false when it fits
    // whole.
    bool Elide(QTextDocument& document) const;
    // A copy of the document whose shortenable parts keep no more than that many characters each: their
    // start and, the most of them, their end, with an ellipsis between. Gives the lines that hold them.
    std::unique_ptr<QTextDocument> Shortened(const QTextDocument& document, int kept,
                                             QList<int>& lines) const;
    bool LinesFit(QTextDocument& document, const QList<int>& lines) const;
    static qreal LineWidth(QTextDocument& document, int line);
    // Cuts each line that does not fit to its first characters that do, with the ellipsis.
    void CutLineEnds(QTextDocument& document) const;

    QStringList mShortenable;
};
