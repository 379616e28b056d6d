/*
 * Plays the part of the device for one mapping: bus accesses come in by window offset, are traced
 * if the board asks for it, and take effect before the call returns. A store is checked, charged
 * to the FIFO, and then routed by its register to the trace, texture memory, the vertex input, the
 * packet buffer or the register bank. Completed vertices come back from the input through
 * take_vertex, which passes them to assembly and then to the geometry engine. Loads answer only
 * for the read-back area and a few registers. A lock per mapping covers each bus call, while
 * pixels and vertex counts belong to the shared board.
 */
#include "standin/device/mapping.h"

#include <deque>
#include <map>

#include "device/bytes.h"
#include "standin/device/assembly.h"
#include "standin/device/fill_unit.h"
#include "standin/device/geometry_engine.h"
#include "standin/device/rasterizer.h"
#include "standin/device/vertex_input.h"
#include "standin/device/views.h"
#include "standin/faults.h"

namespace hxr::standin {
namespace {

using bytes_view = std::span<const u8>;

constexpr s32 fifo_capacity = 128;
constexpr usize entry_bytes = 8;
constexpr usize block_bytes = 64;
// The id and the 17 words of the longest packet that engine_parameters accepts.
constexpr usize longest_packet = 18;  // words, with the id

reg register_at(usize offset) { return low_twin(static_cast<reg>(offset / sizeof(u32))); }
bool is_in_port(reg port, reg r) { return words_past(port, r) < block_bytes / sizeof(u32); }
bool is_byte_port(reg r) { return is_in_port(reg::stream_port, r) || is_in_port(reg::cg_port, r); }
bool is_packet_port(reg r) { return r == reg::ge_data || r == reg::ge_data_end || r == reg::ge_data_last; }

bool is_register_access(usize offset, usize bytes) {
  // An offset below the register file wraps to a huge number, so one comparison checks both ends.
  // An empty access fails has_single_bit before it could become a divisor. The sizes left are 1,
  // 2, 4, 8 and 64 bytes.
  return offset - register_file < register_file_bytes && std::has_single_bit(bytes) &&
         (bytes <= entry_bytes || bytes == block_bytes) && offset % bytes == 0;
}

u64 number_of(bytes_view bytes) {
  if (bytes.size() == sizeof(u8)) return bytes[0];
  if (bytes.size() == sizeof(u16)) return load_native<u16>(bytes.data());
  if (bytes.size() == sizeof(u32)) return load_native<u32>(bytes.data());
  // A 64-byte block has no single number, and is recorded with value 0.
  return bytes.size() == sizeof(u64) ? load_native<u64>(bytes.data()) : 0;
}

}  // namespace

// Acts on each store at once, while its FIFO count behaves as the slowest device would: nothing drains until a status
// register is read.
class mapping::front_end {
 public:
  explicit front_end(board& device) : board_(device) {}

 private:
  friend class mapping;

  void record(bus_access::kind what, usize offset, usize bytes, u64 value = 0) {
    if (!board_.config.record) return;
    // The offset is split into a word index and a byte within that word: 4102 becomes word 1025,
    // byte 2.
    seen_.accesses.push_back({what, static_cast<u32>(offset / sizeof(u32)), static_cast<u32>(offset % sizeof(u32)),
                              static_cast<u32>(bytes), value});
  }

  void record(std::vector<u8>& stream, bytes_view bytes) const {
    if (board_.config.record) stream.insert(stream.end(), bytes.begin(), bytes.end());
  }

  // Narrow stores that go on through the same eight bytes of a byte port share one entry.
  s32 enter_fifo(usize offset, usize bytes) {
    // Two-byte stores at bytes 0, 2, 4 and 6 of an entry take one entry in all. A store that goes
    // back, or repeats an offset, starts a new one.
    const bool goes_on =
        is_byte_port(register_at(offset)) && offset > last_store_ && offset / entry_bytes == last_store_ / entry_bytes;
    last_store_ = offset;
    // Rounds up: 4 bytes take one entry, 64 bytes take eight.
    const s32 entries = goes_on ? 0 : static_cast<s32>((bytes + entry_bytes - 1) / entry_bytes);
    queued_ += entries;
    if (queued_ > fifo_capacity) {
      fault("the FIFO overflows");
      // Starting again from empty keeps one overflow from being reported at each store that
      // follows.
      queued_ = 0;
    }
    return entries;
  }

