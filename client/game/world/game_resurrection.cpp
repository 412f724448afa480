// Another player's offer to resurrect the user: the question box with its
// two answers, and the death dialog hidden while it is asked.
#include <algorithm>
#include <string>

#include "client/characters/client_char_player.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/game/messages/resurrection_messages.h"
#include "client/game/net/client_net_io.h"
#include "client/game/world/game.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/msgbox.h"
#include "wire_mpid.h"

namespace cvgame::world {

using orvix::engine::CMsgBox;

namespace {

// The question's room: 256 bytes with the terminating zero.
constexpr size_t kQuestionBytes = 255;
// The box's button set: two answers.
constexpr uint32_t kQuestionStyle = 4;

void onAccept(void* game) { static_cast<CGame*>(game)->acceptResurrection(); }
void onDecline(void* game) { static_cast<CGame*>(game)->declineResurrection(); }

}  // namespace

CMsgBox* CGame::resurrectionQuestion() const {
  if (m_pResurrectBox == nullptr) return nullptr;
  // A box that went by other means (the dialogs torn down) is no longer
  // among the open ones.
  const auto& open = CMsgBox::openBoxes();
  return std::find(open.begin(), open.end(), m_pResurrectBox) != open.end() ? m_pResurrectBox
                                                                            : nullptr;
}

int CGame::onA2CResurrectByOther(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::ResurrectByOther offer;
  if (cvgame::msg::decode(message, length, offer) < 0) return -1;
  // 1: the question names the offering player; one not in view gives an
  // empty text. The string table's text is a format: the checked one.
  std::string text;
  if (CClientCharPlayer* player = LookupPlayer(toMpid(offer.offering))) {
    cvdata::FormatChecked(text, kQuestionBytes,
                          cvdata::StringRes::instance().getString("ACCEPT_RESURRENT_OR_NOT"),
                          {player->Name});
    if (text.size() > kQuestionBytes) text.resize(kQuestionBytes);
  }
  // 2-3: a box of an earlier offer still shown gives way to this one.
  if (CMsgBox* earlier = resurrectionQuestion(); earlier != nullptr && earlier->isShow())
    orvix::engine::CDlgMgr::instance().destroyDialog(earlier);
  m_pResurrectBox = CMsgBox::Show(text.c_str(), nullptr, kQuestionStyle, &onAccept, this,
                                  &onDecline, this, false, 0);
  // 4
  if (services_.points != nullptr) services_.points->dialogs.call("DlgResurrentSelect", "hide");
  return 0;
}

void CGame::sendResurrectionAnswer(uint8_t answer) {
  if (services_.connection == nullptr) return;
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(cvgame::msg::ResurrectAnswer{answer}, bytes);
  services_.connection->SendWrapped(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
}

void CGame::acceptResurrection() {
  sendResurrectionAnswer(1);
  m_pResurrectBox = nullptr;
}

void CGame::declineResurrection() {
  sendResurrectionAnswer(0);
  if (services_.points != nullptr) services_.points->dialogs.call("DlgResurrentSelect", "show");
  m_pResurrectBox = nullptr;
}

}  // namespace cvgame::world
