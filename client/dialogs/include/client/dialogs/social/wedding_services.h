#pragma once
// What the wedding time table and the guest list reach outside
// themselves: the game's connection and its dialog-reset flag, the local
// player, the user property record, the string table's hints, the friend
// list, the guild's members, the quest dialog and the clock. Each empty
// function falls back to the running client; tests install their own.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace client::dialogs {

// A player the invitations may name: database id and online state.
struct WeddingCandidate {
  uint32_t id = 0;
  bool online = false;
};

struct WeddingServices {
  std::function<void(const uint8_t* bytes, uint32_t length)> send;
  // Whether a local character exists, its database id and its string
  // property 55 (empty: the player may not book).
  std::function<bool()> hasUser;
  std::function<uint32_t()> userId;
  std::function<std::string()> userStringProperty55;
  // The user property record's role name and database id.
  std::function<std::string()> roleName;
  std::function<uint32_t()> roleId;
  // The game's flag while it hides every dialog at once.
  std::function<bool()> dialogReset;
  // The local player's NPC contact ended.
  std::function<void()> endContact;
  std::function<void(const char* key)> showHint;
  // A hint whose text takes two numbers.
  std::function<void(const char* key, int32_t first, int32_t second)> showHintNumbers;
  // The string table's text of a key ("" without one).
  std::function<std::string(const char* key)> text;
  // The friends in the list's order, and the guild's members in theirs.
  std::function<std::vector<WeddingCandidate>()> friends;
  std::function<std::vector<WeddingCandidate>()> guildMembers;
  std::function<bool()> questDialogShown;
  // The quest dialog hidden with the base hide (the contact stays).
  std::function<void()> hideQuestDialog;
  // Milliseconds of the program's clock.
  std::function<uint32_t()> tick;
};
void SetWeddingServices(WeddingServices services);
const WeddingServices& InstalledWeddingServices();

}  // namespace client::dialogs
