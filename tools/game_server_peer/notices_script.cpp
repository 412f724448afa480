// The stand-in's notices world script: after the map is loaded the new
// mails (699) and the question whether to keep the saved instance (1310).
#include "client/game/messages/notice_messages.h"
#include "login_road.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

std::vector<Bytes> LoginRoadPeer::noticesScriptMessages() const {
  std::vector<Bytes> messages;
  const auto add = [&messages](const auto& message) {
    Bytes bytes;
    msg::encode(message, bytes);
    messages.push_back(std::move(bytes));
  };
  // Here, before the mails, come the script messages and the user's script
  // buff when the stand-in sends them.
  msg::NewMailSign mail;
  mail.count = kNewMails;
  add(mail);
  add(msg::EnterImplHaveRecord{0});
  return messages;
}

}  // namespace orvix::testpeer
