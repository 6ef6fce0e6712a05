#pragma once

#include "ekvstuff/common/EKVPixelFormat.h"

#include <cstdint>

// One line of video between the working form and the frame-buffer formats. The working form is an
// unpacked 10-bit YCbCr 4:2:2 line: two 16-bit samples per pixel in the order Cb0 Y0 Cr0 Y1 Cb2 Y2 ...,
// a pixel pair sharing its Cb and Cr; black is Y 64 with Cb and Cr 512, white Y 940.
//
// The functions take pixel counts and trust the caller's buffers to hold them. Every function reads no
// sample past its input line and writes nothing past the output it states: packers that work in groups
// read the missing samples of a last partial group as 0 and fill the rest of that group with 0.

// Bytes of one line of the format in a frame: 10-bit YCbCr in runs of 48 pixels in 128 bytes, 2 bytes
// per pixel for 8-bit YCbCr, 4 for the 8- and 10-bit RGB forms, 4.5 (truncated) for 12-bit RGB, 6 for
// 16-bit RGB and the Bayer formats (their 16-bit RGB line); 0 for every other format.
uint32_t EKV_CalcRowBytesForFormat(EKV_PixelFormat format, uint32_t width);

// Fill 2 x pixels samples (bytes) with the pairs Cb, Y, Cr, Y.
void EKV_MakeUnPacked10BitYCbCrBuffer(uint16_t* line, uint16_t y, uint16_t cb, uint16_t cr, uint32_t pixels);
void EKV_MakeUnPacked8BitYCbCrBuffer(uint8_t* line, uint8_t y, uint8_t cb, uint8_t cr, uint32_t pixels);
// keep: 1 luma, 2 Cb, 4 Cr; every component whose bit is clear goes to black. 7 and above change nothing.
void EKV_MaskUnPacked10BitYCbCrBuffer(uint16_t* line, uint16_t keep, uint32_t pixels);
// 2 x pixels samples, each shifted right by 2.
void EKV_ConvertLineto8BitYCbCr(const uint16_t* line, uint8_t* out, uint32_t pixels);

// Three samples per 32-bit word at bits 0, 10 and 20: the unpacker reads ceil(2 x pixels / 3) words; the
// packer writes whole groups of six pixels in four words, ceil(pixels / 6) x 4 words.
void EKV_UnPack10BitYCbCrBuffer(const uint32_t* words, uint16_t* line, uint32_t pixels);
void EKV_PackTo10BitYCbCrBuffer(const uint16_t* line, uint32_t* words, uint32_t pixels);
// Three samples per word at bits 22, 12 and 2 (first sample on top), byte-swapped when swap is set:
// ceil(2 x pixels / 3) words.
void EKV_PackTo10BitYCbCrDPXBuffer(const uint16_t* line, uint32_t* words, uint32_t pixels, bool swap);
// In place, each word w becomes the byte swap of w x 4: a word of the first packing becomes a big-endian
// word of the second.
void EKV_RePackLineDataForYCbCrDPX(uint32_t* words, uint32_t count);
// In place, Cb Y0 Cr Y1 becomes Y0 Cb Y1 Cr over 2 x pixels bytes.
void EKV_Convert8BitYCbCrToYUY2(uint8_t* line, uint32_t pixels);

// RGB packers work in place: the 4-byte packed pixels overwrite the start of the pixel array.
// R + G x 2^10 + B x 2^20.
void EKV_PackRGB10BitFor10BitRGB(EKV_RGBAlpha10BitPixel* pixels, uint32_t count);
// The top eight bits of B, G, R, then their low two bits in one byte.
void EKV_PackRGB10BitFor10BitRGBPacked(EKV_RGBAlpha10BitPixel* pixels, uint32_t count);
// R x 2^22 + G x 2^12 + B x 2^2, byte-swapped when swap is set.
void EKV_PackRGB10BitFor10BitDPX(EKV_RGBAlpha10BitPixel* pixels, uint32_t count, bool swap);
// The inverse of the DPX packing; alpha is left as it was.
void EKV_UnPack10BitDPXtoRGBAlpha10BitPixel(EKV_RGBAlpha10BitPixel* out, const uint32_t* words,
                                            uint32_t count, bool swap);
// The DPX packing to 8-bit B, G, R (their top eight bits) and alpha 255, four bytes a pixel.
void EKV_UnPack10BitDPXtoRGBAlphaBitPixel(uint8_t* out, const uint32_t* words, uint32_t count, bool swap);
// In place: reverses the four bytes of each pixel; swaps bytes 0 and 2 of each pixel.
void EKV_ConvertARGBToRGBA(uint8_t* pixels, uint32_t count);
void EKV_ConvertARGBToABGR(uint8_t* pixels, uint32_t count);
// Three samples per pixel: R, G, B. out may be in itself (the samples shift toward the start).
void EKV_Convert16BitARGBTo16BitRGB(const EKV_RGBAlpha16BitPixel* in, uint16_t* out, uint32_t count);
// The top twelve bits of R0 G0 B0 R1 G1 B1 ... as a little-endian bit stream, two pixels in nine bytes:
// ceil(count / 2) x 9 bytes.
void EKV_Convert16BitARGBTo12BitRGBPacked(const EKV_RGBAlpha16BitPixel* in, uint8_t* out, uint32_t count);

