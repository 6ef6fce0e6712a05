#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4UFCPoint2D.h"

// An axis-aligned rectangle of the converters' picture geometry, given by two corners in no particular
// order: sizes are absolute and the minimum and maximum are taken per axis. Operations taking a pointer
// give -6 for null and change nothing.
class VLK4UFCRect2D
{
public:
    // (0, 0)-(1, 1).
    VLK4UFCRect2D();
    VLK4UFCRect2D(double x0, double y0, double x1, double y1);
    VLK4UFCRect2D(VLK4UFCPoint2D& pt0, VLK4UFCPoint2D& pt1);
    VLK4UFCRect2D(VLK4UFCPoint2D* pt0, VLK4UFCPoint2D* pt1);
    VLK4UFCRect2D(VLK4UFCRect2D& rect);
    explicit VLK4UFCRect2D(VLK4UFCRect2D* rect);
    virtual ~VLK4UFCRect2D();

    VLK4UFCRect2D& operator=(const VLK4UFCRect2D&) = default;

    virtual EKVStatus Set(double x0, double y0, double x1, double y1);
    virtual EKVStatus Set(VLK4UFCPoint2D& pt0, VLK4UFCPoint2D& pt1);
    virtual EKVStatus Set(VLK4UFCPoint2D* pt0, VLK4UFCPoint2D* pt1);
    virtual EKVStatus Set(VLK4UFCRect2D& rect);
    virtual EKVStatus Set(VLK4UFCRect2D* rect);
    virtual EKVStatus SetPt0(double x, double y);
    virtual EKVStatus SetPt0(VLK4UFCPoint2D& point);
    virtual EKVStatus SetPt0(VLK4UFCPoint2D* point);
    virtual EKVStatus SetPt1(double x, double y);
    virtual EKVStatus SetPt1(VLK4UFCPoint2D& point);
    virtual EKVStatus SetPt1(VLK4UFCPoint2D* point);

    virtual EKVStatus Get(double& x0, double& y0, double& x1, double& y1);
    // The corner forms stop at the first failed copy; the rectangle forms copy this one into the argument.
    virtual EKVStatus Get(VLK4UFCPoint2D& pt0, VLK4UFCPoint2D& pt1);
    virtual EKVStatus Get(VLK4UFCPoint2D* pt0, VLK4UFCPoint2D* pt1);
    virtual EKVStatus Get(VLK4UFCRect2D& rect);
    virtual EKVStatus Get(VLK4UFCRect2D* rect);
    virtual EKVStatus GetPt0(double& x, double& y);
    virtual EKVStatus GetPt0(VLK4UFCPoint2D& point);
    virtual EKVStatus GetPt0(VLK4UFCPoint2D* point);
    virtual EKVStatus GetPt1(double& x, double& y);
    virtual EKVStatus GetPt1(VLK4UFCPoint2D& point);
    virtual EKVStatus GetPt1(VLK4UFCPoint2D* point);

    virtual EKVStatus GetWidth(double& width);
    virtual double width();
    virtual EKVStatus GetHeight(double& height);
    virtual double height();
    virtual EKVStatus GetCenter(double& x, double& y);
    virtual EKVStatus GetCenter(VLK4UFCPoint2D& point);
    virtual EKVStatus GetCenter(VLK4UFCPoint2D* point);
    virtual EKVStatus GetMinX(double& x);
    virtual double minX();
    virtual EKVStatus GetMaxX(double& x);
    virtual double maxX();
    virtual EKVStatus GetMinY(double& y);
    virtual double minY();
    virtual EKVStatus GetMaxY(double& y);
    virtual double maxY();

    virtual EKVStatus AddOffset(double dx, double dy);
    virtual EKVStatus AddOffset(double dx0, double dy0, double dx1, double dy1);

    // Clamps each coordinate on its own into the clip's range, pt0 the lower bound and pt1 the upper,
    // the lower bound tested first (so an inverted clip is not put right).
    virtual EKVStatus ClipRect(VLK4UFCRect2D& clip);
    virtual EKVStatus ClipRect(VLK4UFCRect2D* clip);

private:
    VLK4UFCPoint2D mPt0;
    VLK4UFCPoint2D mPt1;
};
