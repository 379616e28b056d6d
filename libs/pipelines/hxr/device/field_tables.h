// A description of the multi-field registers, for tools that decode them. Nothing in the pipeline reads it.
#pragma once

#include "hxr/types.h"

namespace hxr {

// A table of these ends with {0, "NULL"}.
struct field_value {
  u32 value;
  const char* name;
};

// A table of these ends with two null pointers, and a table of masks with 0.
struct field_description {
  const char* name;
  const field_value* values;
};

HXR_EXPORT const field_description ppc_ftable[];
HXR_EXPORT const field_description fbc_ftable[];
HXR_EXPORT const field_description fbcmp_ftable[];
HXR_EXPORT const field_description tppcr_ftable[];

HXR_EXPORT const u32 ppc_mtable[];
HXR_EXPORT const u32 fbc_mtable[];
HXR_EXPORT const u32 fbcmp_mtable[];
HXR_EXPORT const u32 tppcr_mtable[];

}  // namespace hxr
