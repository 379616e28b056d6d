// The compiler sees the stores of libhxr.so, and could repeat, merge or drop one without any test of the simulated bus
// noticing. Here each is caught by a page fault, and let through by a single step.
#if defined(__x86_64__)

#include <sys/mman.h>
#include <ucontext.h>

#include <csignal>
#include <numeric>

#include "tests/support/fixture.h"
#include "tests/support/plain_memory.h"

namespace hxr::test {
namespace {

// The byte offsets of the stores into the register file, while it lives.
class store_watch {
 public:
  // The order matters. The space for the offsets is reserved first because a signal handler must
  // not allocate, and the handlers are installed before the pages are closed, since the next store
  // faults at once.
  explicit store_watch(u8* window) : window_(window) {
    offsets.reserve(1 << 20);
    active = this;
    catch_signal(SIGSEGV, on_store, before_fault_);
    catch_signal(SIGTRAP, on_step, before_trap_);
    protect(PROT_READ);
  }
  store_watch(const store_watch&) = delete;
  store_watch& operator=(const store_watch&) = delete;
  // The pages are opened before the old handlers return, so that no store can fault without
  // on_store.
  ~store_watch() {
    protect(PROT_READ | PROT_WRITE);
    sigaction(SIGSEGV, &before_fault_, nullptr);
    sigaction(SIGTRAP, &before_trap_, nullptr);
  }

  std::vector<usize> offsets;

 private:
  // The trap flag of the x86 flags register, which raises SIGTRAP after one instruction.
  static constexpr greg_t single_step = 0x100;

  static void catch_signal(int signal, void (*handler)(int, siginfo_t*, void*), struct sigaction& before) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO;
    sigaction(signal, &action, &before);
  }

  // A reference into the saved registers: the kernel reloads them when the handler returns, so a
  // change takes effect in the interrupted code.
  static greg_t& flags_of(void* context) { return static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_EFL]; }

  // The faulting store has not happened yet. It is noted, the pages are opened and the store is
  // run again for a single step, after which on_step closes them. Loads pass unnoticed, as reading
  // stays allowed.
  static void on_store(int, siginfo_t* info, void* context) {
    const auto offset = static_cast<usize>(static_cast<u8*>(info->si_addr) - active->window_);
    // An address below the register file wraps to a huge unsigned number, so one comparison covers
    // both ends. Any other fault has to abort, or it would repeat for ever.
    if (offset - register_file >= register_file_bytes) std::abort();
    active->offsets.push_back(offset);
    active->protect(PROT_READ | PROT_WRITE);
    flags_of(context) |= single_step;
  }

  static void on_step(int, siginfo_t*, void* context) {
    active->protect(PROT_READ);
    flags_of(context) &= ~single_step;
  }

  void protect(int rights) const { mprotect(window_ + register_file, register_file_bytes, rights); }

  // Handlers receive no object, so they find the watch here; one can live at a time.
  static inline store_watch* active = nullptr;
  u8* window_;
  struct sigaction before_fault_ {};
  struct sigaction before_trap_ {};
};

// The loops that keep the FIFO's estimate to themselves.
void draw_runs() {
  constexpr s32 count = 40;
  // Six floats for each of the 40 vertices are what GL_C3F_V3F and GL_N3F_V3F read.
  std::array<f32, 6 * count> floats{};
  for (usize i = 0; i < floats.size(); ++i) floats[i] = static_cast<f32>(i * i % 11) / 16;
  std::array<u8, count> indices{};
  std::iota(indices.begin(), indices.end(), 0);

  for (const bool rasterizer : {false, true}) {
    if (rasterizer) glLineWidth(2);
    for (const u32 mode : {GL_LINES, GL_LINE_STRIP}) {
      for (const u32 format : {GL_V3F, GL_C3F_V3F, GL_N3F_V3F}) {
        glInterleavedArrays(format, 0, floats.data());
        glDrawArrays(mode, 0, count);
        glDrawElements(mode, count, GL_UNSIGNED_BYTE, indices.data());
      }
      // The vertices still advance by 24 bytes, but the normals now advance by 12, so the two no
      // longer form an interleaved format.
      glNormalPointer(GL_FLOAT, 0, floats.data());
      glDrawArrays(mode, 0, count);
    }
  }
  for (const u32 mode : {GL_POINTS, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_QUADS}) {
    glBegin(mode);
    for (usize i = 0; i < count; ++i) glVertex4f(floats[i], floats[i + 7], 0, 2);
    glEnd();
  }

  glNewList(1, GL_COMPILE);
  glBegin(GL_POINTS);
  for (usize i = 0; i < count; ++i) {
    if (i % 3 == 0) glColor3fv(&floats[i]);
    glVertex3fv(&floats[i]);
  }
  glEnd();
  glEndList();
  glCallList(1);

  glWindowPos2i(3, 3);
  // At the default unpack alignment a row of 40 bits takes 8 bytes, so four rows stay within the
  // 40 bytes of indices.
  for (const s32 width : {8, 40}) glBitmap(width, 4, 0, 0, 0, 0, indices.data());
}

TEST(real_bus, makes_the_stores_of_the_simulated_one) {
  std::vector<usize> expected;
  {
    rig simulated{rig_options{}};
    draw_runs();
    // A recorded write can be wider than a machine store, so it is split into steps of eight
    // bytes: one of 64 bytes gives eight offsets.
    for (const bus_event& one : take_writes(simulated.device()))
      for (usize at = 0; at < one.width; at += sizeof(u64)) expected.push_back(4 * usize{one.word} + one.offset + at);
  }

  plain_memory_rig real;
  // Built after the rig, the watch misses the stores of the setup, and it is destroyed before the
  // rig, which then finds the pages open.
  const store_watch watch(real.base);
  draw_runs();
  EXPECT_EQ(watch.offsets.size(), expected.size());
  EXPECT_TRUE(watch.offsets == expected);
}

}  // namespace
}  // namespace hxr::test

#endif
