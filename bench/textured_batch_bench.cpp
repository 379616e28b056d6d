#include <array>
#include <vector>

#include "bench/harness.h"
#include "texture/records.h"

namespace hxr::bench {
namespace {

using mesh = std::vector<std::array<f32, 5>>;  // s, t, x, y, z

// Mipmapped, so that it is tiled and each batch estimates its start level.
void use_texture(u32 name, s32 size) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, name);
  const std::vector<u8> texels(4 * static_cast<usize>(size) * static_cast<usize>(size), 0x80);
  for (s32 level = 0; size >> level > 0; ++level)
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, size >> level, size >> level, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
}

// Pairs of triangles that fill the window, with texture coordinates from `low` to `high`.
mesh grid_of(int across, int down, f32 low, f32 high) {
  mesh vertices;
  for (int row = 0; row < down; ++row) {
    for (int column = 0; column < across; ++column) {
      for (const auto& [right, up] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}) {
        const f32 x = static_cast<f32>(column + right) / static_cast<f32>(across);
        const f32 y = static_cast<f32>(row + up) / static_cast<f32>(down);
        vertices.push_back({low + x * (high - low), low + y * (high - low), 2 * x - 1, 2 * y - 1, 0});
      }
    }
  }
  return vertices;
}

void draw_from_arrays(const mesh& vertices) {
  glTexCoordPointer(2, GL_FLOAT, sizeof vertices[0], vertices.data());
  glVertexPointer(3, GL_FLOAT, sizeof vertices[0], &vertices[0][2]);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<s32>(vertices.size()));
}

struct textured_rig : plain_memory_rig {
  textured_rig() {
    gl->imm_mode = imm_mode_device_texture;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  }
};

// 10,000 triangles over the 64 tiles of a texture, and the stores that drawing them comes to.
class tiled_mesh : public textured_rig {
 public:
  tiled_mesh() {
    use_texture(1, 128);
    draw_from_arrays(vertices);
    const tile_cache_set& caches = context_of(gl).tess.caches;
    tiles_.assign(caches.nodes.begin(), caches.nodes.begin() + 64);
    words_.assign(caches.by_tile.begin(), caches.by_tile.end());
    level_ = private_of(gl, *context_of(gl).cur_texobj)->tile_levels.data();
  }

  void send_bare() const {
    for (const tile_cache& cache : tiles_) {
      bare_store(base, high_twin(reg::load_mode), load_mode::texels);
      bare_store(base, high_twin(reg::load_address), 0U);
      for (usize i = 0; i < fco::words; ++i) bare_store(base, high_twin(reg::fco) + i, 0U);
      stream(&level_->tile_buffer[usize{cache.tile} * level_->tree_bytes], usize{level_->bursts_per_tile} * 60);
      for (const reg r : {reg::load_mode, reg::ge_data, reg::ge_data_end}) bare_store(base, high_twin(r), 0U);
      for (usize i = 0; i < 2; ++i) bare_store(base, reg::fco + i, 0U);
      stream(reinterpret_cast<const u8*>(&words_[cache.first]), cache.words * sizeof(u32));
    }
  }

  const mesh vertices = grid_of(100, 50, 0, 1);

 private:
  // Both kinds of data are whole 64-bit words here.
  void stream(const u8* from, usize bytes) const {
    u8* mapping = base;
    const auto store = [&](usize at) { bare_store(mapping, reg::stream_block, load_native<u64>(from + at), at); };
    for (; bytes >= bus::block_bytes; bytes -= bus::block_bytes, from += bus::block_bytes) {
      __builtin_prefetch(from + 8 * bus::block_bytes);
#pragma GCC unroll 8
      for (usize at = 0; at < bus::block_bytes; at += sizeof(u64)) store(at);
    }
    for (usize at = 0; at < bytes; at += sizeof(u64)) store(at);
  }

  std::vector<tile_cache> tiles_;
  std::vector<u32> words_;
  const tile_level* level_;
};

}  // namespace

// Through the slots, since the host stand-in takes its time over every vertex of a list.
HXR_BENCH(texture_replay) {
  const tiled_mesh rig;
  gl_context* gl = rig.gl;
  const dp_procs& procs = gl->dp_procs;
  gl->vertex_source = 0;
  gl->buffer_format = ELEM_TEXCOORD2F << 8 | ELEM_VERTEX3F;
  gl->buffer_element_mask = element_bits(ELEM_TEXCOORD2F, ELEM_VERTEX3F);
  const auto nbytes = static_cast<s32>(rig.vertices.size() * sizeof rig.vertices[0]);
  constexpr usize slot = slot_index(render_level::engine, call_kind::list_buffer);
  list_rec list{};

  const auto replay = [&] {
    procs.call_list_begin(gl);
    procs.begin_slots[slot](gl, GL_TRIANGLES);
    procs.process_vertex_list(gl, nbytes, 0, rig.vertices.data(), &list);
    procs.end_slots[slot](gl);
    procs.call_list_end(gl);
  };
  compare(state, replay, [&] { rig.send_bare(); });
  procs.delete_private_data(gl, &list);
}

HXR_BENCH(texture_cut) {
  const tiled_mesh rig;
  compare(
      state, [&] { draw_from_arrays(rig.vertices); }, [&] { rig.send_bare(); });
}

// Both draw texels 2 to 14 of the first tile, in one context.
HXR_BENCH(texture_size) {
  const textured_rig rig;
  const auto batches_with = [](s32 size) {
    const auto name = static_cast<u32>(size);
    use_texture(name, size);
    return [name, quad = grid_of(1, 1, 2 / static_cast<f32>(size), 14 / static_cast<f32>(size))] {
      glBindTexture(GL_TEXTURE_2D, name);
      for (int i = 0; i < 100; ++i) draw_from_arrays(quad);
    };
  };
  compare(state, batches_with(2048), batches_with(64));
}

}  // namespace hxr::bench
