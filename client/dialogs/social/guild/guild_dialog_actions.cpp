// The guild window's buttons: the management window, the invitation box
// (by name or by id), kick or leave with their questions, promote and
// demote, and founding a guild for the guild NPC.
#include <cstdlib>
#include <string>

#include "client/data/string_res.h"
#include "client/dialogs/social/guild_dialog.h"
#include "client/dialogs/social/guild_manage_dialog.h"
#include "client/dialogs/social/guild_window_port.h"
#include "client/game/messages/guild_messages.h"
#include "client/hud/common/input_box.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

namespace msg = cvgame::msg;

// Bounds the formatted kick question and the formatted id in the already-joined hint.
constexpr size_t kBoxTextBytes = 255;
constexpr int32_t kOkBox = 0;

// Returns an owned copy, so the text survives the next table lookup, and turns a null result into
// an empty string.
std::string tableText(const char* key) {
  const char* text = cvdata::StringRes::instance().getString(key);
  return text != nullptr ? text : "";
}

// Works for any request type that has a matching msg::encode overload. The bytes go out through
// the window port, so nothing here waits for the server's answer.
template <typename Request>
void sendRequest(const Request& request) {
  msg::Bytes bytes;
  msg::encode(request, bytes);
  guildWindowPort().send(bytes);
}

void okBox(const char* key) { guildWindowPort().showBox(tableText(key), kOkBox, {}, {}); }

// kNone itself is not broken, it just means that no row is checked. The sign is tested before the
// cast because a negative index would turn into a huge size_t. With 5 members, index 4 passes and
// index 5 is broken.
bool checkIndexBroken(int32_t index, size_t members) {
  return index < GuildCopy::kNone || (index >= 0 && static_cast<size_t>(index) >= members);
}

}  // namespace

void CDlgGuild::onClickManage() {
  // The button works as a toggle: a second click hides the window and leaves the fields as they
  // are.
  if (CDlgGuildManage::isShow()) {
    CDlgGuildManage::existing()->Show(false, true);
    return;
  }
  CDlgGuildManage* manage = CDlgGuildManage::Instance();
  if (manage == nullptr) return;
  manage->Show(true, true);
  manage->setGuildNameText(copy_.guildName().c_str());
  manage->bringToFront();
  // The fields are refilled from the local copy on each opening, so text typed earlier but never
  // sent is replaced by what the guild currently has.
  for (int32_t rank = 0; rank < GuildCopy::kRankCount; ++rank)
    manage->setRankNameText(rank, copy_.rankName(static_cast<uint8_t>(rank)));
  const zephrin::GuildData& guild = copy_.guildData();
  manage->setAnnounceText(msg::fieldText(guild.announce, sizeof guild.announce));
}

void CDlgGuild::onClickAddMember() {
  hud::CInputBox* box = hud::CInputBox::Instance();
  if (box == nullptr) return;
  // A click while the input box is up only closes it. No callbacks are replaced in that case.
  if (box->isShow()) {
    box->Show(false, true);
    return;
  }
  // Copied one by one: the table hands missing keys out of one buffer.
  const std::string prompt = tableText("GUILD_ADDMEMBER_DLG");
  const std::string byName = tableText("GUILD_ADDMEMBER_DLG_NAME");
  const std::string byId = tableText("GUILD_ADDMEMBER_DLG_ID");
  box->show(prompt.c_str(), "", orvix::engine::kEditModeNormal, -1, false, byName.c_str(),
            byId.c_str(), nullptr);
  // The callbacks look both windows up again through existing() instead of capturing pointers,
  // because either may be gone by the time the player presses a button. The OK button invites by
  // name, and the cancel button is relabelled to invite by id.
  box->setOkCallback([] {
    CDlgGuild* dialog = CDlgGuild::existing();
    hud::CInputBox* input = hud::CInputBox::existing();
    if (dialog != nullptr && input != nullptr) dialog->inviteByName(input->getText());
  });
  // The id is checked by inviteByID itself, so that 0 and letters reach it.
  box->setCancelCallback(
      [] {
        CDlgGuild* dialog = CDlgGuild::existing();
        hud::CInputBox* input = hud::CInputBox::existing();
        if (dialog != nullptr && input != nullptr) dialog->inviteByID(input->getText());
      },
      false);
  box->bringToFront();
}