  bool loads_texels() const { return regs_[reg::load_mode] == load_mode::texels; }
  // The count belongs to the board, so all its mappings use up the same allowance.
  bool reads_vertices() const { return board_.engine_vertices < board_.config.most_vertices; }

  void route(reg r, bytes_view bytes) {
    // The byte ports come first because they take any width that store lets through; the registers
    // further down need whole words.
    if (is_in_port(reg::cg_port, r)) {
      record(seen_.cg_bytes, bytes);
    } else if (is_in_port(reg::stream_port, r)) {
      record(seen_.stream_bytes, bytes);
      if (loads_texels()) {
        texture_.load_bytes(bytes);
      } else if (reads_vertices()) {
        input_.stream(bytes);
      }
    } else if (vertex_input::is_port(r) && !loads_texels()) {
      if (reads_vertices()) input_.store(r, bytes);
    } else if (bytes.size() == sizeof(u32) || bytes.size() == sizeof(u64)) {
      // An eight-byte store is two words for two neighbouring registers, the lower address first.
      for (usize i = 0; i < bytes.size() / sizeof(u32); ++i)
        take_word(r + i, load_native<u32>(&bytes[i * sizeof(u32)]));
    } else {
      fault("a store of the wrong width for its register");
    }
  }

  void take_word(reg r, u32 word) {
    if (!is_packet_port(r) && !vertex_input::is_port(r)) {
      take_register(r, word);
    } else if (loads_texels()) {
      texture_.load_word(word);
    } else {
      take_packet_word(r, word);
    }
  }

  void take_register(reg r, u32 word) {
    // The bank must hold the word before the units hear of it, since they read their operands from
    // there.
    regs_.store(r, word);
    if (r == reg::prim_code) assembly_.restart();
    // A new primitive or a new stream format makes what is left of a partly received vertex
    // meaningless.
    if (r == reg::prim_code || words_past(reg::fco, r) < fco::words) input_.restart_stream();
    if (r == reg::line_pattern) pixels_.restart_stipple();
    rasterizer_.register_stored(r);
    fills_.register_stored(r);
    // Passes on what the bank holds after the store, which can differ from the word when only a
    // field was written.
    texture_.register_stored(r, regs_[r]);
  }

  // What ends at ge_data_end is the trailer of a load, which asks nothing of the model.
  void take_packet_word(reg port, u32 word) {
    packet_.push_back(word);
    // Words gather until one arrives through an ending port. The 18th word must itself come
    // through such a port, or the packet is reported and dropped.
    if (port == reg::ge_data && packet_.size() < longest_packet) return;
    if (port == reg::ge_data) fault("a packet has no end");
    if (port == reg::ge_data_last) take_packet(packet_[0], std::span(packet_).subspan(1));
    packet_.clear();
  }

  void take_packet(u32 id, std::span<const u32> words) {
    // Recorded before it is checked, so the trace also shows packets that load refuses.
    if (board_.config.record) seen_.packets.push_back({id, {words.begin(), words.end()}});
    parameters_.load(static_cast<geparam_id>(id), words);
  }

  void take_vertex(const engine_vertex& vertex) {
    ++board_.engine_vertices;
    if (board_.config.record) seen_.vertices.push_back(vertex);
    // The trace above keeps the vertex as it arrived; assembly holds the lit copy, so a later
    // material or light cannot change it.
    const auto primitive = assembly_.take(board_.config.draw ? engine_.lit(vertex) : vertex);
    if (!primitive) return;
    if (board_.config.record) seen_.primitives.push_back(*primitive);
    engine_.draw(*primitive, input_.streams_index());
  }

  u32 read_status(reg r) {
    ++seen_.status_reads;
    // Any status read empties the FIFO count, even one that a script answers.
    queued_ = 0;
    if (std::deque<u32>& script = scripted_status_[r]; !script.empty()) {
      const u32 value = script.front();
      script.pop_front();
      return value;
    }
    if (r == reg::drain_status)
      return drain_status::drained | drain_status::decompression_ready | drain_status::pattern_ready;
    using occlusion = fifo_status::occlusion_result;
    return fifo_capacity | (regs_.field<occlusion>(r) == occlusion::seen ? occlusion::seen : 0);
  }

