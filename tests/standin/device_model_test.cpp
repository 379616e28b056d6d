// The model is the judge of the other tests, so its own checks must fire, and it must survive whatever is stored.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <thread>

#include "device/packet.h"
#include "standin/driver/simulated_device.h"
#include "standin/faults.h"
#include "tests/support/stores.h"

namespace hxr::test {
namespace {

using standin::color_buffer;
using standin::simulated_device;
using testing::ElementsAre;

// One mapping, driven with literal words.
struct connection {
  // Opens the device and maps a window of its own, so two connections to one device have separate
  // registers. It keeps a reference, so the device must outlive it.
  explicit connection(simulated_device& to) : device(to) {}
  // A copy would unmap the same window and close the same descriptor a second time.
  connection(const connection&) = delete;
  connection& operator=(const connection&) = delete;
  ~connection() {
    bus::unmap_window(window);
    bus::close_device(fd);
  }

  void send(const stores& all) {
    for (const bus_event& one : all) queue.write(static_cast<reg>(one.word), static_cast<u32>(one.value));
  }

  // Constant colour into buffer A, with nothing in the way.
  void choose_color(u32 color) { send({{0x1000080, 0x698ff}, {0x1000095, 0x2000756a}, {0x1000082, color}}); }

  // Takes a byte offset from the start of the window, not a pixel position, and stores zeros
  // there.
  void write_row(usize offset, usize bytes) {
    bus::write_row(window + offset, bytes, [&](u8* row) { std::fill_n(row, bytes, 0); });
  }

  standin::mapping& model() { return device.mapping_of(window); }

