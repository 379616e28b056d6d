// Display lists: commands, of which each unbroken primitive is one, with a vertex buffer of its own.
#pragma once

#include <list>

#include "standin/host/attributes.h"
#include "standin/host/command.h"
#include "standin/host/vertex_buffer.h"

namespace hxr::standin {

struct listed_primitive : list_rec {
  explicit listed_primitive(collected_primitive vertices);

  collected_primitive primitive;
  vertex_buffer buffer;
};

struct display_list {
  std::vector<list_command> commands;
  std::list<listed_primitive> primitives;
};

// A list between glNewList and glEndList.
struct list_compiler {
  list_compiler(u32 list_name, bool and_execute) : name(list_name), execute(and_execute) {}

  void add(list_command work);
  void begin(u32 mode);
  void give(const attribute_value& given);
  void end();
  bool inside_primitive() const { return open_.has_value() || unrolled_; }

  const u32 name;
  const bool execute;
  const std::shared_ptr<display_list> list = std::make_shared<display_list>();

 private:
  void close_primitive();
  void unroll();
  void add_attributes(const collected_vertex& vertex, u32 attributes);

  std::optional<collected_primitive> open_;
  collected_vertex next_;
  bool unrolled_ = false;  // the primitive is being kept call by call
};

// For a context that is about to be destroyed: frees what the pipeline keeps with the lists that it has drawn.
void release_list_caches(host_context& gl);

}  // namespace hxr::standin