  u32 read_word(usize offset) {
    // The read-back area is tested before the registers, and a scripted word hides what assembly
    // would give.
    if (offset >= ge_readback::slot_word && offset < device_window_bytes) {
      const auto scripted = scripted_readback_.find(offset);
      return scripted != scripted_readback_.end() ? scripted->second
                                                  : assembly_.readback_word(offset, input_.current());
    }
    if (is_register_access(offset, sizeof(u32))) {
      const reg r = register_at(offset);
      if (r == reg::fifo_status || r == reg::drain_status) return read_status(r);
      if (r == reg::hw_caps) return board_.config.hw_caps;
    }
    fault("a load from an address that cannot be read");
    return 0;
  }

  board& board_;
  std::mutex mutex_;  // threads may share a mapping
  trace seen_;
  register_bank regs_;

  s32 queued_ = 0;
  usize last_store_ = 0;
  std::vector<u32> packet_;
  std::map<reg, std::deque<u32>> scripted_status_;
  std::map<usize, u32> scripted_readback_;

  // These units keep references to the members they are built from, so each stands after those.
  // The callback in input_ reaches assembly_ and engine_, which are declared later, but it runs
  // only once stores arrive.
  pixel_processor pixels_{board_, regs_};
  fill_unit fills_{regs_, pixels_};
  rasterizer rasterizer_{board_, regs_, pixels_, seen_};
  texture_unit texture_;
  engine_parameters parameters_;
  vertex_input input_{regs_, [this](const engine_vertex& vertex) { take_vertex(vertex); }};
  assembly assembly_{regs_};
  geometry_engine engine_{regs_, parameters_, texture_, pixels_};
};

mapping::mapping(board& device) : front_(std::make_unique<front_end>(device)) {}
// Defined here because unique_ptr needs the complete front_end to delete it.
mapping::~mapping() = default;

s32 mapping::store(usize offset, bytes_view bytes) {
  const std::lock_guard held(front_->mutex_);
  front_->record(bus_access::kind::store, offset, bytes.size(), number_of(bytes));
  // Only the byte ports may be entered in the middle of a word. A refused store takes no entries,
  // though it has been recorded.
  if (!is_register_access(offset, bytes.size()) || (offset % sizeof(u32) != 0 && !is_byte_port(register_at(offset)))) {
    fault("a store that is not to a register");
    return 0;
  }
  const s32 entries = front_->enter_fifo(offset, bytes.size());
  front_->route(register_at(offset), bytes);
  return entries;
}

void mapping::load(usize offset, std::span<u8> bytes) {
  const std::lock_guard held(front_->mutex_);
  front_->record(bus_access::kind::load, offset, bytes.size());
  if (offset % sizeof(u32) != 0 || bytes.size() % sizeof(u32) != 0) return fault("a load of less than whole words");
  // Goes word by word, so a wide load that covers a status register counts as a status read for
  // that word.
  for (usize at = 0; at < bytes.size(); at += sizeof(u32)) store_native(&bytes[at], front_->read_word(offset + at));
}

void mapping::store_row(usize offset, bytes_view bytes) {
  const std::lock_guard held(front_->mutex_);
  front_->record(bus_access::kind::row_store, offset, bytes.size());
  // Rows go straight to the view, without taking FIFO entries.
  store_view_row(front_->pixels_, offset, bytes);
}

void mapping::load_row(usize offset, std::span<u8> bytes) {
  const std::lock_guard held(front_->mutex_);
  front_->record(bus_access::kind::row_load, offset, bytes.size());
  load_view_row(front_->board_, front_->regs_, offset, bytes);
}

void mapping::reserved(s32 entries) {
  const std::lock_guard held(front_->mutex_);
  front_->record(bus_access::kind::reservation, 0, 0, static_cast<u64>(entries));
  // Ends the sharing of an entry: the next narrow store to a byte port is charged afresh.
  front_->last_store_ = 0;
}

trace& mapping::seen() { return front_->seen_; }
texture_unit& mapping::texture() { return front_->texture_; }
u32 mapping::value_of(reg r) const { return front_->regs_[r]; }
const engine_vertex& mapping::current_vertex() const { return front_->input_.current(); }

std::vector<u32> mapping::parameter(geparam_id id) const {
  // Copied, because the span would not outlive the next packet with this id.
  const std::span<const u32> words = front_->parameters_.words(id);
  return {words.begin(), words.end()};
}

void mapping::script_status(reg r, std::initializer_list<u32> values) {
  // Replaces what is left of an earlier script. The key is the low twin because reads look it up
  // that way.
  front_->scripted_status_[low_twin(r)] = values;
}
void mapping::script_readback(usize offset, u32 value) { front_->scripted_readback_[offset] = value; }

}  // namespace hxr::standin
