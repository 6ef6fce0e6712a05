#pragma once

#include <QLabel>
#include <QSize>
#include <QString>

class QPaintEvent;
class QTextDocument;

// A one-line label whose text never widens its window: it asks for no more width than an ellipsis, and
// a text that does not fit the width it was given is drawn cut at the end with an ellipsis, its colours
// kept. text() is always the whole text.
class EkvElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit EkvElidedLabel(const QString& text, QWidget* parent = nullptr);
    ~EkvElidedLabel() override;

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
    // Cuts the document to the first characters that fit with the ellipsis; false when it fits whole.
    bool Elide(QTextDocument& document) const;
};
