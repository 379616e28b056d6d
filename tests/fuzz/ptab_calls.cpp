// The calls between glBegin and glEnd.
#include "tests/fuzz/hostile_host.h"
#include "vertex/immediate.h"

namespace hxr::fuzz {
namespace {

using ptab_call = void (*)(host_context& gl, input& in);

// The types come from the slot's own parameters, so a slot taking three floats draws three floats.
// The braces keep the draws in order from left to right.
template <class... T>
void give_values(entry_point<T...> slot, host_context& gl, input& in) {
  in_order{slot, &gl, in.component<T>()...};
}

// Counts and T expand together, so there must be one count for each pointer. The arrays have
// exactly that many components and are temporaries that last until the end of the statement, thus
// throughout the call.
template <usize... Counts, class... T>
void give_pointers(entry_point<const T*...> slot, host_context& gl, input& in) {
  in_order{slot, &gl, in.components<T>(Counts).data()...};
}

// Either form of a call; `Counts` are the components behind each pointer of the second.
template <auto Values, auto Pointers, usize... Counts>
void give(host_context& gl, input& in) {
  // The table is looked up through gl.dispatch at the time of the call, so a table that was
  // swapped between two calls is followed.
  in.flag() ? give_values(gl.dispatch->*Values, gl, in) : give_pointers<Counts...>(gl.dispatch->*Pointers, gl, in);
}

// Pastes a v onto the name for the pointer form: Color4ubVertex2f with counts 4, 2 becomes a pair
// with Color4ubVertex2fv, which reads four bytes and two floats. The comma at the end lets entries
// stand side by side in a list.
#define FORMS(name, ...) give<&ptab::name, &ptab::name##v, __VA_ARGS__>,
// T is dropped because give_pointers deduces it from the slot.
#define MEMBER(name, T, n) FORMS(name, n)

// clang-format off
constexpr ptab_call vertices[] = {
    HXR_VERTEX_FAMILY(MEMBER)
    FORMS(Color4ubVertex2f, 4, 2) FORMS(Color4ubVertex3f, 4, 3) FORMS(Color3fVertex3f, 3, 3)
    FORMS(Normal3fVertex3f, 3, 3) FORMS(Color4fNormal3fVertex3f, 4, 3, 3) FORMS(TexCoord2fVertex3f, 2, 3)
    FORMS(TexCoord2fColor4ubVertex3f, 2, 4, 3) FORMS(TexCoord2fColor3fVertex3f, 2, 3, 3)
    FORMS(TexCoord2fNormal3fVertex3f, 2, 3, 3) FORMS(TexCoord2fColor4fNormal3fVertex3f, 2, 4, 3, 3)
};

// The two evalpoint entries are written as lambdas because just their form by value is used.
constexpr ptab_call attributes[] = {
    HXR_COLOR_FAMILY(MEMBER) HXR_NORMAL_FAMILY(MEMBER) HXR_BYTE_NORMAL_FAMILY(MEMBER) HXR_INDEX_FAMILY(MEMBER)
    HXR_TEXCOORD_FAMILY(MEMBER) HXR_EVALCOORD_FAMILY(MEMBER) HXR_EDGE_FLAG_FAMILY(MEMBER)
    HXR_REPLACEMENT_CODE_FAMILY(MEMBER)
    [](host_context& gl, input& in) { give_values(gl.dispatch->evalpoint1, gl, in); },
    [](host_context& gl, input& in) { give_values(gl.dispatch->evalpoint2, gl, in); },
};

// The geometry engine takes no w, so these hand the primitive back.
constexpr ptab_call homogeneous_vertices[] = {
    HXR_VERTEX4_FAMILY(MEMBER) FORMS(TexCoord4fVertex4f, 4, 4) FORMS(TexCoord4fColor4fNormal3fVertex4f, 4, 4, 3, 4)
};
// clang-format on

}  // namespace

void call_ptab(host_context& gl, input& in) {
  // Of 32 values, 16 give vertices, 13 attributes, 2 materials and 1 a vertex with a w. That last
  // kind is kept rare because it takes the primitive away from the device and so cuts the run
  // short.
  const u32 choice = in.below(32);
  if (choice < 16) return in.one_of(vertices)(gl, in);
  if (choice < 29) return in.one_of(attributes)(gl, in);
  if (choice < 31) return call_material(gl, *gl.dispatch, in);
  in.one_of(homogeneous_vertices)(gl, in);
}

}  // namespace hxr::fuzz
