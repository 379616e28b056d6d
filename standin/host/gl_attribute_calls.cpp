// The calls that give a vertex or an attribute: as the application makes them, and as slots of the host's ptab.
#include "standin/host/gl_attribute_calls.h"

#include <tuple>

#include "standin/call_log.h"
#include "standin/faults.h"
#include "standin/host/command.h"
#include "standin/host/display_list.h"
#include "standin/host/immediate.h"
#include "standin/host/materials.h"
#include "vertex/components.h"

// The names match the parameters that HXR_PARAMETERS_1 to HXR_PARAMETERS_4 declare; the macros
// below paste the component count to pick a pair.
#define HXR_ARGUMENTS_1 a
#define HXR_ARGUMENTS_2 a, b
#define HXR_ARGUMENTS_3 a, b, c
#define HXR_ARGUMENTS_4 a, b, c, d

namespace hxr {
namespace standin {
namespace {

template <class T, usize N>
attribute_value converted(attribute kind, const components<T, N>& given) {
  // Integer colours and normals are scaled as fractions of their type's range, so a colour byte of
  // 255 becomes 1. Other kinds keep their number, so a texture coordinate of 2 stays 2. N records
  // how many components the call really gave.
  const bool scaled = kind == attribute::color || kind == attribute::normal;
  return {kind, scaled ? as_normalized<4>(given) : as_floats<4>(given), N};
}

// The device gets the call in the form in which it was made.
template <class Slot, class... Arguments>
void application_call(const attribute_value& given, Slot ptab::*slot, Arguments... arguments) {
  host_context* gl = needed_context();
  if (gl == nullptr) return;
  // Tested first, because a value given while a list is compiled must reach neither the device nor
  // the collected primitive.
  if (gl->vertices.compiling) return gl->vertices.compiling->give(given);
  if (!gl->device_takes_vertices()) return collect(*gl, given);
  (gl->dispatch->*slot)(gl, arguments...);
  // The value bypassed collect, so the context has to be told of it separately.
  note_sent(*gl, given);
}

template <class T, usize N>
void pipeline_call(gl_context* gl, const char* name, attribute kind, const components<T, N>& given) {
  // Unpacks the components, so that the log shows them as separate numbers even for the pointer
  // forms.
  std::apply([&](auto... numbers) { log_call(name, numbers...); }, given);
  collect(host_context::of(gl), converted(kind, given));
}

// The forms of the vertex-format extension that the pipeline can hand back.
void install_whole_vertex_slots(ptab& table) {
  // Goes through the table's own slots, so each part is logged and collected like a single call.
  // The position comes last because it completes the vertex.
  table.TexCoord4fVertex4fv = [](gl_context* gl, const f32* texcoord, const f32* position) {
    gl->host_dispatch->texcoord4fv(gl, texcoord);
    gl->host_dispatch->vertex4fv(gl, position);
  };
  table.TexCoord4fVertex4f = [](gl_context* gl, auto... v) {
    // Eight floats arrive: elements 0 to 3 are the texture coordinate and 4 to 7 the position.
    const std::array all{v...};
    gl->host_dispatch->TexCoord4fVertex4fv(gl, all.data(), &all[4]);
  };
  table.TexCoord4fColor4fNormal3fVertex4fv = [](gl_context* gl, const f32* texcoord, const f32* color,
                                                const f32* normal, const f32* position) {
    gl->host_dispatch->color4fv(gl, color);
    gl->host_dispatch->normal3fv(gl, normal);
    gl->host_dispatch->TexCoord4fVertex4fv(gl, texcoord, position);
  };
  table.TexCoord4fColor4fNormal3fVertex4f = [](gl_context* gl, auto... v) {
    const std::array all{v...};
    // The normal has only three floats, so the parts start at 0, 4, 8 and 11 of the fifteen.
    gl->host_dispatch->TexCoord4fColor4fNormal3fVertex4fv(gl, all.data(), &all[4], &all[8], &all[11]);
  };
}

ptab make_collecting_ptab() {
  // Every slot starts as the one that reports a fault, and the assignments below replace those
  // that are served. A slot added to ptab therefore faults until it is given a function here.
  std::array<untyped_slot, ptab::slot_count> unserved{};
  unserved.fill([] { fault("a slot of the host's dispatch table that the stand-in does not serve"); });
  // Compiles only while ptab has exactly the size of slot_count such pointers.
  auto table = std::bit_cast<ptab>(unserved);

// Fills two slots for each attribute call, one taking numbers and one taking a pointer. Lambdas
// without captures are needed, since the slots are plain function pointers.
#define HXR_INSTALL(Name, slot, kind, type, count)                                                  \
  table.slot = [](gl_context* gl, HXR_PARAMETERS_##count(type)) {                                   \
    pipeline_call(gl, "gl" #Name, attribute::kind, components<type, count>{HXR_ARGUMENTS_##count}); \
  };                                                                                                \
  table.slot##v = [](gl_context* gl, const type* from) {                                            \
    pipeline_call(gl, "gl" #Name "v", attribute::kind, load_components<type, count>(from));         \
  };
  // The same rows also define the public calls further down, so a new row there extends both the
  // table and the calls.
  HXR_ATTRIBUTE_CALLS(HXR_INSTALL)
  HXR_INSTALL(ReplacementCodeui, replacementcodeui, replacement_code, u32, 1)
#undef HXR_INSTALL

  install_whole_vertex_slots(table);
  table.materialfv = [](gl_context* gl, u32 face, u32 name, const f32* values) {
    set_material(host_context::of(gl), face, name, values);
  };
  table.call_list = tkaCallList;
  table.call_lists = tkaCallLists;
  table.array_element = tkaArrayElement;
  return table;
}

}  // namespace

// Built on first use, which the language makes safe between threads, and then shared unchanged by
// all callers.
const ptab& collecting_ptab() {
  static const ptab table = make_collecting_ptab();
  return table;
}

}  // namespace standin

using namespace standin;

// Passes each value twice: converted, for a list or for collecting, and in its original form, for
// the device's slot.
#define HXR_DEFINE(Name, slot, kind, type, count)                                                             \
  void gl##Name(HXR_PARAMETERS_##count(type)) {                                                               \
    application_call(converted(attribute::kind, components<type, count>{HXR_ARGUMENTS_##count}), &ptab::slot, \
                     HXR_ARGUMENTS_##count);                                                                  \
  }                                                                                                           \
  void gl##Name##v(const type* from) {                                                                        \
    application_call(converted(attribute::kind, load_components<type, count>(from)), &ptab::slot##v, from);   \
  }
HXR_ATTRIBUTE_CALLS(HXR_DEFINE)
#undef HXR_DEFINE

void glReplacementCodeuiZEQ(u32 code) {
  // Written out because the public name does not follow the pattern of the macro, which would also
  // define a pointer form.
  application_call(converted(attribute::replacement_code, std::array{code}), &ptab::replacementcodeui, code);
}

}  // namespace hxr