  // The order of these members matters, as they are initialised from top to bottom: the path gives
  // the descriptor, the descriptor gives the window, and the queue needs both the window and the
  // count.
  simulated_device& device;
  int fd = bus::open_device(device.path().c_str());
  u8* window = bus::map_window(fd);
  s32 free_count = 0;
  fifo queue{window, free_count};
};

// Runs the work on a fresh device, so nothing carries over from one check to the next. The count
// is a difference, because the fault counter is shared by the whole program, and it is read before
// the connection closes.
u64 faults_of(const std::function<void(connection&)>& work) {
  simulated_device device;
  connection link(device);
  const u64 before = standin::fault_count();
  work(link);
  return standin::fault_count() - before;
}

void store_unchecked(connection& link, s32 count) {
  // The queue goes by this count when it decides whether to wait. With 1000 it lets stores through
  // that the device has no room for: 128 still fit, and the 129th is the fault.
  link.free_count = 1000;  // an estimate that is too high
  for (s32 i = 0; i < count; ++i) link.send({{0x1000082, 0}});
}

void fill_block(connection& link, s32 x, s32 y, s32 width, s32 height) {
  link.send({{0x10008c0, 8}, {0x1000018, y}, {0x1000019, x}, {0x100001c, height}, {0x100001d, width}});
}

// Each check is run just within its limit and just beyond it.
TEST(device_model, faults_exactly_where_the_protocol_is_broken) {
  const std::vector<std::pair<const char*, std::function<void(connection&, s32)>>> checks{
      {"overflow", [](connection& link, s32 beyond) { store_unchecked(link, 128 + beyond); }},
      {"reservation",
       [](connection& link, s32 beyond) {
         // Room for two is reserved in both runs, so the third store is the one that was not paid
         // for.
         reservation out = link.queue.reserve(2);
         for (s32 i = 0; i < 2 + beyond; ++i) out.store(reg::fg_color, 0);
       }},
      {"halves of one stream entry",
       [](connection& link, s32 beyond) {
         // The legal run stores to two neighbouring words, which together take up one reserved
         // entry. The other run stores to the first word twice.
         reservation out = link.queue.reserve(1);
         out.store(reg::stream_port, 0);
         out.store(reg::stream_port + (beyond != 0 ? 0 : 1), 0);
       }},
      {"right edge", [](connection& link, s32 beyond) { link.write_row(0x1000000 + 8184, 8 + 4 * beyond); }},
      {"last view", [](connection& link, s32 beyond) { link.write_row(0x3fffff8 + 8 * beyond, 8); }},
      {"part of a pixel", [](connection& link, s32 beyond) { link.write_row(0x2000000, 8 - 4 * beyond); }},
      {"fill at the bottom", [](connection& link, s32 beyond) { fill_block(link, 0, 2040, 1, 8 + beyond); }},
      {"fill at the left", [](connection& link, s32 beyond) { fill_block(link, -beyond, 0, 2, 1); }},
      {"bitmap",
       [](connection& link, s32 beyond) {
         link.send({{0x10008c5, 2040}, {0x10008c6, 8 + beyond}, {0x10000c8, 0}});
       }},
      {"packet length",
       [](connection& link, s32 beyond) {
         // The array has seven words so that the packet that is one too long still reads valid
         // memory.
         send_packet(link.queue, geparam_id::viewport, 6 + beyond, std::array<u32, 7>{}.data());
       }},
      {"stale texel format",
       [](connection& link, s32 beyond) {
         // Both runs store a format and then one stream word; just the format differs, so the
         // fault can come from nothing else.
         link.send({{0x1000544, beyond != 0 ? 0x80808080 : 0x01024300}, {0x1000500, 0}});
       }},
  };
  for (const auto& check : checks) {
    SCOPED_TRACE(check.first);
    EXPECT_EQ(faults_of([&](connection& link) { check.second(link, 0); }), 0U);
    EXPECT_EQ(faults_of([&](connection& link) { check.second(link, 1); }), 1U);
  }
}

TEST(device_model, an_access_around_the_bus_stops_the_program) {
  simulated_device device;
  connection link(device);
  // The store goes straight through the pointer instead of the bus functions. EXPECT_DEATH runs it
  // in a child process, so this one lives on, and volatile keeps the compiler from dropping the
  // store.
  EXPECT_DEATH(*static_cast<volatile u8*>(link.window + 0x4000208) = 0, "");
}

TEST(device_model, twins_are_one_register_and_zero_fields_keep_their_value) {
  simulated_device device;
  connection link(device);
  // 0x1000880 is the twin of 0x1000080, 0x800 higher. Of 0xc003 just the two-bit fields at bits 14
  // and 0 are not zero, so 0x69bf6 becomes 0x6dbf7. In the other register 0x870000 replaces one
  // byte of 0x80808080 and leaves three.
  link.send({{0x1000080, 0x69bf6}, {0x1000880, 0xc003}, {0x1000097, 0x80808080}, {0x1000097, 0x870000}});
  EXPECT_EQ(link.model().value_of(reg::PPC), 0x6dbf7U);
  EXPECT_EQ(link.model().value_of(reg::FBCMP), 0x80878080U);
}

TEST(device_model, a_fast_fill_covers_its_rectangle_without_the_adjusts) {
  simulated_device device;
  connection link(device);
  link.choose_color(0x123456);
  link.send({{0x10008c0, 9}, {0x1000018, 3}, {0x100001c, 4}, {0x100001d, 32}});
  // Height and width go out as 10 + 3 and 20 + 5, yet 20 by 10 pixels from (13, 7) are to be
  // filled. The scan below covers 48 by 32, so that a fill that took in the surplus would show.
  link.send({{0x1000018, 2}, {0x100001a, 7}, {0x100001b, 13}, {0x100001c, 10 + 3}, {0x1000019, 20 + 5}});
  for (s32 y = 0; y < 32; ++y) {
    for (s32 x = 0; x < 48; ++x) {
      const bool inside = x >= 13 && x < 33 && y >= 7 && y < 17;
      ASSERT_EQ(device.pixels.color(color_buffer::a, x, y), inside ? 0x123456U : 0) << x << ", " << y;
    }
  }
}

TEST(device_model, assembles_by_the_headers) {
  using corners = std::vector<f32>;
  struct assembly_case {
    u32 prim_code;
    std::vector<u32> headers;
    std::vector<corners> expected;
  };
  // In the first case header 1 joins a vertex to the one before it and 0 does not, so the line
  // from 2 to 3 is absent. Five vertices with header 7 make a strip, where the second triangle is
  // 2, 1, 3 to keep the winding; header 11 keeps vertex 0 and makes a fan. Vertices left over, as
  // in the first quad case, must not leak into the next case.
  const std::vector<assembly_case> cases{
      {0x15755, {1, 1, 1, 0, 1}, {{0, 1}, {1, 2}, {3, 4}}},
      {0x15756, {3, 3, 3, 3, 3, 3}, {{0, 1, 2}, {3, 4, 5}}},
      {0x15756, {7, 7, 7, 7, 7}, {{0, 1, 2}, {2, 1, 3}, {2, 3, 4}}},
      {0x15756, {11, 11, 11, 11}, {{0, 1, 2}, {0, 2, 3}}},
      {0x1066, {0x10, 0x18, 0x18, 4, 8}, {{1, 0, 2}, {1, 2, 3}, {1, 3, 4}}},
      {0x15757, {3, 3, 3, 3, 3}, {{0, 1, 2, 3}}},
      {0x15757, {7, 7, 7, 7, 7, 7}, {{0, 1, 3, 2}, {2, 3, 5, 4}}},
  };
  simulated_device device({.record = true});
  connection link(device);
  for (const assembly_case& one : cases) {
    link.send({{0x100054c, one.prim_code}});
    for (usize i = 0; i < one.headers.size(); ++i)
      link.send({{0x1000420, one.headers[i]}, {0x1000483, static_cast<f32>(i)}});
    std::vector<corners> made;
    for (const standin::engine_primitive& primitive : take_primitives(link.model())) {
      made.emplace_back();
      // The third coordinate was sent as the vertex's index, so it names the vertex in the
      // expected lists.
      for (const standin::engine_vertex& vertex : primitive.vertices) made.back().push_back(vertex.position[2]);
    }
    EXPECT_EQ(made, one.expected) << testing::PrintToString(one.headers);
  }
}

TEST(device_model, mappings_keep_their_own_registers_while_threads_share_the_screen) {
  simulated_device device;
  std::vector<std::thread> threads;
  for (s32 i = 0; i < 3; ++i) {
    threads.emplace_back([&device, i] {
      connection link(device);
      // The colour is set once per thread, ahead of 200 fills. If mappings shared their registers,
      // another thread's colour would turn up in this column.
      link.choose_color(i + 1);
      for (s32 row = 0; row < 200; ++row) fill_block(link, i, row, 1, 1);
    });
  }
  for (std::thread& thread : threads) thread.join();
  const auto at = [&](s32 x, s32 y) { return device.pixels.color(color_buffer::a, x, y); };
  for (s32 y = 0; y < 200; ++y) ASSERT_THAT((std::array{at(0, y), at(1, y), at(2, y)}), ElementsAre(1, 2, 3));
  // Each connection died with its thread, so a mapping that is still counted here has leaked.
  EXPECT_EQ(device.log().live_mappings, 0);
}

// The sanitizers are the judge here.
TEST(device_model, survives_any_words) {
  constexpr std::array<u32, 12> awkward{0,          1,          3,          0x16,       0x3f800000, 0xbf000000,
                                        0x3e000000, 0x7fc00000, 0x7f800000, 0xff7fffff, 0x80000000, 0xffffffff};
  // First offset and count, relative to 0x1000000. 0x483 is listed twice and so is drawn twice as
  // often as any other range.
  constexpr std::array<std::pair<u32, u32>, 9> ranges{{{0x000, 0x20},
                                                       {0x080, 0x80},
                                                       {0x0c0, 1},
                                                       {0x400, 0x30},
                                                       {0x483, 1},
                                                       {0x483, 1},
                                                       {0x500, 2},
                                                       {0x544, 0x14},
                                                       {0x54c, 4}}};
  // The fixed seed makes a failing run repeatable.
  std::mt19937 random(1);
  const auto word = [&]() -> u32 { return random() % 4 == 0 ? random() : awkward[random() % awkward.size()]; };
  simulated_device device;
  connection link(device);
  for (s32 i = 0; i < 20000; ++i) {
    const auto [first, count] = ranges[random() % ranges.size()];
    const u32 target = first + random() % count;
    const bool is_position = target >= 8 && target < 0x18;  // a triangle across the whole screen takes long
    // The remainder limits a position to less than 0x200000: 0xffffffff becomes 0x1fffff.
    link.send({{0x1000000 + target, is_position ? word() % 0x200000 : word()}});
    std::array<u32, 16> data{};
    for (u32& one : data) one = word();
    // Lengths run from 1 to 16, so a packet never reads past the sixteen words of data.
    send_packet(link.queue, static_cast<geparam_id>(80 + random() % 48), 1 + random() % 16, data.data());
  }
  // Shows that the run got as far as the engine; a model that dropped its input would also
  // survive.
  EXPECT_GT(device.engine_vertices, 1000U);
}

}  // namespace
}  // namespace hxr::test