void CDlgGuild::inviteByName(const std::string& name) {
  // The limit itself is already refused: a name of exactly kNameRefusedBytes bytes gets the error
  // box.
  if (name.size() >= kNameRefusedBytes) {
    okBox("GUILD_ERROR_NAMETOOLONG");
    return;
  }
  // The local member list answers this case at once and spares a request. The space after the name
  // matches the target text that GuildCopy::onGuildBack builds for the same hint.
  if (copy_.memberByName(name) != nullptr) {
    guildWindowPort().showHint("GUILDINVITE_ALREADY_JOINED", {name + " "});
    return;
  }
  sendRequest(msg::GuildInviteRequest::byName(name));
}

void CDlgGuild::inviteByID(const std::string& text) {
  // Unlike the name limit, this one is inclusive: exactly kMostIdCharacters characters are still
  // accepted.
  if (text.size() > kMostIdCharacters) {
    okBox("GUILD_ERROR_IDTOOLONG");
    return;
  }
  // Leading digits as the C library reads them, in 64 bits so that ten
  // digits do not wrap; ids are positive 32-bit numbers.
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  // "12ab" reads as 12 and goes on, "abc" reads as 0 and is refused, and "3000000000" is refused
  // because it exceeds 2147483647. After this test the cast to int32_t cannot lose anything.
  if (value <= 0 || value > INT32_MAX) {
    okBox("GUILD_ERROR_IDILLEGAL");
    return;
  }
  const auto id = static_cast<int32_t>(value);
  if (copy_.memberByDBID(id) != nullptr) {
    GuildWindowPort& port = guildWindowPort();
    port.showHint("GUILDINVITE_ALREADY_JOINED",
                  {port.formatText("ALREADY_JOIN_PLAYERDBID", {id}, kBoxTextBytes)});
    return;
  }
  sendRequest(msg::GuildInviteRequest::byId(static_cast<uint32_t>(id)));
}

// One button serves two purposes: with another member checked it asks to kick that member, and
// with no row or the player's own row checked it asks to leave the guild. Neither request is sent
// before the question is confirmed.
void CDlgGuild::onClickLeave() {
  if (!copy_.joined()) return;
  const int32_t index = copy_.checkIndex();
  if (checkIndexBroken(index, copy_.members().size())) {
    orvix::kernel::LogError("[CDlgGuild::onClickLeave]: _nCheckIndex %d not valid\r\n", index);
    return;
  }
  GuildWindowPort& port = guildWindowPort();
  const zephrin::GuildMemberData* member = copy_.checkedMember();
  if (member != nullptr && member->nDBID != port.ownDBID()) {
    // The confirm callback captures nothing and reads this static when it runs, so the id has to
    // be stored before the box opens. The member pointer is not kept, since the list may change
    // while the question is on screen.
    GuildCopy::kickDBID = static_cast<uint32_t>(member->nDBID);
    const std::string name = GuildCopy::nameOf(*member).substr(0, kKickNameBytes);
    port.showBox(port.formatText("GUILD_KICKMEMBER_DLG_CONFIRM", {name}, kBoxTextBytes),
                 kConfirmStyle,
                 [] {
                   msg::GuildKickRequest request;
                   request.member = GuildCopy::kickDBID;
                   sendRequest(request);
                 },
                 {});
    return;
  }
  // A chairman needs a vice chairman before leaving, because GuildCopy::onLeave hands the chair to
  // the vice chairman once the departure is announced.
  if (copy_.selfRank() == GuildCopy::kChairman && !copy_.hasRank(GuildCopy::kViceChairman)) {
    port.showHint("GUILD_NEED_VICECHAIRMAN", {});
    return;
  }
  port.showBox(tableText("GUILD_LEAVEGUILD_DLG_CONFIRM"), kConfirmStyle,
               [] {
                 msg::GuildLeaveRequest request;
                 request.kind = kLeaveKind;
                 sendRequest(request);
               },
               {});
}

