#pragma once
// The quest log's way to the game: the installed functions, each falling
// back to the running game object, the string table, the sound table, the
// task scripts, the inventory and the script event queue. Main thread
// only.
#include <cstdint>
#include <functional>
#include <string>

namespace client::dialogs {

struct QuestServices {
  // Server-clock seconds.
  std::function<uint32_t()> serverTime;
  // The request leaves through the game's connection.
  std::function<void(const uint8_t* bytes, uint32_t length)> send;
  // A string-table hint with one text argument.
  std::function<void(const char* key, const std::string& text)> showHint;
  // A custom script event for the next custom-event pass.
  std::function<void(uint32_t type, int32_t data1, int32_t data2)> postCustomEvent;
  std::function<void(int32_t soundId)> playSound;
  // The quest marks over every NPC asked again.
  std::function<void()> refreshNpcQuestMarks;
  // The task table's name of a task; false when it has none.
  std::function<bool(int32_t task, std::string& name)> taskName;
  // The task scripts: the completion check, the widget's action and the
  // beginners' guide's call for a task whose conditions are all met.
  std::function<bool(int32_t task)> checkComplete;
  std::function<bool(int32_t task, int32_t widget, bool flag, bool again)> widgetDoExe;
  std::function<void(const char* caller, uint16_t task)> onTaskNeedComplete;
  // The inventory's count of an item and the pet list's count of a pet
  // kind.
  std::function<int32_t(uint32_t itemId)> itemCount;
  std::function<int32_t(uint32_t monsterId)> petCount;
  // The names of a condition's target: an item, a monster, an NPC and an
  // activity of the task scripts.
  std::function<std::string(uint32_t itemId)> itemName;
  std::function<std::string(uint32_t monsterId)> monsterName;
  std::function<std::string(uint32_t npcId)> npcName;
  std::function<std::string(uint32_t activityId)> activityName;
  // The icon ids of an item and a monster.
  std::function<int32_t(uint32_t itemId)> itemIcon;
  std::function<int32_t(uint32_t monsterId)> monsterIcon;
  // The equipment's option bit 45: new tasks are tracked at once.
  std::function<bool()> autoTrack;
  // The NPC dialog and the quest dialog around the execute answer: shown,
  // closed or hidden, the quest dialog shown again, the NPC in contact
  // contacted again, and the NPC in contact's dialog with a text.
  std::function<bool()> npcDialogShown;
  std::function<void()> closeNpcDialog;
  std::function<bool()> questDialogShown;
  std::function<void(bool shown)> showQuestDialog;
  std::function<void()> contactNpcAgain;
  std::function<void(const std::string& text)> npcDialogText;
};
void SetQuestServices(QuestServices services);
const QuestServices& InstalledQuestServices();

}  // namespace client::dialogs
