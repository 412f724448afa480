// Arbitrary bytes as "guistyle.xml": read into the style manager, then every
// group is looked up by each of its style names, by "default" and by a name
// it lacks. Every look-up must answer a record of the group or the null
// style, every named look-up the record of that name, and every number read
// from the file must lie within the clamp.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvix/engine/gui/gui_style.h"
#include "quiet_log.h"

namespace {

using orvix::engine::GUIStyle;
using orvix::engine::GUIStyleMgr;
using orvix::engine::kStyleValueLimit;

void fail(const char* what, const std::string& type, const std::string& name) {
  std::fprintf(stderr, "%s: group <%s> style <%s>\n", what, type.c_str(), name.c_str());
  std::abort();
}

bool withinClamp(int32_t value) { return value >= -kStyleValueLimit && value <= kStyleValueLimit; }

void checkStyle(const std::string& type, const std::string& name, const GUIStyle& style) {
  for (const auto& part : style.parts)
    for (int i = 0; i < 4; ++i)
      if (!withinClamp(part[i])) fail("part beyond the clamp", type, name);
  for (int32_t value : style.extra)
    if (!withinClamp(value)) fail("extra beyond the clamp", type, name);
  if (style.renderMode < 0 || style.renderMode > 3) fail("render mode", type, name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  GUIStyleMgr& styles = GUIStyleMgr::instance();
  styles.loadGUIStyleText(std::string(reinterpret_cast<const char*>(data), size));
  for (const auto& [type, group] : styles.groups()) {
    for (const auto& [name, style] : group) {
      checkStyle(type, name, style);
      if (&styles.findStyle(type.c_str(), name.c_str()) != &style)
        fail("named look-up", type, name);
    }
    const GUIStyle& fallback = styles.findStyle(type.c_str(), "\x01no such style");
    const auto defaultStyle = group.find("default");
    const GUIStyle* expected =
        defaultStyle != group.end() ? &defaultStyle->second : &styles.nullStyle();
    if (&fallback != expected || &styles.findStyle(type.c_str(), nullptr) != expected)
      fail("fallback look-up", type, "default");
  }
  return 0;
}
