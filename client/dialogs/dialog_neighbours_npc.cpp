// The NPC dialog's neighbours' neutral answers while a part is empty.
#include <string>

#include "client/dialogs/dialog_neighbours.h"

namespace client::dialogs {

// Goes to compositeBoxModes, a part apart from compositeBox, which answers compositeBoxMode; while
// only one of them is filled, a mode set here need not show there.
void DialogNeighbours::switchCompositeBoxMode(int32_t mode) {
  run(compositeBoxModes.switchMode, "compositeBoxModes", "switching the composite box's mode",
      mode);
}

void DialogNeighbours::showCompositeBox() {
  run(compositeBoxModes.show, "compositeBoxModes", "showing the composite box");
}

// gemRemovalWindow shows the dialog, but gemRemovalShown asks gemRemoval, so both parts have to be
// filled for the two to work together.
void DialogNeighbours::showGemRemoval() {
  run(gemRemovalWindow.show, "gemRemovalWindow", "showing the gem removal");
}

// 0 means no guild, so a caller has to test for it before using the id.
uint32_t DialogNeighbours::guildId() {
  return answerOr(uint32_t{0}, guildData.guildId, "guildData", "the user's guild (none)");
}

int32_t DialogNeighbours::guildSelfRank() {
  return answerOr(int32_t{0}, guildData.selfRank, "guildData", "the user's guild rank (0)");
}

bool DialogNeighbours::guildDismissPending() {
  return answerOr(false, guildData.isDismissPending, "guildData",
                  "the guild's dismissal (not pending)");
}

void DialogNeighbours::createGuild(const std::string& name) {
  run(guildData.createGuild, "guildData", "founding a guild", name);
}

}  // namespace client::dialogs
