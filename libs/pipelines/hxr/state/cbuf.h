// Sending a parameter packet on behalf of a context or a thread.
#pragma once

#include <type_traits>

#include "state/ctx_info.h"

namespace hxr {

// Through the context's mapping or, with none, the calling thread's, which must be set up.
void tka_hxr_output_cbuf(gl_context* gl, dp_info* dp, geparam_id id, u32 words, const void* data);

// The packet whose words are those of `data`: one word, or an array or record of them.
template <class T>
void send_param(gl_context* gl, geparam_id id, const T& data) {
  static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> && alignof(T) == sizeof(u32));
  constexpr u32 word_bytes = sizeof(u32);
  tka_hxr_output_cbuf(gl, nullptr, id, sizeof data / word_bytes, &data);
}

}  // namespace hxr
