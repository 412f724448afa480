// The stand-in's Titles script: the user gains titles 3 and 5 (430 each)
// and then wears title 3 (389); the client's title request (388) gets the
// user wearing the title it names (389, 255 for none). The title request
// is recorded by field; one that is not whole is a problem line.
#include <cstdio>
#include <string>

#include "client/game/messages/inventory_messages.h"
#include "encoded_message.h"
#include "login_road.h"
#include "request_fields.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// The world entry's user.
constexpr msg::Mpid kUser{{42, 1}};

}  // namespace

std::vector<Bytes> LoginRoadPeer::titlesScriptMessages() const {
  std::vector<Bytes> messages;
  for (const uint8_t title : kScriptTitles)
    messages.push_back(encoded(msg::TitleAdd{.title = title}));
  messages.push_back(encoded(msg::TitleSelect{.player = kUser, .title = kScriptWornTitle}));
  return messages;
}

std::vector<Bytes> LoginRoadPeer::titleAnswers(const Bytes& message) const {
  msg::TitleSelectRequest request;
  if (!decoded(message, request)) return {};
  return {encoded(msg::TitleSelect{.player = kUser, .title = request.title})};
}

void LoginRoadPeer::checkTitleRequest(uint16_t inner, const Bytes& message) {
  msg::TitleSelectRequest request;
  if (inner != msg::kTitleSelectRequest || !runs(WorldScript::Titles) || decoded(message, request))
    return;
  problems_.push_back("a title request (388) of " + std::to_string(message.size()) +
                      " bytes that is not whole");
}

std::string TitleRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  msg::TitleSelectRequest request;
  if (inner != msg::kTitleSelectRequest || !decoded(message, request)) return {};
  char text[48];
  std::snprintf(text, sizeof text, ",\"fields\":{\"title\":%u}", request.title);
  return text;
}

}  // namespace orvix::testpeer
