/*
 * Checks how entries of the device's FIFO are reserved, how waits poll the status registers, and
 * how parameter packets and byte streams turn into stores. The simulated device plays back
 * scripted status values and records reservations and stores, which the tests compare in exact
 * order. The stream tests share one byte pattern and run two copy routines over it, first on
 * chosen lengths with their full store lists and then on many alignments and lengths with just the
 * arriving bytes.
 */
#include <numeric>

#include "device/stream.h"
#include "state/cbuf.h"
#include "tests/support/fixture.h"

namespace hxr::test {
namespace {

// These are word addresses, so eight bytes of data advance them by 2.
constexpr u32 port = 0x1000500, block_view = 0x1000d00;

using reservations = pipeline_test;

TEST_F(reservations, read_the_device_only_when_fewer_than_eight_entries_would_stay_free) {
  struct {
    s32 count;
    u64 reads;
    s32 left;
  } cases[] = {{20, 0, 10}, {18, 0, 8}, {17, 2, 90}, {-5, 2, 90}};
  // The bindings are a copy of the case, since reserve lowers count in place. Taking 10 from 18
  // leaves 8 and needs no read; from 17 it would leave 7, so the status is read until it shows
  // enough: 17 is refused, 100 accepted, and 90 remain.
  for (auto [count, reads, left] : cases) {
    forget(device());
    if (reads > 0) device().script_status(reg::fifo_status, {17, 0x3030000 | 100});
    static_cast<void>(fifo(gl->dev_base, count).reserve(10));
    EXPECT_EQ(device().seen().status_reads, reads);
    EXPECT_EQ(count, left);
  }
}

TEST_F(reservations, waits_end_at_the_first_status_that_satisfies_them) {
  const auto reads_of = [&](reg status, std::initializer_list<u32> values, auto wait) {
    device().script_status(status, values);
    wait(fifo_of(gl));
    return std::exchange(device().seen().status_reads, 0);
  };
  // Bits 0x1000000 and 0x2000000 both hold up the idle wait, but just the second holds up the
  // pixel wait. The drain wait needs its own bit and a low byte of 0x80 in one status: 0x200081
  // fails on the byte and 0x100080 on the bit.
  EXPECT_EQ(reads_of(reg::fifo_status, {0x1000000, 0x2000000, 0x30080}, [](fifo f) { f.idle_wait(); }), 3U);
  EXPECT_EQ(reads_of(reg::fifo_status, {0x2000000, 0x1000000}, [](fifo f) { f.pixel_idle_wait(); }), 2U);
  EXPECT_EQ(reads_of(reg::drain_status, {0x200081, 0x100080, 0x200080}, [](fifo f) { f.drain_wait(0x200000); }), 3U);
}

TEST_F(reservations, a_packet_is_one_reservation_and_ends_at_its_own_port) {
  send_param(gl, geparam_id::cull, 2U);
  send_param(gl, geparam_id::scene_ambient, std::array{0.5F, 1.0F, 2.0F});
  // The reservation covers the id and the payload, so three floats take 4. The last word goes to
  // 0x1000472 instead of 0x1000460, which ends the packet.
  EXPECT_EQ(take_stores(device()), (stores{reserve(2),
                                           {0x1000460, 113},
                                           {0x1000472, 2},
                                           reserve(4),
                                           {0x1000460, 120},
                                           {0x1000460, 0.5F},
                                           {0x1000460, 1.0F},
                                           {0x1000472, 2.0F}}));
}

struct streams : bare_test {
  void SetUp() override {
    start({.board = {.draw = false}});
    // The values wrap from 255 to 0, so the pattern repeats after 256 bytes and shorter shifts are
    // visible.
    std::iota(bytes.begin(), bytes.end(), u8{1});
    fifo_of(gl).write(reg::fco, 0x01024300);
    forget_all();
  }

  template <class T>
  T at(usize offset) const {
    return load_native<T>(&bytes[offset]);
  }

