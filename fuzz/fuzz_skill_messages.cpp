// The learned skills' messages in any sequence on a headless skill book:
// each step is a pick byte (even: the list 220, odd: a learned skill 386),
// a length byte pair and that many bytes of the message after its id. After
// every step the skill count equals the entries that hold a skill, every
// such entry sits at its own slot 0..77 and nothing answers outside them,
// and a message the book took encodes again to its own bytes. Reads stay
// within the message under ASan.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/character/skill_book_services.h"
#include "client/game/messages/skill_messages.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"

namespace {

using client::dialogs::CDlgSkill;
using client::dialogs::kLearnedSkillSlots;
using Bytes = std::vector<uint8_t>;

void fail(const char* what) {
  std::fprintf(stderr, "learned skills invariant broken: %s\n", what);
  std::abort();
}

void checkEntries(CDlgSkill& book) {
  int32_t occupied = 0;
  for (int32_t slot = 0; slot < kLearnedSkillSlots; ++slot) {
    const client::hud::ActionBarInfo* entry = book.learned().getSkill(slot);
    if (entry == nullptr) fail("an entry of 0..77 missing");
    if (entry->_wSkillId == 0) continue;
    ++occupied;
    if (entry->_nRefPos != slot) fail("an entry away from its slot");
  }
  if (occupied != book.learned().count()) fail("a count other than the entries held");
  if (book.learned().getSkill(-1) != nullptr || book.learned().getSkill(kLearnedSkillSlots))
    fail("an entry outside 0..77");
}

template <typename Message>
void checkReencodes(const Bytes& message) {
  Message decoded;
  if (cvgame::msg::decode(message.data(), static_cast<uint32_t>(message.size()), decoded) !=
      static_cast<int>(message.size()))
    fail("a message taken that its decoder refuses");
  Bytes again;
  cvgame::msg::encode(decoded, again);
  if (again != message) fail("a message taken that does not encode to its bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    startHeadlessGui();
    client::dialogs::SkillBookServices quiet;
    quiet.userScriptObject = [](lua_State*) { return luabind::object(); };
    quiet.showHint = [](const char*) {};
    quiet.showSkillHint = [](const char*, const char*, int32_t) {};
    quiet.addUserEffect = [](const char*) { return false; };
    quiet.refreshNpcQuestMarks = [] {};
    quiet.refreshActionBars = [] {};
    quiet.postCustomEvent = [](uint32_t, int32_t, int32_t) {};
    client::dialogs::SetSkillBookServices(quiet);
    return true;
  }();
  (void)ready;
  CDlgSkill* book = CDlgSkill::Instance();
  if (book == nullptr) return 0;
  size_t at = 0;
  while (at + 3 <= size) {
    const bool list = data[at] % 2 == 0;
    size_t length = static_cast<size_t>(data[at + 1]) | static_cast<size_t>(data[at + 2]) << 8;
    at += 3;
    if (length > size - at) length = size - at;
    const uint16_t id = list ? cvgame::msg::kSkillList : cvgame::msg::kSkillLearn;
    Bytes message = {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
    message.insert(message.end(), data + at, data + at + length);
    at += length;
    const auto bytes = static_cast<uint32_t>(message.size());
    const int32_t answer = list ? book->OnA2CSkillList(message.data(), bytes)
                                : book->OnA2CSkillLearn(message.data(), bytes);
    if (answer >= 0) {
      if (list)
        checkReencodes<cvgame::msg::SkillList>(message);
      else
        checkReencodes<cvgame::msg::SkillLearn>(message);
    }
    checkEntries(*book);
  }
  CDlgSkill::destroy();
  orvix::engine::CDlgMgr::instance().destroyAll();
  return 0;
}
