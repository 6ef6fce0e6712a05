#pragma once

#include "ekvinternal/gui/ROIStruct.h"

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QString>

// Shows preview images scaled down to the view and centred, with regions of interest outlined over
// them and a status text in the corner. Mouse and wheel gestures and dropped files come out as signals.
class EKVPreviewWidget : public QFrame
{
    Q_OBJECT

public:
    explicit EKVPreviewWidget(QWidget* parent = nullptr);
    ~EKVPreviewWidget() override;

signals:
    void wheelDelta(int delta);
    void droppedFile(QString fileName);
    void moveROI(double deltaX, double deltaY);
    void setROI(double posX, double posY);
    void rightClick();

public slots:
    void updateFrame(QImage image, bool clear);
    void updateFrameWithStatus(QImage image, QString statusString, bool clear);
    void updateFrameWithROI(QImage image, ROIRectList roiList, bool clear);
    void updateROI(ROIRectList roiList);
    void updateStatusString(QString statusString);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void showPicture(const QPixmap& picture, bool clear);

    QPixmap mPicture;
    QString mStatusString;
    ROIRectList mROIList;
    int mImageWidth;
    int mImageHeight;
    bool mDragging;
    int mMouseX;
    int mMouseY;
    QRectF mROIRect;
    double mScaleX;
    double mScaleY;
    int mPressX;
    int mPressY;
    bool mOverROI;
};
