/*
 * Reads the driver's options from environment variables into dp_options and reports on stderr,
 * except for the silent ones. Plain switches are described by tables and handled by one loop,
 * while options with a value have a reader each. tka_hxr_init_env starts from the defaults and
 * runs both kinds in a fixed order, which is also the order of the reports.
 */
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "entry/options.h"

namespace hxr {
namespace {

// One on/off option: when the variable is set, `value` is stored in the member that `field` points
// at. A null `report` means nothing is printed.
struct option_switch {
  const char* variable;
  bool dp_options::*field;
  const char* report = nullptr;
  // False for HXR_NO_XNP alone, because its field says that something is in use while the variable
  // turns it off.
  bool value = true;
};

// In three groups, because the reports of the options that take a value come between them.
constexpr option_switch device_switches[] = {
    {"TKA_NO_VBLANK", &dp_options::no_vblank, "disabling vertical retrace sync on buffer flip"},
    {"HXR_NO_XNP", &dp_options::use_xnp, "disabling real XNP", false},
    {"HXR_NO_FAST_FILL", &dp_options::no_fast_fill, "disabling fast fill mode"},
    {"HXR_NO_PAGE_FILL", &dp_options::no_page_fill, "disabling page fill mode"},
    {"HXR_NO_DB", &dp_options::no_db, "disabling double buffering"},
    {"HXR_NO_WLUT", &dp_options::no_wlut, "disabling WLUT post"},
    {"HXR_NO_VP_CLIP", &dp_options::no_vp_clip, "disabling viewport clipping"},
    {"HXR_NO_WID_CLIP", &dp_options::no_wid_clip, "disabling WID clipping"},
};

constexpr option_switch path_switches[] = {
    {"HXR_NO_MC", &dp_options::no_mc, "use TLC for all MC functions"},
    {"HXR_NO_DC", &dp_options::no_dc, "use SRC for all primitives"},
    {"HXR_NO_LOD", &dp_options::no_lod, "turn off lod optimization"},
    {"HXR_IMM_TEXTURE", &dp_options::imm_texture, "accelerate texture in immediate mode "},
    {"HXR_FCORE_LIGHTING", &dp_options::fcore_lighting, "do lighting in fcore"},
    {"HXR_NO_DC_WIDE_LINE", &dp_options::no_dc_wide_line, "DC wide lines disabled"},
};

// No report is given, so the null default keeps read_switches quiet about these.
constexpr option_switch silent_switches[] = {
    {"HXR_COMPLIANT_BIG_POINTS", &dp_options::compliant_big_points},
    {"HXR_USE_SW_TEXTURE", &dp_options::use_sw_texture},
    {"HXR_FP_LIGHTING", &dp_options::fp_lighting},
    {"HXR_SWAP_BUFFER_SYNC", &dp_options::swap_buffer_sync},
};

void read_switches(dp_options& options, std::span<const option_switch> switches) {
  for (const option_switch& option : switches) {
    if (!is_option_set(option.variable)) continue;
    // The member pointer lets one loop serve the three tables; a new switch needs a row and a
    // field, but no code.
    options.*option.field = option.value;
    if (option.report != nullptr) std::fprintf(stderr, "tka_hxr: %s\n", option.report);
  }
}

// As atoi, but defined for a number of any size.
s32 decimal(const char* text) { return static_cast<s32>(std::strtol(text, nullptr, 10)); }

// The field becomes 1 to force and -1 to forbid, and otherwise keeps its default. The comparison
// is exact, so "always" in small letters is reported as unknown and changes nothing.
void read_gamma(dp_options& options) {
  const char* text = std::getenv("TKA_FORCE_GAMMA");
  if (text == nullptr) return;
  const std::string_view value = text;
  if (value == "ALWAYS") {
    options.force_gamma = 1;
    std::fputs("tka_hxr: Forcing a linear (gamma corrected) visual\n", stderr);
  } else if (value == "NEVER") {
    options.force_gamma = -1;
    std::fputs("tka_hxr: Will not force a linear (gamma corrected) visual\n", stderr);
  } else if (value != "DEFAULT") {
    std::fprintf(stderr, "tka_hxr: Unknown option, TKA_FORCE_GAMMA = %s\n", text);
  }
}

// Text that does not start with a number reads as 0 and turns the mode off, and any low byte other
// than 0 turns it on.
void read_buffered_mode(dp_options& options) {
  const char* text = std::getenv("HXR_USE_BP");
  if (text == nullptr) return;
  // An empty value turns it on; a number is kept to its low byte, so 256 turns it off.
  options.use_bp = *text == '\0' ? 1 : static_cast<u8>(decimal(text));
  std::fprintf(stderr, "tka_hxr: %s buffered immediate mode\n", options.use_bp != 0 ? "enable" : "disable");
}

void read_batch_size(dp_options& options) {
  const char* text = std::getenv("HXR_DC_BATCH_SIZE");
  if (text == nullptr) return;
  options.dc_batch_size = decimal(text);
  std::fprintf(stderr, "tka_hxr: DC Batch Size = %d\n", options.dc_batch_size);
}

// A value that is not hexadecimal leaves the mask as it is.
void read_mask(const char* variable, const char* name, u32& mask) {
  const char* text = std::getenv(variable);
  if (text == nullptr) return;
  char* end = nullptr;
  const auto value = static_cast<u32>(std::strtoul(text, &end, 16));
  // strtoul leaves `end` at the start when it finds no digits. Base 16 takes an optional prefix,
  // so ff and 0xff both give 255. The report below shows the mask in force, which may be the old
  // one.
  if (end != text) mask = value;
  std::fprintf(stderr, "tka_hxr: Setting %s to 0x%x\n", name, mask);
}

}  // namespace

// Only presence counts: getenv gives an empty string, not null, for a variable set to nothing, so
// that is set too, and so is one set to 0.
bool is_option_set(const char* variable) { return std::getenv(variable) != nullptr; }

// Starting from the defaults means that whatever the caller stored in these options before is
// lost, so they may be adjusted only after this call.
void tka_hxr_init_env(dp_options* options) {
  *options = {};
  read_gamma(*options);
  read_switches(*options, device_switches);
  read_buffered_mode(*options);
  read_switches(*options, path_switches);
  read_batch_size(*options);
  read_mask("HXR_FEM", "FEM", options->fem);
  read_mask("HXR_FEM_TEX", "FEM_TEX", options->fem_tex);
  read_mask("HXR_FEM_GEOM", "FEM_GEOM", options->fem_geom);
  const char* abgr = std::getenv("HXR_ABGR_READPIXELS");
  // On unless the value is exactly FAST; an unset variable leaves it on, and nothing is printed.
  options->abgr_readpixels = abgr == nullptr || std::string_view(abgr) != "FAST";
  read_switches(*options, silent_switches);
}

}  // namespace hxr
