#pragma once

// Interrupt sources of a provider, as its clients see them.

class OSObject;
class IOService;

// How a source signals: a level line, an edge, or one message per event.
constexpr int kIOInterruptTypeEdge = 0x00000000;
constexpr int kIOInterruptTypeLevel = 0x00000001;
constexpr int kIOInterruptTypePCIMessaged = 0x00010000;

// Called in primary interrupt context for every interrupt of the source.
typedef void (*IOInterruptAction)(OSObject* target, void* refCon, IOService* nub, int source);
