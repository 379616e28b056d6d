#include <cstring>
#include <memory>
#include <vector>

#include "bench/harness.h"

namespace hxr::bench {
namespace {

constexpr s32 base_size = 1024;

// The bytes of all trees of a GL_RGBA texture with every level.
usize tree_bytes_in_all() {
  constexpr usize texels_by_depth[] = {289, 370, 395, 404, 408, 412, 416};
  usize bytes = 0;
  for (usize size = 1, depth = 0; size <= base_size; size *= 2, depth = std::min<usize>(depth + 1, 6)) {
    const usize across = std::max<usize>(size / 16, 1);
    bytes += across * across * texels_by_depth[depth] * 4;
  }
  return bytes;
}

}  // namespace

HXR_BENCH(tile_build) {
  plain_memory_rig rig;
  gl_context* gl = rig.gl;
  const std::vector<u8> bytes(tree_bytes_in_all(), 0x5a);
  for (s32 level = 0, size = base_size; size > 0; ++level, size /= 2)
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  glEnable(GL_TEXTURE_2D);
  glNewList(1, GL_COMPILE);
  glBegin(GL_TRIANGLES);
  glVertex2f(0, 0), glVertex2f(1, 0), glVertex2f(0, 1);
  glEnd();
  glEndList();

  // Each side frees its last copy first, as a rebuild does.
  std::unique_ptr<u8[]> copy;
  compare(
      state,
      [&] {
        gl->dp_procs.sub_texture2D(gl, gl->tex_active[0], 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, nullptr, 0);
        glCallList(1);
      },
      [&] {
        copy.reset();
        copy.reset(new u8[bytes.size()]);
        std::memcpy(copy.get(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
      });
}

}  // namespace hxr::bench
