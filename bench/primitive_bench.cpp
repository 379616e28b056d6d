#include <array>
#include <vector>

#include "bench/harness.h"
#include "device/bytes.h"

namespace hxr::bench {
namespace {

constexpr s32 vertex_count = 4096;
constexpr usize triple_bytes = 3 * sizeof(f32);

std::vector<f32> some_floats(usize per_vertex) {
  std::vector<f32> floats(per_vertex * vertex_count);
  for (usize i = 0; i < floats.size(); ++i) floats[i] = static_cast<f32>(i % 97) / 97;
  return floats;
}

const u8* bytes_of(const std::vector<f32>& floats) { return reinterpret_cast<const u8*>(floats.data()); }

void use_two_arrays(const std::vector<f32>& normals, const std::vector<f32>& positions) {
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glNormalPointer(GL_FLOAT, 0, normals.data());
  glVertexPointer(3, GL_FLOAT, 0, positions.data());
}

void bare_field(u8* window, vertex_field field, f32 value, reg view = reg::attr_view) {
  bare_store(window, vertex_port(view, vertex_bank::floats, field), value);
}

void bare_position(u8* window, const f32* position) {
  bare_field(window, vertex_field::x, position[0]);
  bare_field(window, vertex_field::y, position[1]);
  bare_field(window, vertex_field::z, position[2], reg::launch_view);
}

[[gnu::noinline]] void bare_blocks(u8* window, const u8* from, const u8* end) {
  for (; from != end; from += 64) {
#pragma GCC unroll 8
    for (usize at = 0; at < 64; at += 8) bare_store(window, reg::stream_block, load_native<u64>(from + at), at);
  }
}

[[gnu::noinline]] void bare_interleave(u8* window, const u8* normal, const u8* position, s32 count) {
  for (; count > 0; --count, normal += triple_bytes, position += triple_bytes) {
    const std::array middle{load_native<u32>(normal + 8), load_native<u32>(position)};
    bare_store(window, reg::stream_port, load_native<u64>(normal));
    bare_store(window, reg::stream_port, std::bit_cast<u64>(middle));
    bare_store(window, reg::stream_port, load_native<u64>(position + 4));
  }
}

[[gnu::noinline]] void bare_gather(u8* window, const std::vector<u16>& indices, const f32* normals,
                                   const f32* positions) {
  for (const usize i : indices) {
    bare_field(window, vertex_field::nx, normals[3 * i]);
    bare_field(window, vertex_field::ny, normals[3 * i + 1]);
    bare_field(window, vertex_field::nz, normals[3 * i + 2]);
    bare_position(window, positions + 3 * i);
  }
}

// Each vertex is a tag and a colour, then a tag and a position.
[[gnu::noinline]] void bare_items(u8* window, const f32* item, const f32* end) {
  for (; item != end; item += 8) {
    bare_field(window, vertex_field::red, item[1]);
    bare_field(window, vertex_field::green, item[2]);
    bare_field(window, vertex_field::blue, item[3]);
    bare_field(window, vertex_field::alpha, 1);
    bare_position(window, item + 5);
  }
}

[[gnu::noinline]] void send_triangle(gl_context* gl, const f32* v) {
  for (int corner = 0; corner < 3; ++corner, v += 6) {
    gl->dispatch->normal3f(gl, v[0], v[1], v[2]);
    gl->dispatch->vertex3f(gl, v[3], v[4], v[5]);
  }
}

}  // namespace

HXR_BENCH(small_primitives) {
  plain_memory_rig rig;
  gl_context* gl = rig.gl;
  constexpr usize triangles = 256, triangle_floats = 18;
  constexpr usize slot = slot_index(render_level::engine, call_kind::immediate);
  const std::vector<f32> floats = some_floats(6);

  compare(
      state,
      [&] {
        for (usize i = 0; i < triangles; ++i) {
          gl->dp_procs.begin_slots[slot](gl, GL_TRIANGLES);
          send_triangle(gl, &floats[i * triangle_floats]);
          gl->dp_procs.end_slots[slot](gl);
        }
      },
      [&] {
        gl->dp_procs.begin_slots[slot](gl, GL_TRIANGLES);
        for (usize i = 0; i < triangles; ++i) send_triangle(gl, &floats[i * triangle_floats]);
        gl->dp_procs.end_slots[slot](gl);
      });
}

HXR_BENCH(array_block_copy) {
  plain_memory_rig rig;
  const std::vector<f32> records = some_floats(6);
  glInterleavedArrays(GL_N3F_V3F, 0, records.data());
  compare(
      state, [] { glDrawArrays(GL_TRIANGLE_STRIP, 0, vertex_count); },
      [&] { bare_blocks(rig.base, bytes_of(records), bytes_of(records) + records.size() * sizeof(f32)); });
}

HXR_BENCH(two_array_copy) {
  plain_memory_rig rig;
  const std::vector<f32> normals = some_floats(3), positions = some_floats(3);
  use_two_arrays(normals, positions);
  compare(
      state, [] { glDrawArrays(GL_TRIANGLE_STRIP, 0, vertex_count); },
      [&] { bare_interleave(rig.base, bytes_of(normals), bytes_of(positions), vertex_count); });
}

HXR_BENCH(element_draw) {
  plain_memory_rig rig;
  const std::vector<f32> normals = some_floats(3), positions = some_floats(3);
  use_two_arrays(normals, positions);
  constexpr s32 row = 64;
  std::vector<u16> indices;
  for (s32 i = 0; i + row + 1 < vertex_count; ++i)
    for (s32 corner : {i, i + row, i + 1}) indices.push_back(static_cast<u16>(corner));

  compare(
      state, [&] { glDrawElements(GL_TRIANGLES, static_cast<s32>(indices.size()), GL_UNSIGNED_SHORT, indices.data()); },
      [&] { bare_gather(rig.base, indices, normals.data(), positions.data()); });
}

HXR_BENCH(tagged_buffer) {
  plain_memory_rig rig;
  gl_context* gl = rig.gl;
  std::vector<f32> items = some_floats(8);
  for (usize i = 0; i < items.size(); i += 4) store_native<u32>(&items[i], i % 8 == 0 ? VTAG_COLOR3F : VTAG_VERTEX3F);
  gl->buffer_format = 0;
  gl->buffer_element_mask = element_bits(ELEM_COLOR3F, ELEM_VERTEX3F);
  constexpr usize slot = slot_index(render_level::engine, call_kind::buffer);

  compare(
      state,
      [&] {
        gl->dp_procs.begin_slots[slot](gl, GL_TRIANGLE_STRIP);
        gl->dp_procs.process_vertex_list(gl, static_cast<s32>(items.size() * sizeof(f32)), 0, items.data(), nullptr);
        gl->dp_procs.end_slots[slot](gl);
      },
      [&] { bare_items(rig.base, items.data(), items.data() + items.size()); });
}

}  // namespace hxr::bench
