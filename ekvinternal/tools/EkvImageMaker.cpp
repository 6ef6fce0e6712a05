// Draws the images that the looks' style sheets and the program's windows show, and writes the two
// resource collection files that compile them (with the style sheets) into the program.
//
//     ekv_image_maker <output folder> <style sheet folder>
//
// writes <output folder>/ekvapp/ekvapplication.qrc with its images under ekvapp/media, and
// <output folder>/skirvandel/skirvandel.qrc with the application icon and the splash image.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <span>

namespace
{
// How one state of a control looks: the colour of its symbol, and of the chrome behind it.
struct Ink
{
    // This is more than a paint colour: several draw functions test its lightness to recognise a
    // state. A change to the greys here or to the factors in InkForState can therefore move a
    // control across one of those thresholds.
    QColor symbol;
    // The first stop of the vertical gradient behind a control, with bottom as the second.
    // InkForState swaps the two for a pressed state, so top may be the darker one.
    QColor top;
    QColor bottom;
    QColor border;
    // Kept as a flag because the colours alone do not identify the state. The draw functions use
    // it to add a tick or a dot, and WriteImage uses it with disabled to decide whether the symbol
    // colour may be replaced.
    bool checked;
    bool disabled;
};

// Builds the colours by looking for words inside the state name, so combined names such as
// "checked-hover" collect the effect of each word. Words it does not know, such as "big", change
// nothing. The order of the tests matters: checked picks base colours, hover and pressed scale
// them, active and offline replace the symbol outright, and disabled dims whatever came before.
Ink InkForState(const QString& state)
{
    // The neutral grey that holds when no word matches. The values run in the order of the fields:
    // symbol, top, bottom, border, then the two flags.
    Ink ink{QColor(178, 178, 178), QColor(62, 62, 62), QColor(38, 38, 38), QColor(20, 20, 20), false, false};
    ink.checked = state.contains(QLatin1String("checked"));
    ink.disabled = state.contains(QLatin1String("disabled"));
    if (ink.checked)
    {
        ink.symbol = QColor(221, 186, 7);
        ink.top = QColor(78, 70, 40);
        ink.bottom = QColor(50, 44, 22);
    }
    if (state.contains(QLatin1String("hover")))
    {
        // Scales the HSV value by 1.35, so the normal grey 178 becomes about 240. The checked
        // yellow would pass the maximum, in which case Qt lowers the saturation instead, and its
        // lightness reaches only about 153. Tests for a lightness above 190 therefore catch plain
        // hover but not checked-hover.
        ink.symbol = ink.symbol.lighter(135);
        ink.top = ink.top.lighter(125);
        ink.bottom = ink.bottom.lighter(125);
    }
    if (state.contains(QLatin1String("pressed")))
    {
        ink.symbol = ink.symbol.darker(130);
        // Turning the gradient over makes the control look sunk. The new top is then darkened
        // further, so the normal 62 over 38 becomes about 32 over 62.
        std::swap(ink.top, ink.bottom);
        ink.top = ink.top.darker(120);
    }
    if (state.contains(QLatin1String("active")))
    {
        ink.symbol = QColor(96, 190, 96);
    }
    if (state.contains(QLatin1String("offline")))
    {
        ink.symbol = QColor(170, 70, 70);
    }
    if (ink.disabled)
    {
        // Halves each channel and makes the symbol partly transparent, so 178 becomes 89 at alpha
        // 160. It comes last so that "checked-disabled" is derived from the yellow and gives 110,
        // 93, 3 rather than a grey.
        ink.symbol = QColor(ink.symbol.red() / 2, ink.symbol.green() / 2, ink.symbol.blue() / 2, 160);
        ink.top = ink.top.darker(140);
        ink.bottom = ink.bottom.darker(140);
        ink.border = QColor(28, 28, 28);
    }
    return ink;
}

using DrawFunction = void (*)(QPainter&, const QRectF&, const Ink&);

// --- chrome -------------------------------------------------------------------------------------

void Panel(QPainter& p, const QRectF& r, const Ink& ink, qreal radius)
{
    // Shared chrome for buttons, comboboxes, the plus and minus boxes and the checkbox. The fill
    // runs straight down from ink.top to ink.bottom. The painter keeps this pen and brush
    // afterwards, so whatever is drawn next has to set its own.
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0.0, ink.top);
    fill.setColorAt(1.0, ink.bottom);
    p.setPen(QPen(ink.border, 1.0));
    p.setBrush(fill);
    // The half-pixel inset puts the centre line of the one-pixel pen on pixel centres. Without it
    // the border would be smeared over two pixels and half of it would fall outside the image. The
    // other outlined shapes use the same inset.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void DrawButton(QPainter& p, const QRectF& r, const Ink& ink)
{
    Panel(p, r, ink, 4.0);
}

void DrawCombobox(QPainter& p, const QRectF& r, const Ink& ink)
{
    Panel(p, r, ink, 4.0);
    p.setPen(QPen(ink.border.lighter(180), 1.0));
    // Marks off the area for the drop-down arrow, which is a separate image. QRectF::right() is
    // the true edge, so at a width of 30 the line lies at x = 11.5, in the middle of a pixel, and
    // stays sharp.
    p.drawLine(QPointF(r.right() - 18.5, r.top() + 4), QPointF(r.right() - 18.5, r.bottom() - 4));
}

void DrawLineEdit(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(QPen(ink.disabled ? QColor(40, 40, 40) : QColor(12, 12, 12), 1.0));
    // A hovered field is recognised by its symbol: the normal grey 178 gives a factor of 100,
    // which leaves the fill at 24, while the hover grey of about 240 gives 130 and a fill of about
    // 31. The disabled fill is chosen first and ignores the symbol.
    p.setBrush(ink.disabled ? QColor(34, 34, 34)
                            : QColor(24, 24, 24).lighter(ink.symbol.lightness() > 190 ? 130 : 100));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2.0, 2.0);
}

void DrawLineEditRounded(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(QPen(QColor(12, 12, 12), 1.0));
    p.setBrush(ink.disabled ? QColor(34, 34, 34) : QColor(24, 24, 24));
    // The radius is just short of half the height, which makes the ends nearly semicircular. At a
    // height of 22 the radius is 10 and the inset box is 21 high.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), r.height() / 2 - 1, r.height() / 2 - 1);
}

void DrawFrame(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(QPen(ink.disabled ? QColor(30, 30, 30) : QColor(18, 18, 18), 1.0));
    p.setBrush(ink.disabled ? QColor(36, 36, 36) : QColor(42, 42, 42));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5.0, 5.0);
}

void DrawSearchFrame(QPainter& p, const QRectF& r, const Ink& ink)
{
    DrawLineEditRounded(p, r, ink);
}

void DrawIconStripFrame(QPainter& p, const QRectF& r, const Ink&)
{
    // Fixed colours, since this frame has a single state; the Ink argument is there to match
    // DrawFunction. The corners are left square.
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0.0, QColor(48, 48, 48));
    fill.setColorAt(1.0, QColor(30, 30, 30));
    p.setPen(QPen(QColor(16, 16, 16), 1.0));
    p.setBrush(fill);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

void DrawBackground(QPainter& p, const QRectF& r, const Ink&)
{
    p.fillRect(r, QColor(40, 40, 40));
    // A faint grain so that large areas do not band.
    for (int y = 0; y < int(r.height()); ++y)
    {
        // The starting column shifts from row to row so that the dots do not line up in vertical
        // stripes. Rows 0 to 4 start at columns 0, 2, 4, 1 and 3, and then the pattern repeats.
        // The coordinates count from zero, so the rectangle must have its origin at 0, 0, as
        // WriteImage passes it.
        for (int x = (y * 7) % 5; x < int(r.width()); x += 5)
        {
            p.fillRect(QRectF(x, y, 1, 1), QColor(44, 44, 44));
        }
    }
}

