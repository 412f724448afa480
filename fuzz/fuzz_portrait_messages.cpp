// The portraits' server messages and data files on any bytes, headless. The
// first byte picks the case, the rest is its input:
//   0  the team head icons' change (1261) through its handler: a message
//      of the wrong length, a slot above 7 or an unknown kind changes no
//      slot;
//   1  a local change from the bytes (slot, then a nine-byte target);
//   2  a "team_head_icon.xml" body read into icon values;
//   3  a "portrait.xml" body as the user portrait's picture table: the
//      file is read once, so emptying it changes no answer, and a body
//      that is no XML document answers the built-in default for every id.
// After each case every slot holds one of the eight (no slot beyond them
// is reachable), no character carries two slots (no two non-empty slots
// are equal), and a request 1260 re-encoded from each stored target reads
// back to the same nine bytes. New cases join the table at its end.
#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "client/characters/client_char_base.h"
#include "client/game/messages/team_head_icon_messages.h"
#include "client/hud/portraits/portrait_images.h"
#include "client/hud/portraits/team_head_icon.h"
#include "client/hud/portraits/team_head_icon_world.h"
#include "data_folder_fuzz.h"
#include "headless_gui.h"
#include "orvix/engine/config.h"
#include "orvix/kernel/xml_text.h"

