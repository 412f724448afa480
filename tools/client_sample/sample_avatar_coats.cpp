#include "sample_avatar_coats.h"

#include <cstdint>

namespace orvix::sample {

namespace {

constexpr Rgba rgb(uint32_t colour) {
  return Rgba{static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
              static_cast<uint8_t>(colour), 255};
}

// Each coat's colours, chosen apart from the valley's grass, path, sand,
// water and fire, so that a picture tells its figure from the ground: the
// keeper in yellow over green, the wolf in violet over grey (apart from
// the other roles' red figure too), the pup white all over. Each row in
// AvatarCoat's order: hair, eyes, face, neck; shirt, its stripe, seam,
// belt; trousers, their check, boots, soles.
constexpr AvatarCoat kCoats[] = {
    {"", rgb(0x462814), rgb(0x1E285A), rgb(0xE1B48C), rgb(0xC89678), rgb(0x325AB4), rgb(0x4678D2),
     rgb(0x1E326E), rgb(0x5A3C1E), rgb(0x6E5A3C), rgb(0x5F4E34), rgb(0x503723), rgb(0x281E19)},
    {"keeper", rgb(0x969696), rgb(0x1E285A), rgb(0xE1B48C), rgb(0xC89678), rgb(0xEBC81E),
     rgb(0xD7B414), rgb(0x966E0A), rgb(0x5A3C1E), rgb(0x28502D), rgb(0x234628), rgb(0x503723),
     rgb(0x281E19)},
    {"wolf", rgb(0x3C3C41), rgb(0xC8AA28), rgb(0x78736E), rgb(0x645F5A), rgb(0x782DAA),
     rgb(0x692896), rgb(0x3C145A), rgb(0x282828), rgb(0x46464B), rgb(0x3C3C41), rgb(0x232323),
     rgb(0x191919)},
    {"pup", rgb(0xF5F5F0), rgb(0x281E19), rgb(0xF0EBE6), rgb(0xE1DCD7), rgb(0xF0F0EB),
     rgb(0xE1E1DC), rgb(0xCDCDC8), rgb(0xCDCDC8), rgb(0xEBEBE6), rgb(0xDCDCD7), rgb(0xD2D2CD),
     rgb(0xBEBEB9)},
};

}  // namespace

const AvatarCoat* AvatarCoatNamed(const std::string& name) {
  for (const AvatarCoat& coat : kCoats)
    if (name == coat.name) return &coat;
  return nullptr;
}

std::string AvatarCoatCore(const AvatarCoat& coat) {
  const std::string name = coat.name;
  if (name.empty()) return std::string();
  const auto part = [&](const char* slot, const char* mesh) {
    return std::string("    <") + slot + "><p id=\"0\" mesh=\"" + mesh + ".cmf\" tex0=\"" + name +
           "_" + mesh + ".png\"/></" + slot + ">\n";
  };
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<!-- The avatar in the coat \"" +
         name +
         "\": its skeleton, parts and actions, the\n"
         "     parts in the coat's textures. -->\n"
         "<player>\n"
         "  <skeleton file=\"avatar.csf\"/>\n"
         "  <components rendertype=\"0\">\n" +
         part("tous", "head") + part("shentis", "body") + part("tuis", "legs") +
         "  </components>\n"
         "  <skins/>\n"
         "  <weapons scale=\"1\"/>\n"
         "  <offhands scale=\"1\"/>\n"
         "  <pifengs><p id=\"0\"/></pifengs>\n"
         "  <helms scale=\"1\"/>\n"
         "  <actiongroup weapon=\"0\">\n"
         "    <a id=\"0\" animation=\"idle.caf\"/>\n"
         "    <a id=\"1\" animation=\"walk.caf\"/>\n"
         "    <a id=\"2\" animation=\"walk.caf\" time=\"0.6\"/>\n"
         "  </actiongroup>\n"
         "</player>\n";
}

}  // namespace orvix::sample