void DrawTimecodeBackground(QPainter& p, const QRectF& r, const Ink&)
{
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0.0, QColor(14, 14, 14));
    fill.setColorAt(1.0, QColor(26, 26, 26));
    p.setPen(QPen(QColor(8, 8, 8), 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4.0, 4.0);
}

void DrawTimecodeDelimiter(QPainter& p, const QRectF& r, const Ink&)
{
    // A dark column followed by a light one reads as an engraved groove. Each is one pixel wide,
    // so together they fill the two-pixel image exactly.
    p.fillRect(QRectF(r.left(), r.top(), 1, r.height()), QColor(10, 10, 10));
    p.fillRect(QRectF(r.left() + 1, r.top(), 1, r.height()), QColor(52, 52, 52));
}

void DrawTransportBackground(QPainter& p, const QRectF& r, const Ink&)
{
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0.0, QColor(54, 54, 54));
    fill.setColorAt(0.5, QColor(40, 40, 40));
    fill.setColorAt(1.0, QColor(30, 30, 30));
    p.fillRect(r, fill);
    // The light line on the top edge and the dark one on the bottom edge are painted over the
    // gradient, so they must come after it. They give the bar a raised look.
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), QColor(70, 70, 70));
    p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), QColor(16, 16, 16));
}

void DrawSliderGroove(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(QPen(QColor(10, 10, 10), 1.0));
    p.setBrush(ink.disabled ? QColor(30, 30, 30) : QColor(20, 20, 20));
    // With a height of 6 the inset box is 5 high, so the radius of 2.5 makes the ends fully round.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
}

void DrawTimelineActive(QPainter& p, const QRectF& r, const Ink&)
{
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0.0, QColor(110, 92, 20));
    fill.setColorAt(1.0, QColor(70, 58, 12));
    p.fillRect(r, fill);
}

void DrawSplitterHorizontal(QPainter& p, const QRectF& r, const Ink&)
{
    p.fillRect(r, QColor(30, 30, 30));
    // Puts three grip dots around the centre. At a height of 24 they are centred on y = 8, 12 and
    // 16. Counting in a floating-point variable is exact here because the start is a multiple of a
    // half and the step is 4, so the last dot is not lost to rounding.
    for (qreal y = r.center().y() - 4; y <= r.center().y() + 4; y += 4)
    {
        p.fillRect(QRectF(r.center().x() - 1, y - 1, 2, 2), QColor(90, 90, 90));
    }
}

void DrawSplitterVertical(QPainter& p, const QRectF& r, const Ink&)
{
    p.fillRect(r, QColor(30, 30, 30));
    // The same three dots laid out along the width, for the handle that is wide and low.
    for (qreal x = r.center().x() - 4; x <= r.center().x() + 4; x += 4)
    {
        p.fillRect(QRectF(x - 1, r.center().y() - 1, 2, 2), QColor(90, 90, 90));
    }
}

// Draws one piece of a joined row of buttons. It starts from a box rounded at all four corners and
// squares off the sides that touch a neighbour, so the start, inner and end pieces share one
// routine.
void Segment(QPainter& p, const QRectF& r, const Ink& ink, bool roundLeft, bool roundRight)
{
    QPainterPath path;
    const QRectF box = r.adjusted(0.5, 0.5, -0.5, -0.5);
    path.addRoundedRect(box, 4.0, 4.0);
    if (!roundLeft)
    {
        QPainterPath square;
        square.addRect(QRectF(box.left(), box.top(), box.width() / 2, box.height()));
        // Adding a plain rectangle over the left half fills in its two rounded corners. The shapes
        // are united rather than drawn one after the other because the pen would otherwise trace
        // an edge through the middle. With both flags false the two halves turn the box into a
        // plain rectangle.
        path = path.united(square);
    }
    if (!roundRight)
    {
        QPainterPath square;
        square.addRect(QRectF(box.center().x(), box.top(), box.width() / 2, box.height()));
        path = path.united(square);
    }
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0.0, ink.top);
    fill.setColorAt(1.0, ink.bottom);
    p.setPen(QPen(ink.border, 1.0));
    p.setBrush(fill);
    p.drawPath(path);
}

void DrawSegmentStart(QPainter& p, const QRectF& r, const Ink& ink)
{
    Segment(p, r, ink, true, false);
}

void DrawSegmentInner(QPainter& p, const QRectF& r, const Ink& ink)
{
    Segment(p, r, ink, false, false);
}

void DrawSegmentEnd(QPainter& p, const QRectF& r, const Ink& ink)
{
    Segment(p, r, ink, false, true);
}

// --- symbols ------------------------------------------------------------------------------------

void Triangle(QPainter& p, const QRectF& r, int direction, const QColor& color)
{
    // direction: 0 right, 1 down, 2 left, 3 up
    const QPointF c = r.center();
    // The triangle is sized by the shorter side, so it keeps its proportions in an oblong
    // rectangle and stays centred. In a 7 by 7 box h is 3.5; pointing right, the base lies 2.1
    // left of the centre and the tip 2.8 right of it.
    const qreal h = std::min(r.width(), r.height()) / 2;
    QPolygonF t;
    switch (direction)
    {
    case 0:
        t << QPointF(c.x() - h * 0.6, c.y() - h) << QPointF(c.x() + h * 0.8, c.y())
          << QPointF(c.x() - h * 0.6, c.y() + h);
        break;
    case 1:
        t << QPointF(c.x() - h, c.y() - h * 0.6) << QPointF(c.x() + h, c.y() - h * 0.6)
          << QPointF(c.x(), c.y() + h * 0.8);
        break;
    case 2:
        t << QPointF(c.x() + h * 0.6, c.y() - h) << QPointF(c.x() - h * 0.8, c.y())
          << QPointF(c.x() + h * 0.6, c.y() + h);
        break;
    // Stands for 3, up, and also takes in any other number, so a wrong direction shows as an up
    // arrow instead of an empty image.
    default:
        t << QPointF(c.x() - h, c.y() + h * 0.6) << QPointF(c.x() + h, c.y() + h * 0.6)
          << QPointF(c.x(), c.y() - h * 0.8);
        break;
    }
    // The painter is left with no pen and with the symbol's colour as brush. A caller that strokes
    // something after a triangle has to set a pen again.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(t);
}

void DrawArrowRight(QPainter& p, const QRectF& r, const Ink& ink)
{
    // The one-pixel margin on each side keeps the antialiased edges off the border of the image. A
    // 9 by 9 image thus leaves 7 by 7 for the arrow; the other three arrows do the same.
    Triangle(p, r.adjusted(1, 1, -1, -1), 0, ink.symbol);
}

void DrawArrowDown(QPainter& p, const QRectF& r, const Ink& ink)
{
    Triangle(p, r.adjusted(1, 1, -1, -1), 1, ink.symbol);
}

void DrawArrowLeft(QPainter& p, const QRectF& r, const Ink& ink)
{
    Triangle(p, r.adjusted(1, 1, -1, -1), 2, ink.symbol);
}

void DrawArrowUp(QPainter& p, const QRectF& r, const Ink& ink)
{
    Triangle(p, r.adjusted(1, 1, -1, -1), 3, ink.symbol);
}

// Returns a rectangle of the same centre and proportions, scaled by the fraction. The symbols use
// it to leave a margin that grows with the image: a fraction of 0.5 in a 30 by 30 image gives 15
// by 15 starting at 7.5, 7.5.
QRectF Inner(const QRectF& r, qreal fraction)
{
    const qreal w = r.width() * fraction;
    const qreal h = r.height() * fraction;
    return QRectF(r.center().x() - w / 2, r.center().y() - h / 2, w, h);
}

