// The vertex input format, by which the device takes records of floats straight from its stream port.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// A streamed alpha reaches the device as it is, which is right only while the global factor is as good as 1.
inline bool scales_alpha(const ctx_info& ci) {
  const auto factor = static_cast<f64>(ci.global_alpha);
  return factor < 0.99 || factor > 1.01;
}

// Each loads `fco`, or answers false and sends nothing if the layout cannot be streamed. With `header_first` the
// caller will put a header word before each position.

// For a packed host buffer.
bool tka_hxr_setup_fco(gl_context* gl, u64 format, bool header_first);

// For the context's arrays: those of an interleaved format, or else the vertex array alone. Without `check_strides` the
// caller will gather the records itself.
bool tka_hxr_setup_fco_array(gl_context* gl, bool interleaved, u32 format, bool header_first, bool check_strides);

// Sets the vertex fields that the format in `fco` does not feed.
void fill_unfed_fields(gl_context* gl);

}  // namespace hxr
