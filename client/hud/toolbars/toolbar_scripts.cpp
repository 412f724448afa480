// The tool bar's class and the soul orb's function for the scripts.
#include "client/hud/toolbars/toolbar_scripts.h"

#include <cstdint>
#include <luabind/luabind.hpp>

#include "client/hud/toolbars/main_toolbar.h"

namespace client::hud {

namespace {

void setSoulOrb(int32_t position, int32_t maximum) {
  CDlgMainToolbar::Instance()->setSoulOrb(position, maximum);
}

}  // namespace

luabind::scope mainToolbarClass() {
  return luabind::class_<MainToolbar, orvix::engine::CDlgSingleton>("MainToolbar");
}

luabind::scope soulOrbFunction() { return luabind::def("setSoulOrb", &setSoulOrb); }

}  // namespace client::hud
