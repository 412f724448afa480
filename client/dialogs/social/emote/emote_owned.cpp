// The emote book's owned set and its server messages: the bits, the list
// built from them, the learn and perform requests and the adds, deletes
// and performances the server announces.
#include <string>

#include "client/dialogs/social/emote_dialog.h"
#include "client/dialogs/social/emote_services.h"
#include "emote_scripts.h"
#include "emote_wire.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

// Keeps the owned emotes as a bit set and derives the displayed list from it. The server's adds
// and deletes change the bits and the infos and then call refresh, which rebuilds the list; the
// learn and perform methods only send requests and change nothing locally. Emote ids start at 1,
// so id 0 has no bit and is refused wherever a bit is looked up. Infos come from the scripts and
// are kept by id.
bool CDlgEmote::emoteBit(uint8_t id, size_t& byte, uint8_t& mask) {
  if (id == 0) {
    orvix::kernel::LogError("[Player::getEmoteData]: cEmoteID(%d) over range!\r\n", id);
    return false;
  }
  // Id 10 gives byte 9 / 8 = 1 and bit 9 % 8 = 1, so the mask is 2; id 8 is still in byte 0, with
  // mask 128.
  byte = static_cast<size_t>(id - 1) / 8;
  mask = static_cast<uint8_t>(1u << ((id - 1) % 8));
  return true;
}

bool CDlgEmote::checkEmote(uint8_t id) const {
  size_t byte = 0;
  uint8_t mask = 0;
  if (id == 0 || !emoteBit(id, byte, mask)) {
    orvix::kernel::LogError("[Player::checkEmote] EmoteID Error!\r\n");
    return false;
  }
  return (bits_[byte] & mask) != 0;
}

bool CDlgEmote::checkLearnEmote(uint8_t id, bool showHint) {
  if (id == 0) {
    if (showHint) emote_services::ShowHint("EMOTE_NOT_FOUND");
    orvix::kernel::LogError("[Player::checkEmote] EmoteID Error!\r\n");
    return false;
  }
  // The script's condition is asked before the owned bit, so when it refuses, the hint about an
  // emote already owned is not shown.
  if (!emote_scripts::CheckLearnCondition(id, showHint)) return false;
  if (checkEmote(id)) {
    if (showHint) emote_services::ShowHint("ALREADY_HAVE_EMOTE");
    return false;
  }
  return true;
}

void CDlgEmote::learnEmote(uint8_t id) { emote_services::Send(emote_wire::EncodeLearnEmote(id)); }

void CDlgEmote::doEmote(uint8_t id) { emote_services::Send(emote_wire::EncodeDoEmoteRequest(id)); }

bool CDlgEmote::readEmoteInfo(uint8_t id, EmoteInfo& out) {
  return emote_scripts::ReadEmoteInfo(id, out);
}

void CDlgEmote::loadInfo(uint8_t id) {
  EmoteInfo info;
  // A failed read keeps the info loaded earlier, if there is one.
  if (readEmoteInfo(id, info)) infos_[id] = info;
}

std::string CDlgEmote::getEmoteName(uint8_t id) const {
  const auto found = infos_.find(id);
  return found != infos_.end() ? found->second.name : std::string();
}

int32_t CDlgEmote::getEmoteIcon(uint8_t id) const {
  const auto found = infos_.find(id);
  return found != infos_.end() ? found->second.icon : 0;
}

bool CDlgEmote::addEmotePrompt(uint8_t id, orvix::engine::SuPrompt* prompt) const {
  const auto found = infos_.find(id);
  if (prompt == nullptr || found == infos_.end()) return false;
  prompt->addString(found->second.description.c_str());
  return true;
}

void CDlgEmote::rebuildOwnedList(bool loadInfos) {
  count_ = 0;
  list_.fill(kNoEmote);
  for (size_t byte = 0; byte < kEmoteBitBytes; ++byte) {
    for (uint32_t bit = 0; bit < 8; ++bit) {
      if ((bits_[byte] & (1u << bit)) == 0) continue;
      // Reverses emoteBit: byte 1 and bit 1 give 1 * 8 + 1 + 1 = 10. Walking bytes and bits
      // upwards lists the ids in ascending order.
      const auto id = static_cast<uint8_t>(byte * 8 + bit + 1);
      if (loadInfos) loadInfo(id);
      list_[static_cast<size_t>(count_++)] = id;
    }
  }
}

int32_t CDlgEmote::onA2CAddEmote(const uint8_t* message, uint32_t length) {
  uint8_t id = 0;
  if (!emote_wire::DecodeEmoteChange(message, length, id)) return 1;
  size_t byte = 0;
  uint8_t mask = 0;
  if (!emoteBit(id, byte, mask)) {
    orvix::kernel::LogError("[CDlgEmote::onA2CAddEmote]: Emote ID Error\r\n");
    return 1;
  }
  // Setting the bit with OR makes a repeated add harmless to the set: the emote is still listed
  // once.
  bits_[byte] = static_cast<uint8_t>(bits_[byte] | mask);
  // Must come before refresh(false), which loads no infos itself; without it the new emote's cell
  // would stay blank.
  loadInfo(id);
  refresh(false);
  // Called last, when the bit, the info and the page already include the new emote.
  emote_scripts::RefreshEmoteList();
  return 0;
}

int32_t CDlgEmote::onA2CDelEmote(const uint8_t* message, uint32_t length) {
  uint8_t id = 0;
  if (!emote_wire::DecodeEmoteChange(message, length, id)) return 1;
  size_t byte = 0;
  uint8_t mask = 0;
  if (!emoteBit(id, byte, mask)) {
    orvix::kernel::LogError("[CDlgEmote::onA2CDelEmote]: Emote ID Error\r\n");
    return 1;
  }
  // Clears this one bit and keeps the other seven; deleting an emote that is not owned changes no
  // bit.
  bits_[byte] = static_cast<uint8_t>(bits_[byte] & ~mask);
  infos_.erase(id);
  refresh(false);
  return 0;
}

int32_t CDlgEmote::onA2CDoEmote(const uint8_t* message, uint32_t length) {
  emote_wire::DoEmote performed;
  // A message that cannot be decoded answers 1 and never reaches the scripts.
  if (!emote_wire::DecodeDoEmote(message, length, performed)) return 1;
  emote_scripts::DoEmote(performed.player, performed.emote);
  return 0;
}

}  // namespace client::dialogs