// Working line (or 8-bit Cb Y Cr Y line) to RGB with the SD (BT.601) or the HD matrix. The second pixel
// of a pair takes the mean chroma of its pair and the next, the last pair its own; a Cr beyond the line
// (an odd count) reads as no colour difference. Alpha is 172 in the 8-bit and 940 in the 10- and 16-bit
// forms; the 16-bit form holds the 10-bit value x 64.
void EKV_ConvertLinetoRGB(const uint8_t* line, EKV_RGBAlphaPixel* out, uint32_t count, bool sd);
void EKV_ConvertLinetoRGB(const uint16_t* line, EKV_RGBAlphaPixel* out, uint32_t count, bool sd);
void EKV_ConvertLineto10BitRGB(const uint16_t* line, EKV_RGBAlpha10BitPixel* out, uint32_t count, bool sd);
void EKV_ConvertLineto16BitRGB(const uint16_t* line, EKV_RGBAlpha16BitPixel* out, uint32_t count, bool sd);

// One 8-bit RGB pixel to 10-bit YCbCr.
void EKV_HDConvertRGBAlphatoYCbCr(const EKV_RGBAlphaPixel* in, EKV_YCbCr10BitPixel* out);
void EKV_SDConvertRGBAlphatoYCbCr(const EKV_RGBAlphaPixel* in, EKV_YCbCr10BitPixel* out);
// count pixels into a working line from sample (startPixel rounded down to even) x 2 on, exactly
// 2 x count samples: a pair's chroma is its first pixel's, unfiltered. A negative start or count writes
// nothing.
void EKV_ConvertLineToYCbCr422(const EKV_RGBAlphaPixel* in, uint16_t* line, int count, int startPixel,
                               bool hd);

// Bayer packers: pixel x of line y gives the one colour the phase names for its row and column parity.
// Top ten bits, three per word at bits 2, 12 and 22: (count + 2) / 3 words.
void EKV_Convert16BitRGBtoBayer10BitDPXLJ(const EKV_RGBAlpha16BitPixel* in, uint32_t* out, uint32_t count,
                                          uint32_t line, EKV_BayerColorPhase phase);
// The whole 16-bit sample, one per 16-bit word: count words.
void EKV_Convert16BitRGBtoBayer12BitDPXLJ(const EKV_RGBAlpha16BitPixel* in, uint16_t* out, uint32_t count,
                                          uint32_t line, EKV_BayerColorPhase phase);
// Top ten bits as a little-endian bit stream: ceil(10 x count / 8) bytes.
void EKV_Convert16BitRGBtoBayer10BitDPXPacked(const EKV_RGBAlpha16BitPixel* in, uint8_t* out, uint32_t count,
                                              uint32_t line, EKV_BayerColorPhase phase);
// Top twelve bits as a little-endian bit stream: ceil(12 x count / 8) bytes.
void EKV_Convert16BitRGBtoBayer12BitDPXPacked(const EKV_RGBAlpha16BitPixel* in, uint8_t* out, uint32_t count,
                                              uint32_t line, EKV_BayerColorPhase phase);

// Working line to the format (sd when width < 1280). out holds max(8 x width, row bytes) bytes; its first
// row bytes are the line afterwards. The Bayer formats leave their 16-bit RGB line for WriteLineToBuffer;
// formats without a conversion leave out alone.
void EKV_ConvertUnpacked10BitYCbCrToPixelFormat(const uint16_t* line, uint32_t* out, uint32_t width,
                                                EKV_PixelFormat format);
// 8-bit or 10-bit YCbCr (formats 2 and 1) to 8-bit RGB; other formats leave out alone.
void EKV_ConvertPixelFormatToRGBA(const uint32_t* in, EKV_RGBAlphaPixel* out, uint32_t count,
                                  EKV_PixelFormat format, bool sd);

// Stores one converted line as line number `line` of a frame whose lines are rowBytes apart (the Bayer
// formats pack the 16-bit RGB line at their own line pitch, first form with phase 1).
void WriteLineToBuffer(EKV_PixelFormat format, uint32_t line, uint32_t width, uint32_t rowBytes,
                       uint8_t* frame, const uint32_t* converted);
void WriteLineToBuffer(EKV_PixelFormat format, EKV_BayerColorPhase phase, uint32_t line, uint32_t width,
                       uint32_t rowBytes, uint8_t* frame, const uint32_t* converted);
