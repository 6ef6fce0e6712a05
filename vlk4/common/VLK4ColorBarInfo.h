#pragma once

#include <cstdint>

// The eight-bar test colours at 10 bits, in the order white, yellow, cyan, green, magenta, red, blue,
// black. The RGB forms give G, B, R; the YUV forms Y, Cb, Cr. A bar index of 8 or more gives black.
class VLK4ColorBarInfo
{
public:
    virtual ~VLK4ColorBarInfo() = default;

    static uint32_t GetNumBars();

    static void GetRGBBarsFull100(uint32_t bar, uint32_t& g, uint32_t& b, uint32_t& r);
    static void GetRGBBarsFull75(uint32_t bar, uint32_t& g, uint32_t& b, uint32_t& r);
    static void GetRGBBarsSMPTE100(uint32_t bar, uint32_t& g, uint32_t& b, uint32_t& r);
    static void GetRGBBarsSMPTE75(uint32_t bar, uint32_t& g, uint32_t& b, uint32_t& r);
    static void GetYUVBarsHD100(uint32_t bar, uint32_t& y, uint32_t& cb, uint32_t& cr);
    static void GetYUVBarsHD75(uint32_t bar, uint32_t& y, uint32_t& cb, uint32_t& cr);
    static void GetYUVBarsSD100(uint32_t bar, uint32_t& y, uint32_t& cb, uint32_t& cr);
    static void GetYUVBarsSD75(uint32_t bar, uint32_t& y, uint32_t& cb, uint32_t& cr);

    static void GetRGBBlackFull(uint32_t& g, uint32_t& b, uint32_t& r);
    static void GetRGBWhiteFull100(uint32_t& g, uint32_t& b, uint32_t& r);
    static void GetRGBWhiteFull75(uint32_t& g, uint32_t& b, uint32_t& r);
    static void GetRGBBlackSMPTE(uint32_t& g, uint32_t& b, uint32_t& r);
    static void GetRGBWhiteSMPTE100(uint32_t& g, uint32_t& b, uint32_t& r);
    static void GetRGBWhiteSMPTE75(uint32_t& g, uint32_t& b, uint32_t& r);
    static void GetYUVBlack(uint32_t& y, uint32_t& cb, uint32_t& cr);
    static void GetYUVWhite100(uint32_t& y, uint32_t& cb, uint32_t& cr);
    static void GetYUVWhite75(uint32_t& y, uint32_t& cb, uint32_t& cr);
};