namespace {

using client::hud::DlgTeamHeadIcon;
using client::hud::HeadIconSlots;
using zephrin::HeadIconTarget;

[[noreturn]] void fail(const char* what, int32_t slot) {
  std::fprintf(stderr, "portrait message invariant broken: %s (slot %d)\n", what, slot);
  std::abort();
}

// A local player in no team: every change is applied at once.
class Local : public client::characters::CClientCharBase {
 public:
  Local() : CClientCharBase(0) {}
  int32_t getType() override { return 1; }
  uint32_t getDBID() override { return 500; }
};

class FuzzWorld : public client::hud::TeamHeadIconWorld {
 public:
  client::characters::CClientCharBase* localPlayer() override { return &local; }
  void send(const std::vector<uint8_t>&) override { ++sent; }
  Local local;
  int sent = 0;
};

void checkSlots(const HeadIconSlots& slots) {
  for (int32_t i = 0; i < client::hud::kHeadIconSlots; ++i) {
    if (slots[i].empty()) continue;
    for (int32_t j = i + 1; j < client::hud::kHeadIconSlots; ++j)
      if (slots[i] == slots[j]) fail("a character carries two slots", i);
    uint8_t stored[HeadIconTarget::kWireSize];
    slots[i].write(stored);
    cvgame::msg::SetTeamHeadIconRequest request;
    request.slot = static_cast<uint8_t>(i);
    request.target = slots[i];
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(request, bytes);
    cvgame::msg::SetTeamHeadIconRequest read;
    if (cvgame::msg::decode(bytes.data(), static_cast<uint32_t>(bytes.size()), read) != 24)
      fail("a stored target's request does not read back", i);
    uint8_t again[HeadIconTarget::kWireSize];
    read.target.write(again);
    if (std::memcmp(stored, again, sizeof stored) != 0 ||
        std::memcmp(bytes.data() + 15, stored, sizeof stored) != 0)
      fail("a stored target's request changed its bytes", i);
  }
}

void headIconChange(const uint8_t* data, size_t size) {
  DlgTeamHeadIcon& icons = *DlgTeamHeadIcon::Instance();
  std::vector<uint8_t> message = {0xED, 0x04};
  message.insert(message.end(), data, data + size);
  const HeadIconSlots before = icons.slots();
  icons.onSetTeamHeadIcon(message.data(), static_cast<uint32_t>(message.size()));
  // The kinds a target may name: none, a player and the game's character
  // kinds.
  constexpr uint8_t kKnownKinds[] = {0, 1, 2, 3, 6, 7, 8};
  const bool whole = message.size() == cvgame::msg::SetTeamHeadIcon::kLength;
  const bool fits = whole && message[2] < 8 &&
                    std::find(std::begin(kKnownKinds), std::end(kKnownKinds), message[3]) !=
                        std::end(kKnownKinds);
  if (!fits && icons.slots() != before) fail("a refused change moved a slot", -1);
}

void localChange(const uint8_t* data, size_t size) {
  if (size < 1 + HeadIconTarget::kWireSize) return;
  const HeadIconTarget target = HeadIconTarget::read(data + 1);
  DlgTeamHeadIcon::Instance()->setHeadIcon(data[0], target, true);
}

void configBody(const uint8_t* data, size_t size) {
  TiXmlDocument document;
  const std::string text(reinterpret_cast<const char*>(data), size);
  document.Parse(text.c_str());
  (void)client::hud::HeadIconValuesOf(document);
}

FuzzDataFolder& configFolder() {
  static FuzzDataFolder disk;
  return disk;
}

// The folder where "portrait.xml" is read, without its last slash.
bool mountConfigFolder() {
  std::string config = orvix::engine::Config::instance().getConfigPath();
  if (config.size() < 2 || config.back() != '/') return false;
  config.pop_back();
  const size_t parent = config.rfind('/');
  if (parent != 0 && parent != std::string::npos)
    q5Kernel_CreateDirectory(config.substr(0, parent).c_str());
  return configFolder().mount(config.c_str());
}

bool sameImage(const client::hud::PortraitImage& a, const client::hud::PortraitImage& b) {
  return a.file == b.file && a.left == b.left && a.top == b.top && a.width == b.width &&
         a.height == b.height;
}

void portraitTable(const uint8_t* data, size_t size) {
  static const bool mounted = mountConfigFolder();
  if (!mounted) fail("the configuration folder could not be mounted", -1);
  const std::string body(reinterpret_cast<const char*>(data), size);
  configFolder().write("portrait.xml", body);
  client::hud::ForgetPortraitImages();
  constexpr int32_t kIds[] = {0, 1, 2, 7, -1, 100000};
  client::hud::PortraitImage first[std::size(kIds)];
  for (size_t i = 0; i < std::size(kIds); ++i) first[i] = client::hud::PortraitImageOf(kIds[i]);
  configFolder().write("portrait.xml", "");
  for (size_t i = 0; i < std::size(kIds); ++i)
    if (!sameImage(first[i], client::hud::PortraitImageOf(kIds[i])))
      fail("the picture table was read again", kIds[i]);
  TiXmlDocument parsed;
  std::string refusal;
  const bool read =
      orvix::kernel::ParseXmlText(parsed, body, "portrait.xml", TIXML_DEFAULT_ENCODING, &refusal);
  const client::hud::PortraitImage builtIn{"/data/image/icon/portrait/portrait.png", 0, 0, 40, 40};
  if (!read || cvdata::RootOf(parsed) == nullptr) {
    for (size_t i = 0; i < std::size(kIds); ++i)
      if (!sameImage(first[i], builtIn)) fail("an unreadable table answered a picture", kIds[i]);
  }
  client::hud::ForgetPortraitImages();
}

using Case = void (*)(const uint8_t*, size_t);
constexpr Case kCases[] = {&headIconChange, &localChange, &configBody, &portraitTable};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzWorld* world = [] {
    startHeadlessGui();
    auto* made = new FuzzWorld();
    client::hud::SetTeamHeadIconWorld(made);
    return made;
  }();
  if (size == 0) return 0;
  kCases[data[0] % (sizeof kCases / sizeof kCases[0])](data + 1, size - 1);
  if (world->sent != 0) fail("a player in no team sent a request", -1);
  checkSlots(DlgTeamHeadIcon::Instance()->slots());
  // Each input starts from a new dialog, and none is left for the exit's
  // leak check.
  DlgTeamHeadIcon::destroy();
  return 0;
}
