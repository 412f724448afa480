#pragma once
// Writers of old-style skins for tests and fuzz seeds: the skin script
// ("!!Q5SKIN") and its binary twin from one description, skin slot
// records, and a folder of shader files in the virtual file system.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "orvix/glrender/shader_pass_desc.h"
#include "orvix/glrender/shader_text.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/kernel/vfs/file.h"
#include "support/written_bytes.h"

namespace orvix::test {

// One layer of a skin description.
struct SkinLayer {
  enum Kind { kEmpty, kString, kNamed, kLightMap };
  Kind kind = kEmpty;
  std::string text;
};

// A skin: an empty optional group is an empty slot.
struct SkinDescription {
  std::string shader = "shader";
  // Without a "textures" entry in the script when false.
  bool hasTextures = true;
  bool texturesFirst = false;
  std::vector<std::optional<std::vector<SkinLayer>>> groups;
  // Binary form only.
  std::string name = "skin";
  std::string secondText;
  // An embedded shader of that many default passes, with the optional
  // block when blockBytes is not empty.
  std::optional<uint32_t> embeddedPasses;
  std::string blockBytes;
};

inline SkinLayer StringLayer(const std::string& text) { return {SkinLayer::kString, text}; }
inline SkinLayer NamedLayer(const std::string& text) { return {SkinLayer::kNamed, text}; }
inline SkinLayer LightMapLayer(const std::string& text) { return {SkinLayer::kLightMap, text}; }
inline SkinLayer EmptyLayer() { return {}; }

inline std::string SkinLayerText(const SkinLayer& layer) {
  switch (layer.kind) {
    case SkinLayer::kString: return "\"" + layer.text + "\"";
    case SkinLayer::kNamed: return "$ID(\"" + layer.text + "\")";
    case SkinLayer::kLightMap: return "$LM(\"" + layer.text + "\")";
    case SkinLayer::kEmpty: break;
  }
  return "";
}

inline std::string WriteSkinScript(const SkinDescription& skin) {
  std::string textures = "\ttextures = (";
  for (size_t g = 0; g < skin.groups.size(); ++g) {
    if (g > 0) textures += ", ";
    if (!skin.groups[g]) continue;
    textures += "(";
    for (size_t l = 0; l < skin.groups[g]->size(); ++l) {
      if (l > 0) textures += ", ";
      textures += SkinLayerText((*skin.groups[g])[l]);
    }
    textures += ")";
  }
  textures += ")\n";
  const std::string shader = "\tshader = \"" + skin.shader + "\"\n";
  std::string body;
  if (!skin.hasTextures)
    body = shader;
  else
    body = skin.texturesFirst ? textures + shader : shader + textures;
  return "!!Q5SKIN\n- written by the test\nSkin {\n" + body + "}\n";
}

inline void PutU32(std::string& out, uint32_t value) {
  out.append(reinterpret_cast<const char*>(&value), 4);
}
inline void PutText(std::string& out, const std::string& text) {
  PutU32(out, static_cast<uint32_t>(text.size()));
  out += text;
}

// The layer names as the binary form keeps them: what the script reader
// would store ("$LM" layers as "$LM-" and the path given).
inline std::string BinaryLayerName(const SkinLayer& layer) {
  return layer.kind == SkinLayer::kLightMap ? "$LM-" + layer.text : layer.text;
}

// One group record, written by the group itself.
inline std::string WriteGroupRecord(const std::vector<SkinLayer>& layers) {
  using orvix::glrender::TexMapGroup;
  std::vector<std::string> names(TexMapGroup::kLayers);
  const char* pointers[TexMapGroup::kLayers] = {};
  for (size_t i = 0; i < layers.size() && i < TexMapGroup::kLayers; ++i) {
    names[i] = BinaryLayerName(layers[i]);
    if (!names[i].empty()) pointers[i] = names[i].c_str();
  }
  TexMapGroup group(static_cast<uint32_t>(std::min<size_t>(layers.size(), TexMapGroup::kLayers)),
                    pointers);
  return WrittenBytes([&](orvix::kernel::q5File* file) { group.write(file); });
}

// The body from the shader name on (what Skin::readBinary reads). An empty
// slot is written as a group without layers.
inline std::string WriteSkinBody(const SkinDescription& skin) {
  std::string out;
  PutText(out, skin.shader);
  PutText(out, skin.secondText);
  PutU32(out, static_cast<uint32_t>(skin.groups.size()));
  for (const auto& group : skin.groups)
    out += WriteGroupRecord(group ? *group : std::vector<SkinLayer>());
  out += static_cast<char>(skin.embeddedPasses ? 1 : 0);
  if (skin.embeddedPasses) {
    PutU32(out, *skin.embeddedPasses);
    for (uint32_t i = 0; i < *skin.embeddedPasses; ++i) {
      orvix::glrender::ShaderPassDesc pass;
      out += WrittenBytes([&](orvix::kernel::q5File* file) { pass.write(file); });
    }
    out += static_cast<char>(skin.blockBytes.empty() ? 0 : 1);
    if (!skin.blockBytes.empty()) PutText(out, skin.blockBytes);
    out += std::string(8, '\x7f');
  }
  return out;
}

// The binary twin: the name, then the body.
inline std::string WriteBinarySkin(const SkinDescription& skin) {
  std::string out;
  PutText(out, skin.name);
  return out + WriteSkinBody(skin);
}

// A skin slot record.
inline std::string WriteSkinSlotRecord(const std::string& name,
                                       const std::vector<std::string>& texts) {
  auto text = [](std::string& out, const std::string& value) {
    const uint16_t length = static_cast<uint16_t>(value.size());
    out.append(reinterpret_cast<const char*>(&length), 2);
    if (length != 0) {
      out += value;
      out += '\0';
    }
  };
  std::string out;
  text(out, name);
  PutU32(out, static_cast<uint32_t>(texts.size()));
  for (const std::string& value : texts) text(out, value);
  return out;
}

// A shader text of one default pass named name, as the shader writer puts
// it out.
inline std::string WriteShaderFileText(const std::string& name) {
  orvix::glrender::ShaderPassDesc pass;
  const orvix::glrender::ShaderTextSource source{name.c_str(), false, 1, &pass};
  std::string text(orvix::glrender::WriteShaderText(source, nullptr, 0), '\0');
  orvix::glrender::WriteShaderText(source, text.data(), static_cast<uint32_t>(text.size()));
  text.pop_back();
  return text;
}

}  // namespace orvix::test
