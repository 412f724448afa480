// The chat log's neighbours' neutral answers while a part is empty.
#include <string>

#include "client/dialogs/dialog_neighbours.h"

namespace client::dialogs {

// answerOr hands back its first argument while tabShows is empty: chatTabShows(2, 5) is then true,
// so a caller that filters lines by it drops none.
bool DialogNeighbours::chatTabShows(int32_t tab, int32_t channel) {
  return answerOr(true, chatChannels.tabShows, "chatChannels",
                  "which channels a chat tab shows (every tab shows every channel)", tab, channel);
}

// tabShows and settingsShown are separate functions of the part, so one may be filled while the
// other still gives its neutral value.
bool DialogNeighbours::chatSettingsShown() {
  return answerOr(false, chatChannels.settingsShown, "chatChannels",
                  "the chat channel settings' shown state");
}

void DialogNeighbours::setChatSettingsTab(int32_t tab) {
  run(chatChannels.setSettingsTab, "chatChannels", "the chat channel settings' tab", tab);
}

void DialogNeighbours::showChatSettings() {
  run(chatChannels.showSettings, "chatChannels", "showing the chat channel settings");
}

void DialogNeighbours::closeChatSettings() {
  run(chatChannels.closeSettings, "chatChannels", "closing the chat channel settings");
}

void DialogNeighbours::addBugleLine(const std::string& line) {
  run(bugleLog.addLine, "bugleLog", "a bugle line", line);
}

// The colour is one 32-bit value here, while colourNameListRow takes four separate components.
void DialogNeighbours::showGMHint(const std::string& text, uint32_t rgba, float seconds) {
  run(gameHint.showGMHint, "gameHint", "a GM hint", text, rgba, seconds);
}

// The test comes first and guards the call, so an empty show is not called.
void DialogNeighbours::showItemInfo(const zephrin::Item& item, const luabind::adl::object& extra) {
  if (filled(itemInfo.show, "itemInfo", "showing a linked item")) itemInfo.show(item, extra);
}

// bytes and length travel as a pair and reach the part as given; length has to match the buffer
// behind bytes.
void DialogNeighbours::showPetInfo(const uint8_t* bytes, size_t length) {
  run(petInfo.show, "petInfo", "showing a pet's record", bytes, length);
}

void DialogNeighbours::addTempFriend(uint32_t id, const std::string& name, int32_t reason,
                                     int32_t a, int32_t b, int32_t c) {
  run(friends.addTempFriend, "friends", "a temporary friend", id, name, reason, a, b, c);
}

void DialogNeighbours::clearNameList() { run(nameList.clear, "nameList", "the name list"); }

// No row number comes back, yet colourNameListRow and selectNameListRow name a row by number, so
// the caller has to keep count of the rows added.
void DialogNeighbours::addNameListRow(const std::string& name) {
  run(nameList.addRow, "nameList", "a name list row", name);
}

void DialogNeighbours::colourNameListRow(int32_t row, int32_t r, int32_t g, int32_t b, int32_t a) {
  run(nameList.colourRow, "nameList", "a name list row's colour", row, r, g, b, a);
}

void DialogNeighbours::selectNameListRow(int32_t row) {
  run(nameList.select, "nameList", "the name list's selection", row);
}

}  // namespace client::dialogs
