#pragma once
// Text on the screen fixture's device: the text pages' material functions
// from the material scripts, the test font at a size, and the interface
// shaders that draw glyphs. StopGuiTestFont undoes the font.
#include <gtest/gtest.h>

#include "orvix/engine/material/material_script.h"
#include "orvix/glrender/interface_shader_text.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "support/gui_font_support.h"
#include "support/text_skin_scripts.h"

namespace orvix::test {

// True when the materials, the font and the shaders are in place.
template <class Device>
bool StartScreenText(Device& device, int fontSize) {
  static const bool textWorld = [] {
    lua_State* L = LuaManager::getInstance()->getMainState();
    orvix::script::regMathTypes(L);
    orvix::engine::registerSkin2Interface(L);
    return true;
  }();
  (void)textWorld;
  if (!LuaManager::getInstance()->DoString(orvix::test::kTextSkinScripts)) return false;
  if (!orvix::test::StartGuiTestFont(fontSize)) return false;
  // Text goes through the other interface shaders.
  for (int index = 1; index < 4; ++index) {
    int errorLine = 0;
    if (device.LoadShader(orvix::glrender::InterfaceShaderText(index).c_str(), &errorLine) ==
        nullptr)
      return false;
  }
  return true;
}

}  // namespace orvix::test