  stores copy(usize from, usize length, decltype(hxr_block_copy_prefetch) routine = hxr_block_copy_prefetch) {
    routine(gl->dev_base, &gl->fifo_free, &bytes[from], length);
    return take_stores(device());
  }

  // The alignment makes offset 4 the case that needs a leading word; the expected stores depend on
  // it.
  alignas(8) std::array<u8, 2000> bytes{};
};

TEST_F(streams, block_copy_sends_an_alignment_word_then_blocks_then_a_tail) {
  EXPECT_EQ(copy(0, 0), stores{});
  EXPECT_EQ(copy(4, 4), (stores{reserve(1), {port, at<u32>(4)}}));
  EXPECT_EQ(copy(0, 64), (stores{reserve(8), block()}));
  EXPECT_EQ(copy(4, 132), (stores{reserve(1), {port, at<u32>(4)}, reserve(16), block(), block()}));
  // An odd block goes first under its own reservation, then blocks go in pairs: 200 bytes are 64,
  // 128 and a tail of 8. The tail's last eight-byte store lands at +12, which leaves +14 and +15
  // for what is smaller.
  EXPECT_EQ(copy(0, 200), (stores{reserve(8), block(), reserve(16), block(), block(), reserve(1),
                                  sized(block_view + 12, at<u64>(192))}));
  EXPECT_EQ(copy(0, 63), (stores{reserve(8), sized(block_view, at<u64>(0)), sized(block_view + 2, at<u64>(8)),
                                 sized(block_view + 4, at<u64>(16)), sized(block_view + 6, at<u64>(24)),
                                 sized(block_view + 8, at<u64>(32)), sized(block_view + 10, at<u64>(40)),
                                 sized(block_view + 12, at<u64>(48)), sized(block_view + 14, at<u32>(56)),
                                 sized(block_view + 15, at<u16>(60)), sized(block_view + 15, at<u8>(62), 2)}));
}

TEST_F(streams, the_plain_copy_sends_bursts_and_pads_three_last_bytes) {
  stores expected;
  for (usize offset = 0; offset < 1024; offset += 8) {
    if (offset % 512 == 0) expected.push_back(reserve(64));
    expected.push_back(sized(port, at<u64>(offset)));
  }
  // Three last bytes are sent as one word with a zero fourth byte, built in memory order as a load
  // would give it.
  const u32 padded = std::bit_cast<u32>(std::array<u8, 4>{bytes[1024], bytes[1025], bytes[1026], 0});
  EXPECT_EQ(copy(0, 1027, hxr_block_copy_no_prefetch), expected + (stores{reserve(3), {port, padded}}));
  EXPECT_EQ(copy(4, 18, hxr_block_copy_no_prefetch), (stores{reserve(1),
                                                             {port, at<u32>(4)},
                                                             reserve(7),
                                                             sized(port, at<u64>(8)),
                                                             {port, at<u32>(16)},
                                                             sized(port, at<u16>(20))}));
}

// The model also objects to an overflow of the FIFO and to a store beyond a reservation.
TEST_F(streams, every_byte_arrives_in_order_at_each_alignment_and_length) {
  for (const auto routine : {hxr_block_copy_prefetch, hxr_block_copy_no_prefetch}) {
    for (usize from = 0; from < 8; ++from) {
      // Each length up to 270 is tried, then steps of 101 up to 1886. With an offset of 7 that
      // stays inside the 2000 bytes.
      for (usize length = 0; length < 1900; length += length < 270 ? 1 : 101) {
        copy(from, length, routine);
        std::vector<u8> expected(&bytes[from], &bytes[from + length]);
        if (routine == hxr_block_copy_no_prefetch && length % 4 == 3) expected.push_back(0);
        ASSERT_EQ(take_stream_bytes(device()), expected) << length << " bytes from " << from;
      }
    }
  }
}

}  // namespace
}  // namespace hxr::test
