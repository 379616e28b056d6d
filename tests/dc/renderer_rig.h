// Calling a device-coordinate renderer by hand.
#pragma once

#include "dc/renderers.h"
#include "tests/support/fixture.h"

namespace hxr::test {

inline constexpr u32 opens = 1, goes_on = 2, new_pattern = 8;

struct batch_shape {
  s32 count;
  u32 flag;
};

// Every array is exactly as long as the call needs, so that the sanitizer sees a renderer read past it.
struct renderer_input {
  std::vector<batch_shape> batches;
  std::vector<dc_vertex> vertices{};
  std::vector<f32> colors{};
  s32 color_floats = 4;
  std::vector<u32> codes{};
  std::vector<f32> offsets{};
};

// Vertex i has x = i and z = 1000, and its index and the byte of its red are i too.
inline renderer_input numbered(std::vector<batch_shape> batches, bool indexed = true, s32 first = 0) {
  renderer_input input{.batches = std::move(batches), .color_floats = indexed ? 1 : 4};
  s32 i = first;
  for (const batch_shape& batch : input.batches) {
    for (s32 end = i + batch.count; i < end; ++i) {
      const auto number = static_cast<f32>(i);
      input.vertices.push_back({number, number * number, 1000, 1});
      if (indexed) input.colors.push_back(number);
      if (!indexed) input.colors.insert(input.colors.end(), {(number + 0.5F) / 255, 1, 0, number / 16});
    }
  }
  return input;
}

struct renderer_test : pipeline_test {
  void render(dc_renderer renderer, const renderer_input& given) {
    const renderer_input input = given;  // a copy has no spare capacity
    std::vector<s32> counts;
    std::vector<u32> flags;
    for (const auto [count, flag] : input.batches) {
      counts.push_back(count);
      flags.push_back(flag);
    }
    const dc_buffer buffer{input.codes.data(), sizeof(u32), input.offsets.data()};
    renderer(gl, static_cast<s32>(counts.size()), counts.data(), input.vertices.data(), input.colors.data(),
             input.color_floats * 4, flags.data(), &buffer);
  }

  void prepare(u32 operation) {
    fifo_of(gl).write(reg::draw_op, operation);
    forget(device());
  }

  stores stores_of(dc_renderer renderer, const renderer_input& input) {
    prepare(draw_op::triangles);
    render(renderer, input);
    return take_stores(device());
  }

  // "[4]" a reservation; "R0", "O1", "M2" the x of a restart, replace-oldest or replace-middle vertex; "c2" the low
  // byte of a packed colour; "S" the stipple pattern; "+8" a z of 1008.
  std::string transcript_of(dc_renderer renderer, const renderer_input& input) {
    std::string text;
    const auto add = [&](const char* mark, s64 number, const char* close = "") {
      text.append(" ").append(mark).append(std::to_string(number)).append(close);
    };
    for (const bus_event& event : stores_of(renderer, input)) {
      const auto value = static_cast<s32>(event.value);
      if (event.what == bus_event::kind::reservation) add("[", value, "]");
      if (event.word == 0x10008c3) text += " S";
      if (event.word == 0x1000882) add("c", value & 0xff);
      if (event.word == 0x1000807 && value != 1000) add("+", value - 1000);
      if ((event.word | 0x800) == 0x100080d) add("R", value);
      if ((event.word | 0x800) == 0x1000809) add("O", value);
      if ((event.word | 0x800) == 0x1000811) add("M", value);
    }
    return text.empty() ? text : text.substr(1);
  }
};

}  // namespace hxr::test