void DrawPlay(QPainter& p, const QRectF& r, const Ink& ink)
{
    Triangle(p, Inner(r, 0.5), 0, ink.symbol);
}

void DrawPause(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QRectF box = Inner(r, 0.42);
    // Each bar takes 0.36 of the box width, which leaves 0.28 between them. In a 30-pixel image
    // the box is 12.6 wide, the bars are about 4.5 and the gap about 3.5.
    p.fillRect(QRectF(box.left(), box.top(), box.width() * 0.36, box.height()), ink.symbol);
    p.fillRect(QRectF(box.right() - box.width() * 0.36, box.top(), box.width() * 0.36, box.height()),
               ink.symbol);
}

void DrawStop(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink.checked ? QColor(200, 200, 200) : ink.symbol);
    p.drawRoundedRect(Inner(r, 0.4), 1.5, 1.5);
}

void DrawRecord(QPainter& p, const QRectF& r, const Ink& ink)
{
    // The symbol keeps its own red, and the ink serves only to pick a shade of it. Disabled has to
    // be tested before the lightness, because a disabled symbol is dark too and would otherwise
    // get the opaque darker red instead of the translucent one.
    QColor red(181, 57, 49);
    if (ink.disabled)
    {
        red = QColor(90, 40, 36, 170);
    }
    else if (ink.symbol.lightness() > 190)
    {
        red = red.lighter(125);
    }
    else if (ink.symbol.lightness() < 120)
    {
        red = red.darker(130);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawEllipse(Inner(r, 0.42));
}

void DrawRecord2(QPainter& p, const QRectF& r, const Ink& ink)
{
    QRadialGradient glow(r.center(), r.width() * 0.3);
    // Checked means a bright red and unchecked a dull one, so the state shows without any chrome
    // behind it. Disabled overrides both, and plain hover, with a symbol lightness of about 240,
    // makes the dull red lighter.
    QColor red = ink.checked ? QColor(235, 60, 48) : QColor(150, 52, 46);
    if (ink.disabled)
    {
        red = QColor(80, 40, 36, 170);
    }
    else if (ink.symbol.lightness() > 190)
    {
        red = red.lighter(120);
    }
    glow.setColorAt(0.0, red.lighter(140));
    // The gradient's radius is 0.3 of the width while the disc's is 0.25, so the rim of the disc
    // is still slightly lighter than the base red.
    glow.setColorAt(1.0, red);
    p.setPen(QPen(QColor(20, 20, 20), 1.0));
    p.setBrush(glow);
    p.drawEllipse(Inner(r, 0.5));
}

void TwoTriangles(QPainter& p, const QRectF& r, int direction, const QColor& color)
{
    // Splits the inner box into a left and a right half and puts the same triangle in each. The
    // halves are narrower than they are high, so their width sets the size of the triangles: 7.5
    // by 15 gives h = 3.75.
    const QRectF box = Inner(r, 0.5);
    const QRectF first(box.left(), box.top(), box.width() / 2, box.height());
    const QRectF second(box.center().x(), box.top(), box.width() / 2, box.height());
    Triangle(p, first, direction, color);
    Triangle(p, second, direction, color);
}

void DrawForward(QPainter& p, const QRectF& r, const Ink& ink)
{
    TwoTriangles(p, r, 0, ink.symbol);
}

void DrawBackward(QPainter& p, const QRectF& r, const Ink& ink)
{
    TwoTriangles(p, r, 2, ink.symbol);
}

void DrawStepForward(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QRectF box = Inner(r, 0.44);
    // The triangle gets 0.7 of the box and the bar 0.2, which leaves a gap of 0.1 between the
    // areas. DrawStepBackward mirrors this with the bar first and the triangle starting at 0.3.
    Triangle(p, QRectF(box.left(), box.top(), box.width() * 0.7, box.height()), 0, ink.symbol);
    p.fillRect(QRectF(box.right() - box.width() * 0.2, box.top(), box.width() * 0.2, box.height()),
               ink.symbol);
}

void DrawStepBackward(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QRectF box = Inner(r, 0.44);
    p.fillRect(QRectF(box.left(), box.top(), box.width() * 0.2, box.height()), ink.symbol);
    Triangle(p, QRectF(box.left() + box.width() * 0.3, box.top(), box.width() * 0.7, box.height()), 2,
             ink.symbol);
}

// Draws the in and out symbols as three sides of a square. An opening bracket is open on the right
// and a closing one on the left; filled adds a four-pixel dot in the middle, which tells the mark
// symbols from the plain in and out points.
void Bracket(QPainter& p, const QRectF& r, bool opening, bool filled, const QColor& color)
{
    const QRectF box = Inner(r, 0.46);
    // The mitre join keeps the bracket's corners square, and the flat caps stop its arms exactly
    // at the edge of the box.
    p.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF line;
    if (opening)
    {
        line << box.topRight() << box.topLeft() << box.bottomLeft() << box.bottomRight();
    }
    else
    {
        line << box.topLeft() << box.topRight() << box.bottomRight() << box.bottomLeft();
    }
    p.drawPolyline(line);
    if (filled)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(box.center().x() - 2, box.center().y() - 2, 4, 4));
    }
}

void DrawInpoint(QPainter& p, const QRectF& r, const Ink& ink)
{
    Bracket(p, r, true, false, ink.symbol);
}

void DrawOutpoint(QPainter& p, const QRectF& r, const Ink& ink)
{
    Bracket(p, r, false, false, ink.symbol);
}

void DrawMarkIn(QPainter& p, const QRectF& r, const Ink& ink)
{
    Bracket(p, r, true, true, ink.symbol);
}

void DrawMarkOut(QPainter& p, const QRectF& r, const Ink& ink)
{
    Bracket(p, r, false, true, ink.symbol);
}

void DrawLoop(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QRectF box = Inner(r, 0.5);
    p.setPen(QPen(ink.symbol, 2.0));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
    // starts at 30 degrees and sweeps 300, so the gap of 60 degrees faces right, and the arrowhead
    // goes near its upper end.
    p.drawArc(box, 30 * 16, 300 * 16);
    Triangle(p, QRectF(box.right() - 4, box.top() - 1, 7, 7), 1, ink.symbol);
}

