#pragma once

#include "ekvinternal/gui/EkvStyleLook.h"

#include <QColor>
#include <QProxyStyle>
#include <QString>

// The application's style: the Fusion style with the few changes that every look needs, and the
// look's style sheet with its colour names replaced by colours corrected for the display's gamma.
class EkvStyle : public QProxyStyle
{
    Q_OBJECT

public:
    EkvStyle();
    explicit EkvStyle(EkvStyleLook look);
    ~EkvStyle() override;

    using QProxyStyle::polish;
    void polish(QWidget* widget) override;
    void polish(QPalette& palette) override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    // The colour as the main display should show it: lighter on a display calibrated to a gamma
    // below 2, as it is otherwise. The display's gamma is read once.
    static QColor correctGamma(QColor color);

    // A colour of the dark or slate table by its name, gamma corrected; invalid when there is none.
    static QColor colorWithName(QString lookName, QString colorName);

    // The look's style sheet with every colour name replaced; empty when it cannot be had.
    QString getStyleSheet();

    // The look name written in the header of a style sheet.
    static QString getEkvLookName(QString styleSheet);

private:
    EkvStyleLook mLook;
};
