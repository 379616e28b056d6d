// Scalar types, and the records that headers on both sides of the interface only point at.
#pragma once

#include <cstddef>
#include <cstdint>

// Marks a symbol that leaves the library that defines it; everything else is hidden.
#define HXR_EXPORT extern "C" __attribute__((visibility("default")))

namespace hxr {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using s8 = std::int8_t;
using s16 = std::int16_t;
using s32 = std::int32_t;
using s64 = std::int64_t;
using f32 = float;
using f64 = double;
using usize = std::size_t;
using isize = std::ptrdiff_t;

// The host's records.
struct gl_context;
struct gl_device;
struct gl_drawable;

// The pipeline's records. The host keeps their addresses and never looks inside.
struct ctx_info;
struct dp_info;
struct drawable_info;
struct tex_cache_link;
struct tex_parse_state;
struct tex_private;

// A function that the host calls with the current context.
template <class... Arguments>
using entry_point = void (*)(gl_context*, Arguments...);

// A slot that the pipeline neither calls nor gives a function of its own.
using untyped_slot = void (*)();

// A lock word for tka_mutex_lock and tka_mutex_unlock.
using host_mutex = u32;

}  // namespace hxr

// Pins a member of a table of function pointers to the slot number that the host knows it by.
#define HXR_ASSERT_SLOT(table, member, slot) static_assert(offsetof(table, member) == (slot) * sizeof(untyped_slot))
