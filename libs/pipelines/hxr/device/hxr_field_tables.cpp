/*
 * Builds constant tables that turn the fields of four register words, and the values of each
 * field, into names. Each word has a field table, which pairs a field's name with its value table,
 * and a mask table with one mask for each field. The value tables are private to this file and are
 * reached through the field tables. Every table carries its own end mark, so a reader needs no
 * length.
 */
#include "device/field_tables.h"
#include "device/fields.h"

// The names and numbers are those of fields.h; the order of each table is what tools know.
// clang-format off
#define VALUE(name) {field::name, #name},
// The namespace lets `field` mean another register field in each table, which is how VALUE finds
// its numbers. The list is variadic because its entries are already expanded here, and their
// commas split it into many arguments. Each entry brings its own trailing comma, so the end entry
// follows directly; its name is the text "NULL", not a null pointer.
#define VALUE_TABLE(table, register_field, ...) \
  namespace table##_scope { using field = register_field; constexpr field_value table[] = {__VA_ARGS__ {0, "NULL"}}; } \
  using table##_scope::table
#define VALUES(word, name, values) VALUE_TABLE(name##_vtable, word::name, values)
// Works only where the value table is named after the field, as VALUES does it.
#define FIELD(name) {#name, name##_vtable}

// These lists hold names alone. The numbers are looked up where a list is used, so two fields may
// share a list and still differ in their numbers, but each must define every name in it.
#define SWITCH VALUE(enable) VALUE(disable)
#define SOURCE VALUE(variable) VALUE(constant)
#define CHANNEL VALUE(off) VALUE(on) VALUE(use_mask)
#define MAGNITUDE VALUE(always) VALUE(gt) VALUE(eq) VALUE(ge) VALUE(never) VALUE(le) VALUE(ne) VALUE(lt)
#define MATCH VALUE(always) VALUE(never) VALUE(eq) VALUE(ne)
#define FILTER VALUE(nearest) VALUE(bilinear)
// FORMATS(ble) gives six entries, from ble_alp to ble_rgba.
#define FORMATS(f) VALUE(f##_alp) VALUE(f##_int) VALUE(f##_lum) VALUE(f##_lum_alp) VALUE(f##_rgb) VALUE(f##_rgba)

namespace hxr {
namespace {

VALUES(ppc, alpha_blend, SWITCH);
VALUES(ppc, area_pattern, SWITCH);
VALUES(ppc, auxiliary_clip, VALUE(aux_sub) VALUE(aux_add) VALUE(disable));
// Spelled out because the table is not named after its field, color_channel_source.
VALUE_TABLE(color_channel_vtable, ppc::color_channel_source, SOURCE);
VALUES(ppc, depth_cue, SWITCH);
VALUES(ppc, transparent_background, SWITCH);
VALUES(ppc, viewport_clip, VALUE(clip_2d) VALUE(clip_3d) VALUE(disable));
VALUES(ppc, x_channel_source, SOURCE VALUE(wid));
VALUES(ppc, y_channel_source, SOURCE);
VALUES(ppc, z_channel_source, SOURCE);

VALUES(fbc, r_channel, CHANNEL);
VALUES(fbc, g_channel, CHANNEL);
VALUES(fbc, b_channel, CHANNEL);
VALUES(fbc, x_channel, CHANNEL);
VALUES(fbc, y_channel, CHANNEL);
VALUES(fbc, z_channel, CHANNEL);
VALUES(fbc, stereo_buffer_enable, VALUE(left) VALUE(right) VALUE(both));
VALUES(fbc, write_buffer_enable, VALUE(a) VALUE(b) VALUE(c) VALUE(ab) VALUE(ac) VALUE(bc) VALUE(abc));

VALUES(fbcmp, ab_compare, MAGNITUDE);
VALUES(fbcmp, match_c, MATCH);
VALUES(fbcmp, match_ab, MATCH);
VALUES(fbcmp, z_compare, MAGNITUDE);

VALUES(tppcr, texture_magnification, FILTER);
VALUES(tppcr, texture_minification, FILTER);
VALUES(tppcr, texture_mipmap, VALUE(level_0) VALUE(nearest) VALUE(interpolate));
VALUES(tppcr, texture_wf_z, VALUE(send_wf) VALUE(send_z));
// Twenty values: three sets of six and the two dec entries.
VALUE_TABLE(texture_merge_codes_vtable, tppcr::texture_function,
            FORMATS(ble) VALUE(dec_rgb) VALUE(dec_rgba) FORMATS(mod) FORMATS(rep));

}  // namespace

const field_description ppc_ftable[] = {
    FIELD(alpha_blend), FIELD(area_pattern), FIELD(auxiliary_clip), {"color_channel_source", color_channel_vtable},
    FIELD(depth_cue), FIELD(transparent_background), FIELD(viewport_clip), FIELD(x_channel_source),
    FIELD(y_channel_source), FIELD(z_channel_source), {}};
// Entry i is the mask of entry i in ppc_ftable, so a new field goes into the same place in both.
const u32 ppc_mtable[] = {
    ppc::alpha_blend::mask, ppc::area_pattern::mask, ppc::auxiliary_clip::mask, ppc::color_channel_source::mask,
    ppc::depth_cue::mask, ppc::transparent_background::mask, ppc::viewport_clip::mask, ppc::x_channel_source::mask,
    ppc::y_channel_source::mask, ppc::z_channel_source::mask, 0};

const field_description fbc_ftable[] = {
    FIELD(r_channel), FIELD(g_channel), FIELD(b_channel), FIELD(x_channel), FIELD(y_channel), FIELD(z_channel),
    FIELD(stereo_buffer_enable), FIELD(write_buffer_enable), {}};
const u32 fbc_mtable[] = {
    fbc::r_channel::mask, fbc::g_channel::mask, fbc::b_channel::mask, fbc::x_channel::mask, fbc::y_channel::mask,
    fbc::z_channel::mask, fbc::stereo_buffer_enable::mask, fbc::write_buffer_enable::mask, 0};

// Here alone the two tables are in different orders.
const field_description fbcmp_ftable[] = {FIELD(ab_compare), FIELD(match_c), FIELD(match_ab), FIELD(z_compare), {}};
// Entry 0 here belongs to match_c, which is entry 1 of fbcmp_ftable, so an index into one table
// does not serve for the other.
const u32 fbcmp_mtable[] = {
    fbcmp::match_c::mask, fbcmp::z_compare::mask, fbcmp::match_ab::mask, fbcmp::ab_compare::mask, 0};

const field_description tppcr_ftable[] = {
    FIELD(texture_magnification), FIELD(texture_minification), FIELD(texture_mipmap), FIELD(texture_wf_z),
    {"texture_function", texture_merge_codes_vtable}, {}};
const u32 tppcr_mtable[] = {
    tppcr::texture_magnification::mask, tppcr::texture_minification::mask, tppcr::texture_mipmap::mask,
    tppcr::texture_wf_z::mask, tppcr::texture_function::mask, 0};

}  // namespace hxr
// clang-format on
