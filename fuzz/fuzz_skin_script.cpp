// Skin scripts on arbitrary text. A skin starts with a shader name no
// script can give (a string token holds no double quote): after a failed
// read it is either untouched or filled whole by the block, no group has
// more than eight layers, and a script that reads writes a script (every
// layer as a string) that reads back to the same slots and shader.
#include <cstdlib>
#include <string>

#include "orvix/engine/material/skin_script.h"
#include "skin_fuzz_world.h"

namespace {

using orvix::engine::Skin;

constexpr const char* kSentinel = "no \"script\" names this";

// The slots and shader as text, and the check of the layer limit.
std::string Describe(const Skin& skin) {
  std::string out = std::string(skin.getShaderName()) + "|";
  for (uint32_t i = 0; i < skin.getTexMapGroupCount(); ++i) {
    const orvix::glrender::TexMapGroup* group = skin.getTexMapGroup(i);
    if (group == nullptr) {
      out += "-;";
      continue;
    }
    if (group->GetlayerCount() > orvix::glrender::TexMapGroup::kLayers) std::abort();
    for (uint32_t l = 0; l < group->GetlayerCount(); ++l) {
      const char* name = group->GetlayerName(l);
      out += name ? "'" + std::string(name) + "'," : "_,";
    }
    out += ";";
  }
  return out;
}

std::string Rewrite(const Skin& skin) {
  std::string text = "!!Q5SKIN\nSkin {\nshader = \"" + std::string(skin.getShaderName()) + "\"\n";
  if (skin.getTexMapGroupCount() > 0) {
    text += "textures = (";
    for (uint32_t i = 0; i < skin.getTexMapGroupCount(); ++i) {
      if (i > 0) text += ",";
      const orvix::glrender::TexMapGroup* group = skin.getTexMapGroup(i);
      if (group == nullptr) continue;
      text += "(";
      for (uint32_t l = 0; l < group->GetlayerCount(); ++l) {
        const char* name = group->GetlayerName(l);
        text += (l > 0 ? "," : "") + (name ? "\"" + std::string(name) + "\"" : std::string());
      }
      text += ")";
    }
    text += ")\n";
  }
  return text + "}\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Skin::Ref skin = skin_fuzz::newSkin();
  skin->setShaderName(kSentinel);
  skin->setTexMapGroupCount(1);
  skin->getTexMapGroup(0)->SetlayerCount(1);
  skin->getTexMapGroup(0)->Setlayer(0, "before");
  const std::string before = Describe(*skin);
  int line = 0;
  const bool read =
      orvix::engine::parseSkinScript(skin.get(), reinterpret_cast<const char*>(data), size, &line);
  const std::string after = Describe(*skin);
  const bool untouched = after == before;
  const bool filled = skin->getShaderName() != std::string(kSentinel);
  if (read && !filled) std::abort();
  if (!read && !untouched && !filled) std::abort();
  if (!read && line < 1) std::abort();
  if (!read) return 0;
  Skin::Ref again = skin_fuzz::newSkin();
  const std::string text = Rewrite(*skin);
  if (!orvix::engine::parseSkinScript(again.get(), text.data(), text.size(), nullptr)) std::abort();
  if (Describe(*again) != after) std::abort();
  return 0;
}
