// The stand-in's checks of what the client sends: script messages (796)
// put together from their fragments, move events (1359) against the NPC
// it showed, the inventory's requests against their decoders, and the
// messages and script data a test expects.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "client/game/messages/inventory_messages.h"
#include "login_road.h"

namespace orvix::testpeer {

namespace {

// Reads width bytes with the lowest first, so the bytes 0x34, 0x12 give 0x1234. There is no bounds
// check, so callers make sure of the message's size beforehand; width may be at most 4.
uint32_t wordAt(const Bytes& bytes, size_t at, size_t width) {
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}

}  // namespace

// Each message passes through all of these checks. The two script and move checks are selected by
// id here, while checkInventoryRequest, checkQuestRequest and checkNpcRequest receive every id and
// pass over those that are not theirs. What they find is added to problems_ and does not stop the
// run.
void LoginRoadPeer::checkReceived(uint16_t inner, const Bytes& message) {
  if (inner == kScriptMessage) takeScriptFragment(message);
  if (inner == kMoveEvent) checkMoveEvent(message);
  checkInventoryRequest(inner, message);
  checkSpeedBarSet(inner, message);
  checkQuestRequest(inner, message);
  checkNpcRequest(inner, message);
  checkTitleRequest(inner, message);
}

// A fragment carries its head and exactly the data its head gives; the
// fragments of one message are numbered 1, 2, ... in order, the last 0, all
// with one send type.
void LoginRoadPeer::takeScriptFragment(const Bytes& message) {
  char line[200];
  // Without a whole head none of the fields can be read. Returning here leaves a message that is
  // being put together as it was.
  if (message.size() < kScriptHeadBytes) {
    std::snprintf(line, sizeof line, "a script message fragment (796) of %zu bytes has no head",
                  message.size());
    problems_.push_back(line);
    return;
  }
  const uint8_t sendType = message[2];
  const uint32_t length = wordAt(message, 3, 4);
  const auto number = static_cast<uint16_t>(wordAt(message, 7, 2));
  // The real number of data bytes, against which the head's own length is compared. The data
  // appended below goes by this number, not by the stated one.
  const size_t carried = message.size() - kScriptHeadBytes;
  std::string wrong;
  if (length != carried) wrong += ", says " + std::to_string(length) + " data bytes";
  if (carried > kScriptFragmentBytes) wrong += ", more than a fragment holds";
  if (sendType != 1 && sendType != 2) wrong += ", send type " + std::to_string(sendType);
  // A lastFragment_ of 0 means that no message is in progress, so the first fragment has no send
  // type to agree with.
  if (lastFragment_ != 0 && sendType != pendingScript_.sendType)
    wrong += ", another send type than its first fragment";
  // Number 0 closes a message at any point, so a message in one piece is a single fragment 0.
  // After fragment 2 only 3 or 0 is accepted.
  if (number != 0 && number != lastFragment_ + 1)
    wrong += ", comes after fragment " + std::to_string(lastFragment_);
  if (number != 0 && carried != kScriptFragmentBytes) wrong += ", is not full but more follows";
  // All complaints about one fragment go into one line. The fragment is still added below, so the
  // message is completed and its bytes can be shown by unmet().
  if (!wrong.empty()) {
    std::snprintf(line, sizeof line, "the script message fragment %u (796) carries %zu bytes%s",
                  number, carried, wrong.c_str());
    problems_.push_back(line);
  }
  if (lastFragment_ == 0) pendingScript_.sendType = sendType;
  pendingScript_.data.insert(pendingScript_.data.end(), message.begin() + kScriptHeadBytes,
                             message.end());
  // For fragments 1, 2, 0 this runs through 1, 2 and back to 0, which both completes the message
  // and makes the next fragment a first one. It must follow the checks and the send type above,
  // which need the previous number.
  lastFragment_ = number;
  if (number != 0) return;
  scriptMessages_.push_back(std::move(pendingScript_));
  // The moved-from message has no dependable content, so it is replaced by an empty one before the
  // next fragment is appended.
  pendingScript_ = ScriptMessage{};
}

// 12 bytes: the id, the NPC shown, inside (0 or 1), the leaving flag.
void LoginRoadPeer::checkMoveEvent(const Bytes& message) {
  char line[200];
  if (message.size() != kMoveEventBytes) {
    std::snprintf(line, sizeof line, "the move event (1359) has %zu bytes, not %zu", message.size(),
                  kMoveEventBytes);
    problems_.push_back(line);
    return;
  }
  const cvgame::msg::Mpid npc{{wordAt(message, 2, 4), wordAt(message, 6, 4)}};
  // Two NPCs can count as shown: the configured one, once the others are in view and unless its id
  // is 0, and the dialog NPC while the Npc script runs.
  const bool shown = (othersShown_ && config_.npcId != 0 && npc == kShownNpc) ||
                     (runs(WorldScript::Npc) && npc == kDialogNpc);
  if (!shown) {
    std::snprintf(line, sizeof line, "the move event (1359) names NPC (%u,%u), which was not shown",
                  npc.words[0], npc.words[1]);
    problems_.push_back(line);
  }
  if (message[10] > 1 || message[11] > 1) {
    std::snprintf(line, sizeof line, "the move event (1359) has inside %u and leaving flag %u",
                  message[10], message[11]);
    problems_.push_back(line);
  }
}

// The moves, drops, camera choices and option flags of the user's
// inventory and equipment: each whole, as its decoder reads it.
void LoginRoadPeer::checkInventoryRequest(uint16_t inner, const Bytes& message) {
  namespace msg = cvgame::msg;
  // Ids outside this list are passed over silently. For those in it only the result of reencode
  // decides; the bytes, count and flag it fills in are not used.
  static constexpr uint16_t kChecked[] = {msg::kItemMoveRequest,     msg::kItemDrop,
                                          msg::kSettingChoice,       msg::kPlayerFlags,
                                          msg::kItemUseRequest,      msg::kItemUseTextRequest,
                                          msg::kEnchantStartRequest, msg::kEquipChangeRequest,
                                          msg::kItemEquipRequest,    msg::kItemUnequipRequest};
  if (std::find(std::begin(kChecked), std::end(kChecked), inner) == std::end(kChecked)) return;
  Bytes again;
  int read = 0;
  bool known = false;
  if (msg::reencode(message.data(), static_cast<uint32_t>(message.size()), again, read, known))
    return;
  problems_.push_back("the inventory request (" + std::to_string(inner) + ") " + hexText(message) +
                      " is not whole");
}

// Gives one line for each expectation not met, and an empty list when all were. It changes
// nothing, but is meaningful only after the client has sent everything, since a message still to
// come counts as missing.
std::vector<std::string> LoginRoadPeer::unmet() const {
  std::vector<std::string> lines;
  for (const Bytes& expected : config_.expectedMessages) {
    // The whole message must match byte for byte, but order does not matter, and one arrival
    // satisfies the same expectation listed twice.
    const bool arrived =
        std::any_of(received_.begin(), received_.end(),
                    [&](const ReceivedMessage& m) { return m.message == expected; });
    if (arrived) continue;
    // An expected message too short to hold an id is reported as message 0 instead of being read
    // past its end.
    const uint16_t id = expected.size() >= 2 ? static_cast<uint16_t>(wordAt(expected, 0, 2)) : 0;
    std::string line = "message " + std::to_string(id) + " never arrived as " + hexText(expected);
    for (const ReceivedMessage& m : received_)
      if (m.inner == id) line += "; one came as " + hexText(m.message);
    lines.push_back(line);
  }
  for (const Bytes& expected : config_.expectedScriptData) {
    const bool arrived = std::any_of(scriptMessages_.begin(), scriptMessages_.end(),
                                     [&](const ScriptMessage& m) { return m.data == expected; });
    if (arrived) continue;
    std::string line = "the script message (796) " + hexText(expected) + " never arrived whole";
    for (const ScriptMessage& m : scriptMessages_) line += "; one came as " + hexText(m.data);
    // A number left here means the closing fragment 0 never came. Those bytes are still in
    // pendingScript_ and were not compared above.
    if (lastFragment_ != 0) line += "; one stopped after fragment " + std::to_string(lastFragment_);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace orvix::testpeer
