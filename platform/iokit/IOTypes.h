#pragma once

#include <cstdint>

// Handles of the user side: 32-bit names, valid only in the process that received them.
typedef uint32_t mach_port_t;
typedef mach_port_t task_port_t;
typedef mach_port_t io_object_t;
typedef io_object_t io_service_t;
typedef io_object_t io_iterator_t;
typedef io_object_t io_connect_t;

constexpr mach_port_t MACH_PORT_NULL = 0;
constexpr io_object_t IO_OBJECT_NULL = 0;

// A matching dictionary: what IOServiceMatching builds and IOServiceGetMatchingServices consumes.
struct IOMatchingDictionary;
typedef struct IOMatchingDictionary* CFMutableDictionaryRef;
typedef const struct IOMatchingDictionary* CFDictionaryRef;

// Kernel side: the task that owns a connection. Opaque; only its identity is ever used.
struct IOTaskObject;
typedef struct IOTaskObject* task_t;
