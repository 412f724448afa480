// The world entry (29) and the teleport (280) from outside, on the headless
// game object: the first byte picks the message, the rest is its body after
// the id. Oracle: ASan finds no read past the length; a message that is
// refused (a bad length or position line) leaves the stage, the user and the
// character maps as they were, and one that is taken enters the game stage
// with a user in the player map.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game_fuzz_world.h"
#include "support/capture_appender.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static GameFuzzWorld world;
  if (size < 1) return 0;
  cvgame::world::CGame& game = world.reset();
  const uint16_t id = (data[0] & 1) != 0 ? 280 : 29;
  // The teleport meets a game in the world; the entry one in selection.
  if (id == 280) {
    game.setInGame(true);
    game.setUser(new client::characters::CClientCharUser(0));
  }
  std::vector<uint8_t> message = {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
  message.insert(message.end(), data + 1, data + size);
  // An exact copy, so that ASan sees a read past the length.
  auto* copy = new uint8_t[message.size()];
  std::copy(message.begin(), message.end(), copy);

  const int32_t stage = client::view::GetGameStage();
  const auto* user = game.getUser();
  const size_t players = game.m_mapPlayer.size();
  orvix::test::CaptureAppender log;
  game.handleMessage(id, nullptr, copy, static_cast<uint32_t>(message.size()));
  delete[] copy;

  bool refused = false;
  for (const std::string& line : log.messages())
    if (line.find("] bad length ") != std::string::npos ||
        line.find("] bad position") != std::string::npos)
      refused = true;
  if (refused) {
    if (client::view::GetGameStage() != stage || game.getUser() != user ||
        game.m_mapPlayer.size() != players)
      std::abort();
  } else if (id == 29) {
    if (client::view::GetGameStage() != client::view::GAMESTAGE_GAME || game.getUser() == nullptr ||
        game.LookupPlayer(game.getUser()->getMPID()) != game.getUser())
      std::abort();
  }
  return 0;
}
