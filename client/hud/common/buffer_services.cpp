// The buff bar's services and its tooltip lines.
#include <string>
#include <utility>

#include "buffer_tooltip.h"
#include "client/data/string_res.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "zephrin/server_clock.h"

namespace client::hud {
namespace {

// Built on the first call, so it can be used whatever order the program's files are initialised
// in.
BufferServices& services() {
  static BufferServices s;
  return s;
}

}  // namespace

// Replaces the whole set. A service left empty in s is unset afterwards, which is why users test
// each one before the call.
void SetBufferServices(BufferServices s) { services() = std::move(s); }

const BufferServices& CurrentBufferServices() { return services(); }

// Without a serverTime service the time comes from the zephrin clock.
uint32_t BufferServerTime() {
  return services().serverTime ? services().serverTime() : zephrin::getServerTime();
}

void AddBufferTooltipLine(orvix::engine::SuPrompt& content, const char* key,
                          std::initializer_list<cvdata::FormatArg> args) {
  constexpr size_t kLineBytes = 511;
  std::string text;
  cvdata::FormatChecked(text, kLineBytes, cvdata::StringRes::instance().getString(key), args);
  // The limit counts bytes, not characters.
  if (text.size() > kLineBytes) text.resize(kLineBytes);
  content.addString(text.c_str());
}

}  // namespace client::hud
