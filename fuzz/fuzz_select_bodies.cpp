// The selection screen's message bodies on any bytes, headless: the first
// byte picks the body (role list 1034, player error 13, gateway seed 82,
// deletion result 367, back to the login 768), the rest is the message
// after its id. Each run starts from a list of three roles. A message the
// screen refuses leaves the five role records as they were (a role list
// cut short by a slot of 5 or more keeps the roles read before it); every
// list leaves the role count equal to the occupied slots, each record in
// its own slot; a deletion taken empties its slot and no other. Reads stay
// within the message under ASan.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "client/game/messages/login_messages.h"
#include "client/shell/select_screen.h"
#include "client/view/view_services.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"

namespace {

namespace msg = cvgame::msg;
using client::shell::CSelect;

constexpr uint16_t kBodies[] = {msg::kRoleList, msg::kPlayerError, msg::kGatewayConnect,
                                msg::kDeleteRoleResult, msg::kBackToLogin};

void fail(const char* what) {
  std::fprintf(stderr, "selection body invariant broken: %s\n", what);
  std::abort();
}

using Records = std::array<msg::Bytes, CSelect::kSlots>;

Records records(const CSelect& select) {
  Records out;
  for (int slot = 0; slot < CSelect::kSlots; ++slot) {
    msg::MessageWriter writer(out[slot]);
    select.role(slot).write(writer);
  }
  return out;
}

// The count equals the occupied slots, and each occupied record names its
// own slot.
void checkConsistent(const CSelect& select) {
  int occupied = 0;
  for (int slot = 0; slot < CSelect::kSlots; ++slot) {
    if (select.role(slot).roleId == 0) continue;
    ++occupied;
    if (select.role(slot).slot != slot) fail("a record in another slot");
  }
  if (select.roleCount() != occupied) fail("the role count");
  if (select.selected() >= CSelect::kSlots) fail("the chosen slot");
}

msg::Bytes startingList() {
  msg::RoleList list;
  list.fatigueState = 2;
  for (const uint8_t slot : {0, 2, 4}) {
    msg::RoleEntry entry;
    entry.record.slot = slot;
    entry.record.roleId = 10u + slot;
    list.roles.push_back(entry);
  }
  msg::Bytes bytes;
  msg::encode(list, bytes);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    startHeadlessGui();
    client::shell::SelectServices services;
    services.getString = [](const char* key) { return key; };
    CSelect::SetServices(services);
    return true;
  }();
  (void)ready;
  if (size < 1 || size > msg::kMaxMessage) return 0;
  const uint16_t id = kBodies[data[0] % (sizeof kBodies / sizeof kBodies[0])];
  // A copy of exactly the message, so that a read past its end is caught.
  std::vector<uint8_t> message{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
  message.insert(message.end(), data + 1, data + size);
  const auto length = static_cast<uint32_t>(message.size());

  client::view::SetGameStage(client::view::GAMESTAGE_LOGIN);
  CSelect::resetLastChoice();
  CSelect select;
  const msg::Bytes start = startingList();
  if (select.OnS2CPlayerLogin(nullptr, start.data(), static_cast<uint32_t>(start.size())) != 0)
    fail("the starting list");
  const Records before = records(select);

  int result = 0;
  switch (id) {
    case msg::kRoleList: {
      msg::RoleList list;
      const bool decoded = msg::decode(message.data(), length, list) >= 0;
      result = select.OnS2CPlayerLogin(nullptr, message.data(), length);
      if (!decoded && (result != -1 || records(select) != before)) fail("a refused role list");
      break;
    }
    case msg::kDeleteRoleResult: {
      result = select.OnS2CPlayerDeleteRole(message.data(), length);
      const Records after = records(select);
      for (int slot = 0; slot < CSelect::kSlots; ++slot) {
        const bool deleted = result == 0 && message.size() > 2 && message[2] == slot;
        if (deleted ? select.role(slot).roleId != 0 : after[slot] != before[slot])
          fail("a deletion result");
      }
      break;
    }
    case msg::kPlayerError: result = select.OnS2CPlayerError(message.data(), length); break;
    case msg::kGatewayConnect:
      result = select.OnGW2CPlayerConnect(nullptr, message.data(), length);
      break;
    default: result = select.OnBackToLogin(message.data(), length); break;
  }
  if (id != msg::kRoleList && id != msg::kDeleteRoleResult && records(select) != before)
    fail("a message that names no role changed one");
  if (result != 0 && result != -1) fail("the result");
  checkConsistent(select);
  orvix::engine::CDlgMgr::instance().destroyAll();
  return 0;
}
