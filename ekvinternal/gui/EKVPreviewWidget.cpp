/*
 * Paints the latest picture with its regions and turns mouse positions into region coordinates.
 * The update slots store the original image size and a pixmap reduced for the view, and
 * showPicture then repaints. paintEvent derives the scale from those two sizes and remembers the
 * rectangle of the region it drew. The mouse handlers work with that stored scale and rectangle,
 * so they refer to what was last painted. Moves record the mouse position, and a press starts from
 * the recorded one.
 */
#include "ekvinternal/gui/EKVPreviewWidget.h"

#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QUrl>
#include <QWheelEvent>

EKVPreviewWidget::EKVPreviewWidget(QWidget* parent)
    : QFrame(parent), mImageWidth(-1), mImageHeight(-1), mDragging(false), mMouseX(0), mMouseY(0),
      mROIRect(0.0, 0.0, 0.0, 0.0), mScaleX(1.0), mScaleY(1.0), mPressX(0), mPressY(0), mOverROI(false)
{
    // Frames and region lists come from the engine's threads through queued connections.
    qRegisterMetaType<ROIRectList>("ROIRectList");
    qRegisterMetaType<QImage>("QImage");
    setAcceptDrops(true);
    // Without tracking, moves arrive only while a button is held, and a press would use an old
    // position and an old mOverROI.
    setMouseTracking(true);
}

EKVPreviewWidget::~EKVPreviewWidget() = default;

void EKVPreviewWidget::updateFrame(QImage image, bool clear)
{
    // The size before scaling is kept because paintEvent divides by it.
    mImageWidth = image.width();
    mImageHeight = image.height();
    // Width is tested first, height only when the width fits. A 1920x1080 image in a 960x540 view
    // becomes 960x540; an image that fits is not enlarged.
    if (image.width() > width())
    {
        showPicture(QPixmap::fromImage(image.scaledToWidth(width(), Qt::FastTransformation)), clear);
    }
    else if (image.height() > height())
    {
        showPicture(QPixmap::fromImage(image.scaledToHeight(height(), Qt::FastTransformation)), clear);
    }
    else
    {
        showPicture(QPixmap::fromImage(image), clear);
    }
}

void EKVPreviewWidget::updateFrameWithStatus(QImage image, QString statusString, bool clear)
{
    // Stored before the repaint, so the text appears together with its picture.
    mStatusString = statusString;
    mImageWidth = image.width();
    mImageHeight = image.height();
    const QPixmap picture = QPixmap::fromImage(image);
    if (picture.width() > width())
    {
        showPicture(picture.scaledToWidth(width(), Qt::FastTransformation), clear);
    }
    else if (picture.height() > height())
    {
        showPicture(picture.scaledToHeight(height(), Qt::FastTransformation), clear);
    }
    else
    {
        showPicture(picture, clear);
    }
}

void EKVPreviewWidget::updateFrameWithROI(QImage image, ROIRectList roiList, bool clear)
{
    // Must precede updateFrame, which repaints at once and would otherwise outline the old
    // regions.
    mROIList = roiList;
    mImageWidth = image.width();
    mImageHeight = image.height();
    updateFrame(image, clear);
}

void EKVPreviewWidget::updateROI(ROIRectList roiList)
{
    mROIList = roiList;
    repaint();
}

void EKVPreviewWidget::updateStatusString(QString statusString)
{
    // Requests no repaint; the text shows at the next one.
    mStatusString = statusString;
}

void EKVPreviewWidget::showPicture(const QPixmap& picture, bool clear)
{
    mPicture = picture;
    // Unless asked to clear, the picture covers what it replaces and the background need not be erased.
    setAttribute(Qt::WA_OpaquePaintEvent, !clear);
    repaint();
}

void EKVPreviewWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);

    // Centres a smaller picture: 640 pixels in an 800 pixel view start at 80. A larger one starts
    // at 0 and is cut off at the far edge.
    const int offsetX = mPicture.width() < width() ? (width() - mPicture.width()) / 2 : 0;
    const int offsetY = mPicture.height() < height() ? (height() - mPicture.height()) / 2 : 0;
    painter.drawPixmap(offsetX, offsetY, mPicture);

    for (const ROIStruct& roi : mROIList)
    {
        // Without a picture of a real image there is nothing to scale by: the old scale stays, so that
        // no gesture turns into an infinite or undefined region position.
        if (mImageWidth > 0 && mImageHeight > 0 && mPicture.width() > 0 && mPicture.height() > 0)
        {
            // A 1920 pixel image shown 960 wide gives 0.5, so a region at x 200 is drawn at 100
            // plus the offset.
            mScaleX = static_cast<double>(mPicture.width()) / mImageWidth;
            mScaleY = static_cast<double>(mPicture.height()) / mImageHeight;
        }
        if (roi.visible)
        {
            const QRectF rect(roi.x * mScaleX + offsetX, roi.y * mScaleY + offsetY, roi.width * mScaleX,
                              roi.height * mScaleY);
            painter.setPen(QPen(roi.color, 4));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
            // With several visible regions the last one in the list wins, and only that one is
            // hit-tested by mouseMoveEvent.
            mROIRect = rect;
        }
    }

    // The status text keeps its own size whatever font a style sheet gives the view.
    const QFont statusFont(QStringLiteral("Lucida"), 18);
    setFont(statusFont);
    painter.setFont(statusFont);
    painter.setPen(QColor(255, 255, 255, 255));
    painter.drawText(QPoint(30, 40), mStatusString);
}

void EKVPreviewWidget::wheelEvent(QWheelEvent* event)
{
    // Qt reports eighths of a degree, so a usual wheel notch gives 120 or -120.
    const int delta = event->angleDelta().y();
    qDebug("wheel delta = %d", delta);
    emit wheelDelta(delta);
}

void EKVPreviewWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers no drop for a drag that was not accepted here.
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
    {
        event->acceptProposedAction();
    }
}

void EKVPreviewWidget::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
    {
        return;
    }
    // Only the first URL counts; one that is not a local file gives an empty name.
    const QString fileName = urls.first().toLocalFile();
    if (fileName.isEmpty())
    {
        return;
    }
    QImage image;
    // A file that loads as an image is shown directly, with clearing because it may be smaller
    // than the old picture; other files are handed on by name.
    if (image.load(fileName))
    {
        updateFrame(image, true);
    }
    else
    {
        emit droppedFile(fileName);
    }
}

void EKVPreviewWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        mPressX = mMouseX;
        mPressY = mMouseY;
        // Set for a press outside the region too, so moves after it also emit moveROI.
        mDragging = true;
        if (!mOverROI)
        {
            // Dividing by the scale undoes the scaling of paintEvent, then the result is doubled:
            // at scale 0.5 a press at x 100 emits 400.
            emit setROI(mPressX / mScaleX * 2.0, mPressY / mScaleY * 2.0);
        }
    }
    else if (event->button() == Qt::RightButton)
    {
        emit rightClick();
    }
    QFrame::mousePressEvent(event);
}

void EKVPreviewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        mDragging = false;
    }
    QFrame::mouseReleaseEvent(event);
}

void EKVPreviewWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    mMouseX = position.x();
    mMouseY = position.y();
    mOverROI = mROIRect.contains(QPointF(position));
    if (mDragging)
    {
        emit moveROI((mMouseX - mPressX) / mScaleX * 2.0, (mMouseY - mPressY) / mScaleY * 2.0);
        // Restarting from here makes each signal carry only the step since the last one: 10 pixels
        // at scale 0.5 emit 40.
        mPressX = mMouseX;
        mPressY = mMouseY;
    }
}
