// The main view's two server-message bodies on any bytes, on any screen:
// the first byte picks the game stage, the second the body (network event
// or gateway error), the rest is the message. A message the bounded decoder
// refuses changes nothing; a gateway error it takes shows exactly one box,
// whose text is the string table's text of the code's error name, else
// "[MyView::OnGW2CPlayerError]" with that name, else with the number.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/game/messages/login_messages.h"
#include "client/view/my_view.h"
#include "quiet_log.h"

namespace {

using client::view::MyView;

void fail(const char* what) {
  std::fprintf(stderr, "view message invariant broken: %s\n", what);
  std::abort();
}

std::vector<std::string> g_boxes;
int g_steps = 0;

// The string table knows the names of the even codes.
std::string textOf(const char* name) { return std::string("text of ") + name; }

client::view::ViewServices services() {
  client::view::ViewServices s;
  s.getString = [](const char* key) -> const char* {
    static std::string text;
    const std::string name(key);
    for (uint32_t code = 0; code <= 302; code += 2) {
      const char* even = client::view::ResultKeyName(code);
      if (even != nullptr && name == even) {
        text = textOf(key);
        return text.c_str();
      }
    }
    return nullptr;
  };
  s.messageBox = [](const std::string& text) { g_boxes.push_back(text); };
  s.messageBoxOk = [](const std::string& text, std::function<void()> onClose) {
    g_boxes.push_back(text);
    onClose();
    return 1u;
  };
  s.callScript = [](const char*, const char*, const char*) { ++g_steps; };
  s.addManorRecord = [] { ++g_steps; };
  s.postClientEvent = [](int32_t) { ++g_steps; };
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  if (size < 2 || size > cvgame::msg::kMaxMessage) return 0;
  static MyView* view = [] {
    auto* made = new MyView();
    made->setServices(services());
    return made;
  }();
  client::view::SetGameStage(2 + data[0] % 4);
  // A copy of exactly the message, so that a read past its end is caught.
  const std::vector<uint8_t> message(data + 2, data + size);
  const auto length = static_cast<uint32_t>(message.size());
  g_boxes.clear();
  g_steps = 0;

  if (data[1] % 2 == 0) {
    cvgame::msg::NetEvent event;
    const bool valid = cvgame::msg::decode(message.data(), length, event) >= 0;
    const int result = view->onNetEvent(nullptr, message.data(), length);
    if (result != (valid ? 0 : -1)) fail("network event result");
    if (!g_boxes.empty() || g_steps != 0) fail("network event showed something");
    return 0;
  }
  cvgame::msg::GatewayError error;
  const bool valid = cvgame::msg::decode(message.data(), length, error) >= 0;
  const int result = view->OnGW2CPlayerError(nullptr, message.data(), length);
  if (!valid) {
    if (result != -1 || !g_boxes.empty() || g_steps != 0) fail("refused message acted");
    return 0;
  }
  if (result != 0 || g_boxes.size() != 1) fail("one box per gateway error");
  const char* name = client::view::ResultKeyName(error.code);
  std::string expected;
  if (name == nullptr)
    expected = "[MyView::OnGW2CPlayerError] " + std::to_string(error.code);
  else if (error.code % 2 == 0)
    expected = textOf(name);
  else
    expected = std::string("[MyView::OnGW2CPlayerError] ") + name;
  if (g_boxes[0] != expected) fail("box text");
  return 0;
}
