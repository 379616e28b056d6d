/*
 * Takes blocks from malloc, so a failed allocation yields null instead of throwing.
 */
#include <cstdlib>

#include "state/memory.h"

namespace hxr {

void* hxr_allocate(usize bytes) { return std::malloc(bytes); }
void hxr_release(void* block) { std::free(block); }

}  // namespace hxr