void DrawTrash(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QRectF box = Inner(r, 0.46);
    p.setPen(QPen(ink.symbol, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(box.left(), box.top() + 2), QPointF(box.right(), box.top() + 2));
    // The body is drawn two pixels below the lid line and two pixels narrower on each side. These
    // offsets are in pixels while the box scales, so they suit images of about 30 pixels, where
    // the box is 13.8.
    p.drawRect(QRectF(box.left() + 2, box.top() + 4, box.width() - 4, box.height() - 4));
    p.drawLine(QPointF(box.center().x(), box.top() + 6), QPointF(box.center().x(), box.bottom() - 2));
}

void DrawGear(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QRectF box = Inner(r, 0.5);
    const QPointF c = box.center();
    const qreal outer = box.width() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(ink.symbol);
    for (int tooth = 0; tooth < 8; ++tooth)
    {
        // Each tooth is drawn at the top of the wheel in a coordinate system turned about its
        // centre, 45 degrees further each time. Saving and restoring around it keeps the
        // translations and rotations from adding up and leaves the painter unturned for the disc.
        p.save();
        p.translate(c);
        p.rotate(tooth * 45.0);
        p.drawRect(QRectF(-1.5, -outer, 3, 4));
        p.restore();
    }
    p.drawEllipse(c, outer * 0.72, outer * 0.72);
    p.setBrush(QColor(0, 0, 0, 0));
    // In source mode the transparent brush replaces the pixels and cuts a hole through the wheel;
    // with normal blending a transparent colour would change nothing. This needs an image with an
    // alpha channel, which WriteImage supplies, and it would also cut through anything drawn
    // beneath the gear.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawEllipse(c, outer * 0.3, outer * 0.3);
    // Goes back to normal blending, since anything painted later in source mode would overwrite
    // the image at its own alpha instead of mixing with it.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void DrawInfo(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QRectF box = Inner(r, 0.5);
    p.setPen(QPen(ink.symbol, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box);
    // The ring needs a pen and no fill, while the dot and the stem need a fill and no pen. Keeping
    // the pen would thicken both by its width.
    p.setPen(Qt::NoPen);
    p.setBrush(ink.symbol);
    p.drawEllipse(QRectF(box.center().x() - 1.2, box.top() + box.height() * 0.22, 2.4, 2.4));
    p.drawRect(QRectF(box.center().x() - 1, box.top() + box.height() * 0.42, 2, box.height() * 0.38));
}

void DrawPencil(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(QPen(ink.symbol, 2.5, Qt::SolidLine, Qt::FlatCap));
    // Works from the full rectangle with offsets in pixels, so the shape is meant for the 16 by 16
    // image it is listed with. The thick line is the shaft, and the thin one continues it to the
    // point at the lower left.
    p.drawLine(QPointF(r.left() + 4, r.bottom() - 4), QPointF(r.right() - 3, r.top() + 3));
    p.setPen(QPen(ink.symbol, 1.0));
    p.drawLine(QPointF(r.left() + 2, r.bottom() - 2), QPointF(r.left() + 4, r.bottom() - 4));
}

void DrawEdl(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QRectF box = Inner(r, 0.5);
    for (int line = 0; line < 4; ++line)
    {
        // Spreads four rows over the whole height of the box, hence the division by 3. Each row is
        // a small bullet and a line two pixels shorter than the one above: in a 15-pixel box the
        // lines measure 11, 9, 7 and 5.
        const qreal y = box.top() + line * box.height() / 3.0;
        p.fillRect(QRectF(box.left(), y - 0.75, 2, 1.5), ink.symbol);
        p.fillRect(QRectF(box.left() + 4, y - 0.75, box.width() - 4 - line * 2, 1.5), ink.symbol);
    }
}

void DrawSearch(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QRectF box = Inner(r, 0.7);
    p.setPen(QPen(ink.symbol, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(box.left(), box.top(), box.width() * 0.65, box.height() * 0.65));
    p.setPen(QPen(ink.symbol, 2.0, Qt::SolidLine, Qt::RoundCap));
    // The handle starts just outside the rim. The lens has its centre and radius at 0.325 of the
    // box, so its rim crosses the diagonal at about 0.555, and the handle begins at 0.58.
    p.drawLine(QPointF(box.left() + box.width() * 0.58, box.top() + box.height() * 0.58), box.bottomRight());
}

void DrawCamera(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QRectF box = Inner(r, 0.56);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.symbol);
    p.drawRoundedRect(
        QRectF(box.left(), box.top() + box.height() * 0.25, box.width() * 0.7, box.height() * 0.6), 2, 2);
    QPolygonF lens;
    // The lens is a triangle with its tip towards the body, 0.02 of the box away from it. Its far
    // side runs from 0.25 to 0.85 of the height, the same span as the body.
    lens << QPointF(box.left() + box.width() * 0.72, box.center().y())
         << QPointF(box.right(), box.top() + box.height() * 0.25)
         << QPointF(box.right(), box.bottom() - box.height() * 0.15);
    p.drawPolygon(lens);
}

void DrawAudio(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QRectF box = Inner(r, 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.symbol);
    QPolygonF speaker;
    // The outline runs round the magnet at the left and the cone that widens to the middle of the
    // box. The right half is left for the two sound waves.
    speaker << QPointF(box.left(), box.top() + box.height() * 0.35)
            << QPointF(box.left() + box.width() * 0.25, box.top() + box.height() * 0.35)
            << QPointF(box.left() + box.width() * 0.5, box.top())
            << QPointF(box.left() + box.width() * 0.5, box.bottom())
            << QPointF(box.left() + box.width() * 0.25, box.top() + box.height() * 0.65)
            << QPointF(box.left(), box.top() + box.height() * 0.65);
    p.drawPolygon(speaker);
    p.setPen(QPen(ink.symbol, 1.5));
    p.setBrush(Qt::NoBrush);
    // Both waves start at minus 50 degrees and sweep 100, so they lie evenly about three o'clock
    // and open towards the speaker.
    p.drawArc(QRectF(box.left() + box.width() * 0.3, box.top() + box.height() * 0.2, box.width() * 0.5,
                     box.height() * 0.6),
              -50 * 16, 100 * 16);
    p.drawArc(QRectF(box.left() + box.width() * 0.2, box.top(), box.width() * 0.8, box.height()), -50 * 16,
              100 * 16);
}

void DrawVideo(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QRectF box = Inner(r, 0.66);
    p.setPen(QPen(ink.symbol, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    for (int hole = 0; hole < 3; ++hole)
    {
        // Places the perforations in pairs along the top and bottom edges. In a 24-pixel image the
        // box is 15.84 wide, so the holes start about 2, 6.7 and 11.5 pixels in from its left
        // edge.
        const qreal x = box.left() + 2 + hole * (box.width() - 4) / 2.5;
        p.fillRect(QRectF(x, box.top() + 1.5, 2, 2), ink.symbol);
        p.fillRect(QRectF(x, box.bottom() - 3.5, 2, 2), ink.symbol);
    }
}

void DrawAudioVideo(QPainter& p, const QRectF& r, const Ink& ink)
{
    // The two symbols overlap: in a 24-pixel image the film covers 18 by 18 from the top left and
    // the speaker 15.6 by 15.6 from 8.4, 8.4. The film is drawn first so that the speaker lies on
    // top. Each sets its own pen and brush.
    DrawVideo(p, QRectF(r.left(), r.top(), r.width() * 0.75, r.height() * 0.75), ink);
    DrawAudio(
        p,
        QRectF(r.left() + r.width() * 0.35, r.top() + r.height() * 0.35, r.width() * 0.65, r.height() * 0.65),
        ink);
}

void DrawStillImage(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QRectF box = Inner(r, 0.66);
    p.setPen(QPen(ink.symbol, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    QPolygonF hills;
    // The points trace two peaks, at 0.4 and 0.75 of the width, with a dip between them. The base
    // stays one pixel inside the frame.
    hills << QPointF(box.left() + 1, box.bottom() - 1)
          << QPointF(box.left() + box.width() * 0.4, box.top() + box.height() * 0.4)
          << QPointF(box.left() + box.width() * 0.6, box.top() + box.height() * 0.65)
          << QPointF(box.left() + box.width() * 0.75, box.top() + box.height() * 0.5)
          << QPointF(box.right() - 1, box.bottom() - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.symbol);
    p.drawPolygon(hills);
}

void DrawTape(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QRectF box = Inner(r, 0.7);
    p.setPen(QPen(ink.symbol, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, 2, 2);
    p.drawEllipse(QPointF(box.left() + box.width() * 0.3, box.center().y()), 2.5, 2.5);
    p.drawEllipse(QPointF(box.left() + box.width() * 0.7, box.center().y()), 2.5, 2.5);
}

void DrawPlayback(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QRectF box = Inner(r, 0.7);
    p.setPen(QPen(ink.symbol, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, 2, 2);
    // The triangle is placed inside the already reduced box, so the two fractions multiply: 24
    // times 0.7 times 0.5 gives 8.4 pixels.
    Triangle(p, Inner(box, 0.5), 0, ink.symbol);
}

void DrawOutput(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QRectF box = Inner(r, 0.66);
    p.setPen(QPen(ink.symbol, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(box.left(), box.top() + box.height() * 0.2, box.width() * 0.6, box.height() * 0.8));
    // The arrow starts in the centre of the box and leaves through the top right corner of the
    // area. The frame covers only 0.6 of the width and the lower 0.8 of the height, which gives
    // the shaft room to stick out.
    p.drawLine(QPointF(box.center().x(), box.center().y()), QPointF(box.right(), box.top()));
    Triangle(p, QRectF(box.right() - 5, box.top() - 1, 6, 6), 3, ink.symbol);
}

void DrawRemote(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QRectF box = Inner(r, 0.66);
    p.setPen(QPen(ink.symbol, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(box.center().x(), box.center().y()), QPointF(box.center().x(), box.bottom()));
    // The two arcs share a centre, one at half the size of the other. They run from 30 to 150
    // degrees, so they sit evenly above the mast like waves leaving its tip.
    p.drawArc(Inner(box, 0.5), 30 * 16, 120 * 16);
    p.drawArc(box, 30 * 16, 120 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.symbol);
    p.drawEllipse(box.center(), 1.8, 1.8);
}

void DrawUnknown(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QRectF box = Inner(r, 0.6);
    p.setPen(QPen(ink.symbol, 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.symbol);
    p.drawEllipse(box.center(), 2, 2);
}

void DrawWarning(QPainter& p, const QRectF& r, const Ink&)
{
    QPolygonF sign;
    sign << QPointF(r.center().x(), r.top() + 1) << QPointF(r.right() - 1, r.bottom() - 1)
         << QPointF(r.left() + 1, r.bottom() - 1);
    p.setPen(Qt::NoPen);
    // The sign keeps its own yellow whatever the state, so the ink is not read. The dark stem and
    // dot are painted after the triangle and lie on top of it.
    p.setBrush(QColor(221, 186, 7));
    p.drawPolygon(sign);
    p.fillRect(QRectF(r.center().x() - 1, r.top() + r.height() * 0.35, 2, r.height() * 0.3),
               QColor(30, 30, 30));
    p.fillRect(QRectF(r.center().x() - 1, r.bottom() - 4, 2, 2), QColor(30, 30, 30));
}

void PlusMinus(QPainter& p, const QRectF& r, bool plus, const QColor& color)
{
    const QRectF box = Inner(r, 0.5);
    // The horizontal stroke is common to both signs; plus adds the vertical one through the same
    // centre. Both are two pixels thick whatever the size of the image.
    p.fillRect(QRectF(box.left(), box.center().y() - 1, box.width(), 2), color);
    if (plus)
    {
        p.fillRect(QRectF(box.center().x() - 1, box.top(), 2, box.height()), color);
    }
}

void DrawPlus(QPainter& p, const QRectF& r, const Ink& ink)
{
    PlusMinus(p, r, true, ink.symbol);
}

void DrawPlusButton(QPainter& p, const QRectF& r, const Ink& ink)
{
    Panel(p, r, ink, 3.0);
    // The sign has to follow Panel, whose gradient would otherwise cover it.
    PlusMinus(p, r, true, ink.symbol);
}

void DrawMinusButton(QPainter& p, const QRectF& r, const Ink& ink)
{
    Panel(p, r, ink, 3.0);
    PlusMinus(p, r, false, ink.symbol);
}

void DrawComboboxIcon(QPainter& p, const QRectF& r, const Ink& ink)
{
    // Unlike the arrows it takes the full rectangle without a margin. In the 9 by 6 image the
    // height is the shorter side, so h is 3.
    Triangle(p, r, 1, ink.symbol);
}

void CheckMark(QPainter& p, const QRectF& r, const QColor& color, qreal width)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF mark;
    // The three points are fractions of the rectangle, so the same tick serves a whole image and
    // the inside of a checkbox. The width of the stroke does not scale and is passed in by the
    // caller.
    mark << QPointF(r.left() + r.width() * 0.15, r.top() + r.height() * 0.55)
         << QPointF(r.left() + r.width() * 0.42, r.top() + r.height() * 0.8)
         << QPointF(r.left() + r.width() * 0.88, r.top() + r.height() * 0.2);
    p.drawPolyline(mark);
}

void DrawCheckmark(QPainter& p, const QRectF& r, const Ink& ink)
{
    // Uses fixed greys rather than the symbol's colour, so of the whole ink only the disabled flag
    // has an effect here.
    CheckMark(p, r, ink.disabled ? QColor(100, 100, 100, 170) : QColor(206, 206, 206), 2.0);
}

void DrawCheckbox(QPainter& p, const QRectF& r, const Ink& ink)
{
    // The box is painted with a fresh ink that knows only normal and disabled. A checked box
    // therefore keeps the neutral chrome, and its yellow appears in the tick alone.
    Panel(p, r, InkForState(ink.disabled ? QStringLiteral("disabled") : QString()), 2.5);
    if (ink.symbol.lightness() > 190 || ink.symbol.lightness() < 100)
    {
        // Hover and press show on the box's frame.
        p.setPen(QPen(ink.symbol, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
    }
    if (ink.checked)
    {
        // The tick is drawn last so that it lies over both the box and the frame.
        CheckMark(p, Inner(r, 0.75), ink.symbol, 2.0);
    }
}

void DrawRadio(QPainter& p, const QRectF& r, const Ink& ink)
{
    const Ink plain = InkForState(ink.disabled ? QStringLiteral("disabled") : QString());
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0.0, plain.top);
    fill.setColorAt(1.0, plain.bottom);
    // An unchecked ring takes half the brightness of the symbol, so it follows hover: 178 gives 89
    // and 240 gives 120. A checked one uses the neutral border and shows its state in the dot. The
    // fill always comes from the neutral ink, as in the checkbox.
    p.setPen(QPen(ink.checked ? plain.border : ink.symbol.darker(200), 1.0));
    p.setBrush(fill);
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    if (ink.checked)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(ink.symbol);
        p.drawEllipse(Inner(r, 0.4));
    }
}

void DrawCapture(QPainter& p, const QRectF& r, const Ink& ink)
{
    // The status light: grey while previewing, red while recording.
    const QColor color = ink.symbol.lightness() < 150 ? QColor(181, 57, 49) : QColor(136, 136, 136);
    // Pressed stands for recording: it lowers the symbol from 178 to about 137, which is under the
    // threshold of 150 and turns the light red. Any change to the pressed factor in InkForState
    // must keep the two states on opposite sides of it.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(r.center().x() - 4, r.center().y() - 4, 8, 8));
}

void DrawSliderHandle(QPainter& p, const QRectF& r, const Ink& ink)
{
    // The centre of the gradient is moved up and to the left by 0.15 of the size, so the handle
    // looks like a ball lit from that side. All distances are relative, so the 13 and 21 pixel
    // versions look alike.
    QRadialGradient fill(r.center() - QPointF(r.width() * 0.15, r.height() * 0.15), r.width() * 0.6);
    fill.setColorAt(0.0, ink.symbol.lighter(115));
    fill.setColorAt(1.0, ink.symbol.darker(170));
    p.setPen(QPen(QColor(15, 15, 15), 1.0));
    p.setBrush(fill);
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

void DrawTimelineHandle(QPainter& p, const QRectF& r, const Ink& ink)
{
    QPolygonF handle;
    // A rectangle that ends in a point: the sides stop half a width above the bottom, which makes
    // the tip a right angle. At 11 by 18 they stop at y = 12.5 and the point lies at 5.5, 18.
    handle << r.topLeft() << r.topRight() << QPointF(r.right(), r.bottom() - r.width() / 2)
           << QPointF(r.center().x(), r.bottom()) << QPointF(r.left(), r.bottom() - r.width() / 2);
    p.setPen(QPen(QColor(15, 15, 15), 1.0));
    p.setBrush(ink.symbol);
    p.drawPolygon(handle);
}

void DrawTimelineInpoint(QPainter& p, const QRectF& r, const Ink& ink)
{
    // Green marks the start and red, in DrawTimelineOutpoint, the end. The normal symbol grey is
    // ignored, while the disabled one is used as it is so that both markers fade alike.
    const QColor color = ink.disabled ? ink.symbol : QColor(96, 190, 96);
    p.fillRect(QRectF(r.left(), r.top(), 2, r.height()), color);
    // The flag fills the upper half beside the two-pixel staff and points to the right, into the
    // marked range. The out point mirrors this with its staff on the right edge.
    Triangle(p, QRectF(r.left() + 2, r.top(), r.width() - 2, r.height() / 2), 0, color);
}

void DrawTimelineOutpoint(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QColor color = ink.disabled ? ink.symbol : QColor(190, 96, 96);
    p.fillRect(QRectF(r.right() - 2, r.top(), 2, r.height()), color);
    Triangle(p, QRectF(r.left(), r.top(), r.width() - 2, r.height() / 2), 2, color);
}

// --- the catalogue ------------------------------------------------------------------------------

// One family of images: the name, how to draw it, its size, and its states separated by "|", where an
// empty state is the normal one and names the file after the family alone.
struct ImageFamily
{
    // Becomes the stem of the file name. Two rows may share it if their states differ:
    // slider-handle is listed twice because its big versions have another size.
    const char* name;
    DrawFunction draw;
    int width;
    int height;
    // A leading bar yields an empty first part and thereby the normal image; without it, as in the
    // big slider handles, no file named after the family alone comes from that row. The words must
    // be ones that InkForState knows if they are to change the colours.
    const char* states;
};

// Each row gives one image per state, so the button row makes six files, from button.png to
// button-checked-hover.png. The style sheets refer to images by name, so a renamed family or a
// dropped state changes the names the resource file offers.
constexpr ImageFamily kSlateFamilies[] = {
    {"arrow-down", DrawArrowDown, 9, 9, "|hover|pressed|disabled"},
    {"arrow-left", DrawArrowLeft, 9, 9, "|hover|pressed|disabled"},
    {"arrow-right", DrawArrowRight, 9, 9, "|hover|pressed|disabled"},
    {"arrow-up", DrawArrowUp, 9, 9, "|hover|pressed|disabled"},
    {"audio", DrawAudio, 24, 24, "|disabled|active|offline"},
    {"audio-video", DrawAudioVideo, 24, 24, "|disabled|active|offline"},
    {"background", DrawBackground, 64, 64, ""},
    {"backward", DrawBackward, 30, 30, "|pressed|disabled"},
    {"button", DrawButton, 30, 30, "|hover|pressed|disabled|checked|checked-hover"},
    {"camera", DrawCamera, 30, 30, "|pressed|disabled"},
    {"capture", DrawCapture, 13, 9, "|pressed"},
    {"checkbox", DrawCheckbox, 15, 15,
     "|hover|pressed|disabled|checked|checked-hover|checked-pressed|checked-disabled"},
    {"checkmark", DrawCheckmark, 12, 12, "|disabled"},
    {"combobox", DrawCombobox, 30, 22, "|hover|pressed|disabled"},
    {"combobox-icon", DrawComboboxIcon, 9, 6, "|disabled"},
    {"edl", DrawEdl, 30, 30, "|pressed|disabled"},
    {"forward", DrawForward, 30, 30, "|pressed|disabled"},
    {"frame", DrawFrame, 24, 24, "|disabled"},
    {"gear", DrawGear, 30, 30, "|pressed|disabled"},
    {"icon-strip-frame", DrawIconStripFrame, 24, 24, ""},
    {"info", DrawInfo, 30, 30, "|pressed|disabled"},
    {"inpoint", DrawInpoint, 30, 30, "|pressed|disabled"},
    {"lineedit", DrawLineEdit, 24, 22, "|hover|disabled"},
    {"lineedit-rounded", DrawLineEditRounded, 24, 22, "|disabled"},
    {"loop", DrawLoop, 30, 30, "|hover|disabled|checked|checked-hover|checked-disabled"},
    {"mark-in", DrawMarkIn, 30, 30, "|pressed|disabled"},
    {"mark-out", DrawMarkOut, 30, 30, "|pressed|disabled"},
    {"minusbutton", DrawMinusButton, 18, 18, "|hover|pressed|disabled"},
    {"outpoint", DrawOutpoint, 30, 30, "|pressed|disabled"},
    {"output", DrawOutput, 24, 24, "|disabled"},
    {"pause", DrawPause, 30, 30, "|pressed|disabled"},
    {"pencil", DrawPencil, 16, 16, "|pressed|disabled"},
    {"play", DrawPlay, 30, 30, "|pressed|disabled"},
    {"playback", DrawPlayback, 24, 24, "|disabled"},
    {"plus", DrawPlus, 16, 16, "|hover|pressed|disabled"},
    {"plusbutton", DrawPlusButton, 18, 18, "|hover|pressed|disabled"},
    {"radio", DrawRadio, 15, 15,
     "|hover|pressed|disabled|checked|checked-hover|checked-pressed|checked-disabled"},
    {"record", DrawRecord, 30, 30, "|pressed|disabled"},
    {"record2", DrawRecord2, 30, 30, "|hover|pressed|disabled|checked|checked-hover|checked-disabled"},
    {"remote", DrawRemote, 24, 24, "|hover|disabled|checked|checked-hover|checked-disabled"},
    {"search", DrawSearch, 16, 16, "|pressed|disabled"},
    {"search-frame", DrawSearchFrame, 24, 22, ""},
    {"segment-end", DrawSegmentEnd, 24, 24, "|hover|pressed|disabled|checked"},
    {"segment-inner", DrawSegmentInner, 24, 24, "|hover|pressed|disabled|checked"},
    {"segment-start", DrawSegmentStart, 24, 24, "|hover|pressed|disabled|checked"},
    {"slider-groove", DrawSliderGroove, 24, 6, "|disabled"},
    {"slider-handle", DrawSliderHandle, 13, 13, "|hover|pressed|disabled"},
    {"slider-handle", DrawSliderHandle, 21, 21, "big|big-hover|big-pressed|big-disabled"},
    {"splitter-horizontal-handle", DrawSplitterHorizontal, 6, 24, ""},
    {"splitter-vertical-handle", DrawSplitterVertical, 24, 6, ""},
    {"step-backward", DrawStepBackward, 30, 30, "|pressed|disabled"},
    {"step-forward", DrawStepForward, 30, 30, "|pressed|disabled"},
    {"still-image", DrawStillImage, 24, 24, "|disabled|active|offline"},
    {"stop", DrawStop, 30, 30, "|hover|pressed|disabled"},
    {"tape", DrawTape, 24, 24, "|disabled"},
    {"timecode-background", DrawTimecodeBackground, 32, 32, ""},
    {"timecode-vertical-delimiter", DrawTimecodeDelimiter, 2, 32, ""},
    {"timeline-active-area", DrawTimelineActive, 24, 8, ""},
    {"timeline-handle", DrawTimelineHandle, 11, 18, "|hover|pressed|disabled"},
    {"timeline-inpoint", DrawTimelineInpoint, 9, 18, "|disabled"},
    {"timeline-outpoint", DrawTimelineOutpoint, 9, 18, "|disabled"},
    {"transport-background", DrawTransportBackground, 32, 60, ""},
    {"trash", DrawTrash, 30, 30, "|pressed|disabled"},
    {"unknown", DrawUnknown, 24, 24, "|disabled"},
    {"video", DrawVideo, 24, 24, "|disabled|active|offline"},
    {"warning", DrawWarning, 16, 16, ""},
};

// The images of every look, beside their own style sheets.
struct ImageFile
{
    // The file name with its extension in the fixed tables. For an entry that main builds from a
    // family it is the bare family name, which does no harm because WriteImage gets the full path
    // separately and does not read this field.
    const char* file;
    DrawFunction draw;
    int width;
    int height;
    // A borrowed pointer. The tables point it at literals, but main points it into a temporary
    // byte array that has to outlive the entry.
    const char* state;
};

void DrawHandleHorizontal(QPainter& p, const QRectF& r, const Ink& ink)
{
    // Three dots around the centre, at 4, 8 and 12 in a 16-pixel image. They take the symbol's
    // colour, so WriteImage can tint them, unlike the dots of the slate splitters.
    for (qreal x = r.center().x() - 4; x <= r.center().x() + 4; x += 4)
    {
        p.fillRect(QRectF(x - 1, r.center().y() - 1, 2, 2), ink.symbol);
    }
}

void DrawHandleVertical(QPainter& p, const QRectF& r, const Ink& ink)
{
    for (qreal y = r.center().y() - 4; y <= r.center().y() + 4; y += 4)
    {
        p.fillRect(QRectF(r.center().x() - 1, y - 1, 2, 2), ink.symbol);
    }
}

void Logo(QPainter& p, const QRectF& r, const QColor& ink, const QColor& ground = QColor(0, 0, 0, 0))
{
    // An aperture of six blades beside three bars of rising height; the gaps show the ground colour,
    // or let through what lies under the image when the ground is transparent.
    const qreal size = std::min(r.width() * 0.45, r.height());
    const QRectF aperture(r.left(), r.center().y() - size / 2, size, size);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(aperture);
    p.setBrush(ground);
    // Source mode lets the ground replace what was painted. With the default transparent ground
    // this cuts real holes in the disc, and with an opaque one it paints the gaps in that colour.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int blade = 0; blade < 6; ++blade)
    {
        p.save();
        p.translate(aperture.center());
        p.rotate(blade * 60.0);
        // Each slit runs from the rim at 0.5 of the size inwards to 0.16, exactly the radius of
        // the hole drawn after the loop, so slits and hole join into one shape. The rotation is
        // undone after each blade.
        p.drawRect(QRectF(-size * 0.02, -size * 0.5, size * 0.04, size * 0.34));
        p.restore();
    }
    p.drawEllipse(aperture.center(), size * 0.16, size * 0.16);
    // The red dot and the bars need normal blending again, so that their soft edges mix with what
    // is already there.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setBrush(QColor(181, 57, 49));
    p.drawEllipse(aperture.center(), size * 0.08, size * 0.08);
    p.setBrush(ink);
    // The rest of the width is split into five bar widths, and the bars start at 0.8, 2.2 and 3.6
    // of them. For the splash that is 180 / 5 = 36, with bars 54, 84 and 114 high, all standing on
    // the bottom line of the aperture.
    const qreal barWidth = (r.right() - aperture.right()) / 5.0;
    for (int bar = 0; bar < 3; ++bar)
    {
        const qreal height = size * (0.45 + 0.25 * bar);
        p.drawRect(QRectF(aperture.right() + barWidth * (0.8 + 1.4 * bar), aperture.bottom() - height,
                          barWidth, height));
    }
}

void DrawLogoForLight(QPainter& p, const QRectF& r, const Ink&)
{
    // Dark ink for light surroundings, on a transparent ground so that the window shows through
    // the gaps. DrawLogoForBlack is its light counterpart.
    Logo(p, r.adjusted(2, 2, -2, -2), QColor(40, 40, 40));
}

void DrawLogoForBlack(QPainter& p, const QRectF& r, const Ink&)
{
    Logo(p, r.adjusted(2, 2, -2, -2), QColor(206, 206, 206));
}

void DrawAppIcon(QPainter& p, const QRectF& r, const Ink&)
{
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0.0, QColor(70, 70, 70));
    fill.setColorAt(1.0, QColor(24, 24, 24));
    // The outline grows with the image, to about 17 pixels at a width of 2028, so that it does not
    // vanish when the icon is scaled down.
    p.setPen(QPen(QColor(10, 10, 10), r.width() / 120));
    p.setBrush(fill);
    const QRectF body =
        r.adjusted(r.width() * 0.04, r.height() * 0.04, -r.width() * 0.04, -r.height() * 0.04);
    p.drawRoundedRect(body, r.width() * 0.18, r.width() * 0.18);
    // An opaque ground is passed because a transparent one would cut holes right through the icon.
    // The grey 47 is the middle of the gradient from 70 to 24, which is its colour around the
    // logo's centre line.
    Logo(
        p,
        body.adjusted(body.width() * 0.12, body.height() * 0.25, -body.width() * 0.12, -body.height() * 0.25),
        QColor(206, 206, 206), QColor(47, 47, 47));
}

void DrawSplash(QPainter& p, const QRectF& r, const Ink&)
{
    QRadialGradient fill(r.center(), r.width() * 0.7);
    fill.setColorAt(0.0, QColor(46, 46, 46));
    fill.setColorAt(1.0, QColor(12, 12, 12));
    p.fillRect(r, fill);
    // The logo is a fixed 300 by 120 pixels about the centre, and the yellow line below has the
    // same width. The ground is close to the gradient's tone near the middle, so the gaps do not
    // stand out.
    Logo(p, QRectF(r.center().x() - 150, r.center().y() - 60, 300, 120), QColor(206, 206, 206),
         QColor(44, 44, 44));
    p.fillRect(QRectF(r.center().x() - 150, r.center().y() + 80, 300, 2), QColor(221, 186, 7));
}

// Names with their sizes and states, in the form main puts into the resource file. Rows that are
// neither checked nor disabled are drawn in the grey that main passes to WriteImage; the others
// keep the colours of their state.
constexpr ImageFile kMediaFiles[] = {
    {"left-8.png", DrawArrowLeft, 8, 8, ""},
    {"left-16.png", DrawArrowLeft, 16, 16, ""},
    {"left-32.png", DrawArrowLeft, 32, 32, ""},
    {"right-8.png", DrawArrowRight, 8, 8, ""},
    {"right-16.png", DrawArrowRight, 16, 16, ""},
    {"right-32.png", DrawArrowRight, 32, 32, ""},
    {"up-8.png", DrawArrowUp, 8, 8, ""},
    {"up-16.png", DrawArrowUp, 16, 16, ""},
    {"up-32.png", DrawArrowUp, 32, 32, ""},
    {"down-8.png", DrawArrowDown, 8, 8, ""},
    {"down-16.png", DrawArrowDown, 16, 16, ""},
    {"down-32.png", DrawArrowDown, 32, 32, ""},
    {"handle-horiz-16.png", DrawHandleHorizontal, 16, 16, ""},
    {"handle-vert-16.png", DrawHandleVertical, 16, 16, ""},
    {"checkbox-17x17.png", DrawCheckbox, 17, 17, ""},
    {"checkbox-checked-17x17.png", DrawCheckbox, 17, 17, "checked"},
    {"checkbox-pressed-17x17.png", DrawCheckbox, 17, 17, "pressed"},
    {"checkbox-disabled-17x17.png", DrawCheckbox, 17, 17, "disabled"},
    {"checkbox-checked-pressed-17x17.png", DrawCheckbox, 17, 17, "checked-pressed"},
    {"checkbox-checked-disabled-17x17.png", DrawCheckbox, 17, 17, "checked-disabled"},
    {"radio-17x17.png", DrawRadio, 17, 17, ""},
    {"radio-checked-17x17.png", DrawRadio, 17, 17, "checked"},
    {"radio-pressed-17x17.png", DrawRadio, 17, 17, "pressed"},
    {"radio-disabled-17x17.png", DrawRadio, 17, 17, "disabled"},
    {"radio-checked-disabled-17x17.png", DrawRadio, 17, 17, "checked-disabled"},
    {"checkmark-12x12.png", DrawCheckmark, 12, 12, ""},
    {"checkmark-disabled-12x12.png", DrawCheckmark, 12, 12, "disabled"},
    {"position-indicator-horiz.png", DrawTimelineHandle, 11, 18, ""},
    {"position-indicator-vert.png", DrawArrowRight, 12, 11, ""},
    {"sort-up.png", DrawArrowUp, 8, 8, ""},
    {"sort-down.png", DrawArrowDown, 8, 8, ""},
    {"spin-up-8x8.png", DrawArrowUp, 8, 8, ""},
    {"spin-down-8x8.png", DrawArrowDown, 8, 8, ""},
    {"spin-up-disabled-8x8.png", DrawArrowUp, 8, 8, "disabled"},
    {"spin-down-disabled-8x8.png", DrawArrowDown, 8, 8, "disabled"},
    {"branch-closed.png", DrawArrowRight, 9, 9, ""},
    {"branch-open.png", DrawArrowDown, 9, 9, ""},
    {"search-icon.png", DrawSearch, 16, 16, ""},
    {"ekvlogo.png", DrawLogoForLight, 128, 64, ""},
    {"ekvlogo_for_on_black.png", DrawLogoForBlack, 128, 64, ""},
};

constexpr ImageFile kApplicationFiles[] = {
    {"app.png", DrawAppIcon, 2028, 1940, ""},
    {"splash.png", DrawSplash, 648, 364, ""},
};

// Paints one image and saves it as PNG. A null symbol keeps the colours that belong to the state.
// On failure it reports the path and returns false, leaving it to main to carry on with the other
// images.
bool WriteImage(const QString& path, const ImageFile& file, const QColor* symbol)
{
    QImage image(file.width, file.height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before painting; whatever the
    // draw function leaves untouched stays transparent.
    image.fill(Qt::transparent);
    Ink ink = InkForState(QString::fromLatin1(file.state));
    // Checked and disabled entries are left alone because their colour is what shows the state.
    // The replacement affects the symbol only, not the chrome.
    if (symbol != nullptr && !ink.disabled && !ink.checked)
    {
        ink.symbol = *symbol;
    }
    {
        // The painter lives in its own block so that it has finished with the image before save
        // reads it.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        file.draw(painter, QRectF(0, 0, file.width, file.height), ink);
    }
    if (!image.save(path, "PNG"))
    {
        std::fprintf(stderr, "ekv_image_maker: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool WriteText(const QString& path, const QString& text)
{
    // Opened without text mode, so line ends are written as they stand on every platform. A file
    // that cannot be opened is reported here, while a short write shows only in the return value.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    {
        std::fprintf(stderr, "ekv_image_maker: cannot write %s\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size();
}

QString QrcEntry(const QString& alias, const QString& path)
{
    // The alias is the name inside the program's resources, and the path is where the resource
    // compiler finds the file, relative to the collection file unless absolute. Passing both to
    // one arg call fills them in together, so a percent sign in the alias is not taken for a
    // placeholder.
    return QStringLiteral("    <file alias=\"%1\">%2</file>\n").arg(alias, path);
}
} // namespace

// Returns 0 when everything was written, 1 when something failed and 2 for a wrong call. No
// QGuiApplication is created, which is enough for painting shapes into a QImage; drawing text here
// would need one.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: ekv_image_maker <output folder> <style sheet folder>\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    const QDir styles(QString::fromLocal8Bit(argv[2]));
    const QString lookDir = output.filePath(QStringLiteral("ekvapp"));
    const QString appDir = output.filePath(QStringLiteral("skirvandel"));
    // mkpath makes the missing parents as well, so the slate folder brings the media folder with
    // it, and folders that already exist are not an error. This has to come first because saving
    // an image does not create folders.
    if (!QDir().mkpath(lookDir + QStringLiteral("/media/slate")) ||
        !QDir().mkpath(appDir + QStringLiteral("/media")))
    {
        std::fprintf(stderr, "ekv_image_maker: cannot make the output folders\n");
        return 1;
    }

    bool ok = true;
    QString look = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/ekvapp\">\n");
    for (const char* sheet : {"grey.css", "dark.css", "slate.css"})
    {
        // The sheets are not copied; the collection refers to them by absolute path in their own
        // folder. The alias keeps them under styles/, so a program finds the first as
        // :/ekvapp/styles/grey.css.
        look += QrcEntry(QStringLiteral("styles/") + QLatin1String(sheet),
                         styles.absoluteFilePath(QLatin1String(sheet)));
    }

    const QColor mediaInk(128, 128, 128);
    for (const ImageFile& file : kMediaFiles)
    {
        const QString name = QStringLiteral("media/") + QLatin1String(file.file);
        // The write stands before "&& ok" on purpose: in the other order the first failure would
        // skip all later writes. This way each image is tried, and one failure still makes the
        // exit code 1.
        ok = WriteImage(lookDir + QLatin1Char('/') + name, file, &mediaInk) && ok;
        // The name serves as alias and path alike, since the images lie beneath the folder that
        // holds the collection file.
        look += QrcEntry(name, name);
    }

    for (const ImageFamily& family : kSlateFamilies)
    {
        // Empty parts must be kept, as split does by default, because they stand for the normal
        // state. A family without any bar still yields one part and thus one image.
        for (const QString& state : QString::fromLatin1(family.states).split(QLatin1Char('|')))
        {
            // Joins family and state with a hyphen, so "checkbox" with "checked-hover" becomes
            // checkbox-checked-hover, while an empty state adds no hyphen.
            const QString base =
                QLatin1String(family.name) + (state.isEmpty() ? QString() : QLatin1Char('-') + state);
            const QString name = QStringLiteral("media/slate/") + base + QStringLiteral(".png");
            // Held in a named variable because the entry below keeps only a pointer into it; a
            // temporary would be gone before WriteImage reads the state.
            const QByteArray stateText = state.toLatin1();
            const ImageFile file{family.name, family.draw, family.width, family.height,
                                 stateText.constData()};
            ok = WriteImage(lookDir + QLatin1Char('/') + name, file, nullptr) && ok;
            look += QrcEntry(name, name);
        }
    }
    look += QStringLiteral("</qresource>\n</RCC>\n");
    // The collection is written after its images have been tried, and it lists them even if some
    // failed. The exit code is then the sign that the output is incomplete.
    ok = WriteText(lookDir + QStringLiteral("/ekvapplication.qrc"), look) && ok;

    QString application =
        QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/resources\">\n");
    // The application's own images go to a second collection with the prefix /resources. They get
    // no replacement colour, and their draw functions do not use the ink.
    for (const ImageFile& file : kApplicationFiles)
    {
        const QString name = QStringLiteral("media/") + QLatin1String(file.file);
        ok = WriteImage(appDir + QLatin1Char('/') + name, file, nullptr) && ok;
        application += QrcEntry(name, name);
    }
    application += QStringLiteral("</qresource>\n</RCC>\n");
    ok = WriteText(appDir + QStringLiteral("/skirvandel.qrc"), application) && ok;

    return ok ? 0 : 1;
}
