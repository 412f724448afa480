#pragma once
// CDlgQuest, the quest dialog ("quest.xml"): the window in which the
// player reads a task an NPC offers or is ready to receive, with its time
// line, requirements and progress, description, reward text and the three
// reward grids, and accepts it, hands it in or exchanges it with the
// execute-task request 423. The task scripts open it ("dlgQuestShow").
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/dialogs/single_dialog.h"
#include "orvix/kernel/autoref.h"
#include "zephrin/task_access.h"

namespace orvix::engine {
class GUI_cell;
class Widget;
struct DlgCtrlDetail;
struct GUIEvent;
struct SuPrompt;
}  // namespace orvix::engine

namespace client::dialogs {

// The dialog's way to the game; each empty function falls back to the
// running game, the string table, the quest log and the task scripts.
struct QuestDialogServices {
  std::function<void(const uint8_t* bytes, uint32_t length)> send;
  std::function<void(const char* key)> showHint;
  // Whether the local player may use an item of the type.
  std::function<bool(uint32_t itemId)> canUseItem;
  // The game's flag while it hides every dialog at once.
  std::function<bool()> dialogReset;
  // The local player's NPC contact ended (request 254).
  std::function<void()> endContact;
  // The conversation of the NPC in contact shown again.
  std::function<void()> returnToNpc;
  std::function<bool()> npcDialogShown;
  std::function<void()> hideNpcDialog;
  std::function<bool()> questLogShown;
  std::function<void()> hideQuestLog;
  // The first pet slot (0 to 19) holding the pet, -1 for none.
  std::function<int32_t(uint32_t petId)> petSlot;
  std::function<bool(int32_t task, int32_t widget)> checkBeforeSend;
  // The remaining time and time kind of a current task.
  std::function<int32_t(uint16_t task, uint8_t& kind)> timeSpare;
  std::function<int32_t(uint8_t kind, uint32_t id, uint16_t task)> needCount;
  // The monster table's name of a pet kind.
  std::function<std::string(uint32_t monsterId)> monsterName;
};
void SetQuestDialogServices(QuestDialogServices services);
const QuestDialogServices& InstalledQuestDialogServices();

// The inventory slots request 423 hands in, or the reason it is refused
// (an Error line is written). Slots are listed per item requirement in
// order; the walk ends at the first entry whose id is 0.
struct QuestHandIn {
  bool ok = false;
  uint8_t petSlot = 0;
  std::vector<uint8_t> slots;
};
QuestHandIn CollectQuestHandIn(const zephrin::TaskNeedEntry (&needs)[zephrin::kTaskNeedEntries]);

class CDlgQuest : public SingleDialog<CDlgQuest> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgQuest";
  static constexpr std::string_view kLayout = "quest.xml";
  static constexpr uint16_t kExecuteTaskRequest = 423;
  // The request's buffer: 10 header bytes and at most 154 slot bytes.
  static constexpr size_t kRequestBytes = 164;
  static constexpr size_t kMostSlots = kRequestBytes - 10;
  static constexpr int32_t kGrids = 4;

  ~CDlgQuest() override;
  bool OnCreate(bool show, bool topMost) override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  void Show(bool show, bool withSound) override;
  void OnResize(bool applyPosition) override;
  void onInitDlg() override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  static void hideDialog();
  void show(int32_t mode, uint16_t taskId, uint16_t conditionWidgetId, uint16_t executeWidgetId,
            uint8_t okDisabled);
  bool sendExecuteTaskMsg(uint32_t mode, uint16_t taskId, uint16_t conditionWidgetId,
                          uint16_t executeWidgetId, uint32_t selectedIndex);
  bool sendExecuteTaskMsg();
  // Appends the time line of a task's definition.
  static void decoratorDoc_NeedTime(uint16_t taskId, std::string& text);
  static int32_t getNeedCount(uint8_t kind, uint32_t id, uint16_t task);
  // The task and execute widget of the conversation the dialog shows (or
  // showed last); false while the dialog does not exist.
  static bool conversationWidget(int32_t& task, int32_t& widget);

  void updateButtons();
  void layoutSections();
  void hideCovers();

  static bool isAcceptMode(uint32_t mode) { return mode == 5 || mode == 7; }
  static bool isFinishMode(uint32_t mode) { return mode == 6 || mode == 8 || mode == 9; }
  static bool asksChoice(uint32_t mode) { return mode == 4 || mode == 6 || mode == 8; }

  uint32_t mode = 0;
  uint16_t taskId = 0;
  uint16_t conditionWidgetId = 0;
  uint16_t executeWidgetId = 0;
  uint8_t okDisabled = 0;
  zephrin::TaskNeedEntry needs[zephrin::kTaskNeedEntries]{};
  std::array<uint32_t, kGrids> selectItemIds{};
  std::array<uint32_t, kGrids> prizeItemIds{};
  uint32_t prizePetId = 0;
  int32_t selectedIndex = -1;
  uint8_t showChoose = 0;
  uint8_t showGet = 0;
  uint8_t showPet = 0;

  // The description's text before its transform (tests read it).
  const std::string& descriptionText() const { return m_descText; }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgQuest() = default;

  // Steps of show: the time line, the requirement lines and the reward
  // grids; false where show stops.
  void appendTimeLine(std::string& text) const;
  void appendNeeds(const zephrin::LuaWidgetCommon& condition, std::string& text);
  bool fillRewards(const zephrin::LuaTaskCommon& task, const zephrin::LuaWidgetCommon& execute);
  uint8_t fillItemGrid(orvix::engine::GUI_cell* grid, const int32_t ids[4], const int32_t counts[4],
                       std::array<uint32_t, kGrids>& kept, bool covers);
  void selectSlot(int32_t slot);
  void setCaptionOf(orvix::engine::Widget* widget, const std::string& text);

  using Ref = orvix::utils::AutoRef<orvix::engine::Widget>;
  Ref m_pName, m_pDescWindow, m_pDesc, m_pEncourageInfo;
  Ref m_pSelect, m_pGet, m_pPet;
  Ref m_pReturn, m_pOk, m_pCancel;
  std::array<Ref, kGrids> m_covers;
  // choose, get, pet, encourage.
  std::array<orvix::engine::DlgCtrlDetail*, 4> m_entries{};
  std::array<Ref, 4> m_windows;
  std::string m_descText;
};

}  // namespace client::dialogs
