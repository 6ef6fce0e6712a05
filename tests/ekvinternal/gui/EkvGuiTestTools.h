#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

// Helpers shared by the window-side tests: pictures of widgets and searches over their pixels.
namespace EkvGuiTest
{
// The widget as it paints itself, as an image of its own size in device pixels.
inline QImage Render(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The smallest rectangle holding every pixel that the predicate accepts; empty when none does.
inline QRect BoundingBox(const QImage& image, const std::function<bool(QColor)>& accept)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            if (accept(image.pixelColor(x, y)))
            {
                box = box.united(QRect(x, y, 1, 1));
            }
        }
    }
    return box;
}

inline bool Near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

inline int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& accept)
{
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
    {
        for (int x = clipped.left(); x <= clipped.right(); ++x)
        {
            count += accept(image.pixelColor(x, y)) ? 1 : 0;
        }
    }
    return count;
}

inline QByteArray ReadResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        return QByteArray();
    }
    return file.readAll();
}

// The folder that the tests leave their pictures in, made when missing.
inline QString ArtefactDir()
{
    const QString dir = QStringLiteral(EKV_ARTEFACT_DIR);
    QDir().mkpath(dir);
    return dir;
}
} // namespace EkvGuiTest
