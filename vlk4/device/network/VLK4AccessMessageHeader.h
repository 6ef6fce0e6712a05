#pragma once

// The access messages that carry device messages to a networked device over TCP. Each request is a
// 32-byte access header, the device message, and for a DMA transfer a data block; the device answers
// with a record of the same size, written over the request. Host byte order throughout: every offset
// and width is part of the wire format.

#include "vlk4/device/VLK4DeviceMessage.h"

#include <cstddef>
#include <cstdint>

// Access kinds.
inline constexpr uint64_t cVLK4AccessKindMessage = 1; // a device message
inline constexpr uint64_t cVLK4AccessKindDma = 2;     // a DMA transfer with a data block

// Data directions. A plain device message always carries 1.
inline constexpr uint64_t cVLK4AccessDirectionToCard = 1;
inline constexpr uint64_t cVLK4AccessDirectionFromCard = 2;

// The kind word of the data block header of a DMA access message.
inline constexpr uint64_t cVLK4AccessDataBlock = 3;

// A DMA access message, header, device message and data, is at most 8 MiB; longer contiguous
// transfers travel in pieces of at most 4 MiB.
inline constexpr uint64_t cVLK4AccessMessageLimit = 8ull * 1024 * 1024;
inline constexpr uint64_t cVLK4AccessDmaPiece = 4ull * 1024 * 1024;

struct _VLK4AccessMessageHeader
{
    uint64_t accessKind; // cVLK4AccessKindMessage or cVLK4AccessKindDma
    uint64_t direction;  // 1, or for DMA the direction of the data
    uint64_t reserved;   // 0
    uint64_t itemCount;  // 64-bit words of the device message that follows
};

// Follows the DMA transfer message; the data follow it.
struct _VLK4AccessDataHeader
{
    uint64_t kind; // cVLK4AccessDataBlock
    uint64_t byteCount;
};

// A 96-byte device message behind its access header.
template <class Message> struct _VLK4AccessMessage
{
    _VLK4AccessMessageHeader access;
    Message message;
};

// The fixed part of a DMA access message; the data follow from cVLK4AccessDmaDataOffset.
struct _VLK4AccessDmaMessage
{
    _VLK4AccessMessageHeader access;
    _VLK4DmaTransferMessage message;
    _VLK4AccessDataHeader data;
};

inline constexpr size_t cVLK4AccessDmaDataOffset = sizeof(_VLK4AccessDmaMessage);

static_assert(sizeof(_VLK4AccessMessageHeader) == 32);
static_assert(offsetof(_VLK4AccessMessageHeader, direction) == 8);
static_assert(offsetof(_VLK4AccessMessageHeader, reserved) == 16);
static_assert(offsetof(_VLK4AccessMessageHeader, itemCount) == 24);
static_assert(sizeof(_VLK4AccessDataHeader) == 16);
static_assert(sizeof(_VLK4AccessMessage<_VLK4RegisterIOMessage>) == 128);
static_assert(offsetof(_VLK4AccessMessage<_VLK4RegisterIOMessage>, message) == 32);
static_assert(offsetof(_VLK4AccessDmaMessage, message) == 32);
static_assert(offsetof(_VLK4AccessDmaMessage, data) == 168);
static_assert(cVLK4AccessDmaDataOffset == 184);