// Returns the checked member, or null when nothing is checked or the index is broken; only the
// broken index is logged, under the caller's name. The pointer leads into the copy's member list
// and holds only until that list changes.
const zephrin::GuildMemberData* CDlgGuild::rankTarget(const char* operation) const {
  const int32_t index = copy_.checkIndex();
  if (index == GuildCopy::kNone) return nullptr;
  if (checkIndexBroken(index, copy_.members().size())) {
    orvix::kernel::LogError("[CDlgGuild::%s]: _nCheckIndex %d not valid\r\n", operation, index);
    return nullptr;
  }
  return &copy_.members()[static_cast<size_t>(index)];
}

// The copy is not touched here. The new rank appears once the server's rank message reaches
// GuildCopy::onRank.
void CDlgGuild::sendRank(const zephrin::GuildMemberData& member, uint8_t rank) {
  msg::GuildRankRequest request;
  request.member = static_cast<uint32_t>(member.nDBID);
  request.rank = rank;
  sendRequest(request);
}

void CDlgGuild::onClickPromoteMem() {
  const zephrin::GuildMemberData* member = rankTarget("onClickPromoteMem");
  if (member == nullptr) return;
  const uint8_t self = copy_.selfRank();
  // The player must stay above the member even after the promotion. With own rank 3, a member of
  // rank 1 may rise to 2 (3 <= 2 is false), but a member of rank 2 is refused (3 <= 3).
  if (GuildCopy::rightsOf(self) == 0 || self <= member->cRank + 1) {
    guildWindowPort().showHint("GUILD_ERROR_NORIGHT", {});
    return;
  }
  const auto rank = static_cast<uint8_t>(member->cRank + 1);
  // A guild has one vice chairman at most, so promotion into an occupied post stops here.
  if (rank == GuildCopy::kViceChairman && copy_.hasRank(GuildCopy::kViceChairman)) {
    guildWindowPort().showHint("GUILD_VICECHAIRMAN_EXIST", {});
    return;
  }
  sendRank(*member, rank);
}

void CDlgGuild::onClickDemoteMem() {
  const zephrin::GuildMemberData* member = rankTarget("onClickDemoteMem");
  if (member == nullptr) return;
  const uint8_t self = copy_.selfRank();
  // Demotion needs only a higher rank than the member's current one: with own rank 3, a member of
  // rank 2 can be demoted although the same member could not be promoted.
  if (GuildCopy::rightsOf(self) == 0 || self <= member->cRank) {
    guildWindowPort().showHint("GUILD_ERROR_NORIGHT", {});
    return;
  }
  // Rank 0 is the lowest. Going on would compute -1, which becomes 255 as uint8_t, so the demote
  // button is disabled instead.
  if (member->cRank == 0) {
    if (btnReduce_) btnReduce_->setEnable(false);
    return;
  }
  sendRank(*member, static_cast<uint8_t>(member->cRank - 1));
}

// The checks run in a fixed order: membership, length, word filter, empty name. The first one that
// fails ends the attempt and leaves the NPC dialog open for another try.
void CDlgGuild::onCreateGuild(const std::string& name) {
  if (copy_.joined()) {
    okBox("GUILD_ERROR_ALREADYJOIN");
    return;
  }
  if (name.size() >= kNameRefusedBytes) {
    okBox("GUILD_ERROR_NAMETOOLONG");
    return;
  }
  GuildWindowPort& port = guildWindowPort();
  if (port.filtered(name, true)) return;
  if (name.empty()) {
    okBox("GUILD_ERROR_NAMEEMPTY");
    return;
  }
  sendRequest(msg::GuildCreateRequest::named(name));
  // Closed right after sending, without waiting for the outcome. Success arrives later as guild
  // data with the reason kCreated, which opens the guild window.
  port.closeNpcDialog();
}

}  // namespace client::dialogs
