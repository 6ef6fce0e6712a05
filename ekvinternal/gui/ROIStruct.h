#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>

// One region of interest over a preview picture, in source-image pixels.
struct ROIStruct
{
    bool visible = false;
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    QColor color;
};

using ROIRectList = QList<ROIStruct>;

Q_DECLARE_METATYPE(ROIStruct)
Q_DECLARE_METATYPE(ROIRectList)
