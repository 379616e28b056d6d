// The parsers that send records to the stream port, once `fco` describes them. Only whole records are sent.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// The records as they lie.
buffer_parser tka_hxr_block_copy_buffer;
array_parser tka_hxr_block_copy_arrays;

// Normals and positions of three floats each, from two arrays of any stride.
array_parser tka_hxr_block_copy_arrays2;

// GL_LINES of three floats a vertex, each behind the header that starts or draws its segment.
buffer_parser tka_hxr_output_lines_buffer;
array_parser tka_hxr_output_lines_array;

// Triangle lists: a replacement code, which becomes the header, and three or six floats.
buffer_parser tka_hxr_output_tlist_buffer;
array_parser tka_hxr_output_tlist_array;

}  // namespace hxr
