// Quest texts on arbitrary bytes: the first byte chooses the player (sex,
// race, class) and whether the rest is also read as "missionstr.xml"; the
// rest is expanded over a fixed mission table and cut into pages. Oracle:
// the output holds at most 2047 units; it is valid UTF-16 whenever the
// input was valid UTF-8; without a backslash in the input every "\c" it
// holds is followed by six hex digits; the pages hold no more units than
// the text; and no read goes past the input (under ASan).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/hud/common/mission_text.h"
#include "data_folder_fuzz.h"
#include "orvix/kernel/codepage.h"
#include "utf_checks.h"

namespace {

FuzzDataFolder& folder() {
  static FuzzDataFolder disk;
  return disk;
}

constexpr const char* kTable =
    "<misres><mis id=\"3\" str=\"Hello |n0|!\"/><mis id=\"4\" str=\"in |p3| |c2|x\"/>"
    "<mis id=\"5\" str=\"brother|sister\"/><mis id=\"7\" str=\"A|B|C\"/>"
    "<mis id=\"8\" str=\"|s1|link|\"/><mis id=\"9\" str=\"|p4||n5|\"/></misres>";

bool hex(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool mounted = [] {
    if (!folder().mount("/fuzzmission")) return false;
    orvix::kernel::SetInternalCodePage(65001);
    return true;
  }();
  if (!mounted || size == 0) return 0;
  const uint8_t choice = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  client::hud::MissionTextServices services;
  services.player = [choice](client::hud::MissionTextPlayer& player) {
    player.name = "Rolf";
    player.sex = choice & 3;
    player.race = 1 << ((choice >> 2) & 3);
    player.job = 1 << ((choice >> 4) & 3);
    return true;
  };
  services.costGold = [](int32_t task, int32_t widget) { return task * 100 + widget; };
  client::hud::SetMissionTextServices(std::move(services));
  client::hud::CStringTransform& transform = client::hud::CStringTransform::instance();
  transform.reset();
  folder().write("missionstr.xml", (choice & 0x40) != 0 ? text : std::string(kTable));

  const std::u16string out(transform.TransformStr(text.c_str()));
  if (out.size() > client::hud::CStringTransform::kOutputUnits - 1) std::abort();
  const std::string upToZero(text.c_str());
  if (ValidUtf8(upToZero) && !ValidUtf16(out)) std::abort();
  if (upToZero.find('\\') == std::string::npos && (choice & 0x40) == 0) {
    for (size_t at = out.find(u"\\c"); at != std::u16string::npos; at = out.find(u"\\c", at + 1)) {
      if (at + 8 > out.size()) std::abort();
      for (size_t k = 2; k < 8; ++k)
        if (!hex(out[at + k])) std::abort();
    }
  }

  client::hud::TextSegmentReader reader;
  reader.setText(out.c_str());
  size_t units = 0;
  for (int page = 0; page < 4096; ++page) {
    units += reader.nextSegment().size();
    if (reader.atEnd()) break;
  }
  if (units > out.size()) std::abort();
  return 0;
}
