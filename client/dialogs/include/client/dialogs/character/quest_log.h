#pragma once
// CQuestManage, the quest log ("questmanage.xml"): the client's copy of
// the player's quest state (the current tasks, the finished-task set and
// the deadlines of timed tasks), its queries for the dialogs, the items,
// the skills and the scripts, and the task messages with their hints,
// script events and calls. The object exists from the first message on,
// whether or not the window was ever shown. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/dialogs/character/quest_model.h"
#include "client/dialogs/single_dialog.h"
#include "client/hud/common/tab_control.h"
#include "client/hud/settings/group_dialog.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class Widget;
struct GUIEvent;
struct SuPrompt;
}  // namespace orvix::engine

namespace client::dialogs {

// Makes the quest log the message table's handler of its messages, or
// removes it.
void LinkQuestMessages(bool link);

// The game's calls of the quest log through its dialogs point: "reset"
// (clearAllTask) and "update" (updateTaskTimeouts). False for any other
// operation; answer is what the point hands back.
bool QuestLogDialogCall(std::string_view operation, int64_t& answer);

// One line of the log's list, as the task scripts' listAdd makes it.
struct QuestListRow {
  // 0: a task of the player (current or finished); 1: a task not taken,
  // shown for browsing.
  uint8_t kind = 0;
  // Kind 0 in a state below 3: the index into the current tasks; else a
  // task id.
  uint16_t id = 0;
  // 0 in progress, 1 complete, 2 failed, 3 finished (id is the task), 4
  // and above: a line that exists only in the list.
  uint8_t state = 0;
  std::string text;
  // Red, green, blue as the script gave them; alpha 255.
  std::array<uint32_t, 4> colour{0, 0, 0, 255};
};

// The log's gateway to the task scripts (Func.doExe, the NPC greetings, a
// widget's cost) holds no state and stands beside it in task_scripts.h.
class CQuestManage : public SingleDialog<CQuestManage, client::hud::CGroupDialog> {
 public:
  static constexpr std::string_view kFamilyClass = "CQuestManage";
  static constexpr std::string_view kLayout = "questmanage.xml";
  // The script event of a task got (0), finished (1) or lost (2).
  static constexpr uint32_t kTaskEvent = 1;
  static constexpr int32_t kTaskLostSound = 12;
  // The tasks that unlock the log book and the monster book.
  static constexpr uint16_t kLogBookTask = 73;
  static constexpr uint16_t kMobBookTask = 128;

  ~CQuestManage() override;
  bool OnCreate(bool show, bool topMost) override;

  // ---- queries ----
  int32_t findTask(uint16_t id) const { return _Tasks.findMember(id); }
  bool isTaskFinished(uint32_t id) const { return _CompleteTasks.has(id); }
  bool delCompleteTask(uint32_t id) { return _CompleteTasks.clear(id); }
  bool isTaskFull() const { return _Tasks.count() >= kMaxTasks; }
  int32_t getTaskCount() const { return _Tasks.count(); }
  uint16_t getTaskIDByIndex(int32_t index) const;
  const TaskRecord* getTaskByIndex(int32_t index) const { return _Tasks.getMemberPtr(index); }
  const TaskRecord* getTask(uint16_t id) const { return _Tasks.getMemberPtr(findTask(id)); }
  // Seconds left: kind 255 and 0 for a task not held, kind 0 and 0 for an
  // untimed one; negative for online time left.
  int32_t getTaskTimeSpare(uint16_t id, uint8_t& kind) const;
  bool checkTaskTime(uint16_t id) const;
  bool checkTaskTimeEnd(uint16_t id) const;
  bool calcTaskState(int32_t index, uint8_t& state) const;
  uint8_t getTaskStateByIndex(int32_t index) const;
  uint8_t getTaskState(uint16_t id) const { return getTaskStateByIndex(findTask(id)); }
  uint8_t isTaskDefeat(uint16_t id) const;
  int32_t getMonsterKillCount(uint16_t task, uint32_t target) const;
  int32_t getEventDoneCount(uint16_t task, uint32_t target) const;
  int32_t getEventExDoneCount(uint16_t task, uint32_t target) const;
  bool hasLogBookTask() const;
  bool hasMobBookTask() const;
  bool isTaskNeedItem(uint32_t itemId) const;
  const CompositorArray& tasks() const { return _Tasks; }
  const FinishedTasks& finishedTasks() const { return _CompleteTasks; }
  const TaskTimeouts& taskTimeouts() const { return _TaskTimeouts; }

  // ---- texts ----
  static bool getTaskName(int32_t id, std::string& name);
  static std::string getConditionTypeText(uint8_t kind, bool colour);
  static std::string getConditionTargetName(uint8_t kind, uint32_t target);
  // The clickable text of a target: the link manager's move-to texts of an
  // item (1) and a monster (3), else the name.
  static std::string getConditionTargetLink(uint8_t kind, uint32_t target);
  // The icon id of a target for the icon table: an item's icon (1), a
  // monster's (2, 3), else 0.
  static int32_t getConditionIconId(uint8_t kind, uint32_t target);
  // The progress hint's text of a condition.
  static std::string progressText(const std::string& taskName, const TaskCondition& condition,
                                  int32_t progress);
  // Reports a task of the index that has just become complete.
  void checkTaskAndLog(int32_t index);

  // ---- messages (length counts the whole message) ----
  bool OnA2CGetTaskListMsg(const uint8_t* message, uint32_t length);
  bool OnA2CGetTaskUpdateMsg(const uint8_t* message, uint32_t length);
  bool OnA2CDeleteTaskMsg(const uint8_t* message, uint32_t length);
  bool OnA2CGetCompleteTaskListMsg(const uint8_t* message, uint32_t length);
  bool OnA2CAddCompleteTaskMsg(const uint8_t* message, uint32_t length);
  bool OnA2CDelCompleteTaskMsg(const uint8_t* message, uint32_t length);
  bool OnA2CDelCompleteTaskBatchMsg(const uint8_t* message, uint32_t length);
  bool OnA2CTaskExecute(const uint8_t* message, uint32_t length);
  bool OnA2CTaskDefeatMsg(const uint8_t* message, uint32_t length);
  // 827 and the game's reset: tasks, set, deadlines and tracks emptied.
  void clearAllTask();
  // The frame's check of the deadlines (once a second).
  void updateTaskTimeouts();

 private:
  friend class orvix::engine::CDlgSingleton;
  CQuestManage() = default;

  void onA2CChangeTaskTick(int32_t index);
  // After 107 or 618: the quest marks, the count label and event 1 with
  // (task, code).
  void afterFinishedChange(uint16_t task, int32_t code);
  // What the window shows of the model: the count label; after 103 the
  // selection on the last row moved up, the list and the label renewed;
  // after 1265 the script's list again; after 827 no rows, no selection,
  // both buttons off and both tab groups back to nothing chosen.
  void refreshCountLabel();
  void afterTaskDeleted();
  void refreshAfterDefeat();
  void clearWindowState();
  // Request 104 for a current task the player abandons.
  void sendDeleteRequest(uint16_t task);

  CompositorArray _Tasks;
  FinishedTasks _CompleteTasks;
  TaskTimeouts _TaskTimeouts;
  // The server clock of the last deadline check.
  uint32_t m_nLastTimeoutCheck = 0;

  // ---- tracked tasks (quest_tracking.cpp) ----
 public:
  static constexpr int32_t kTrackSlots = 10;
  // The option bit of the user record that tracks every new task.
  static constexpr uint32_t kAutoTrackBit = 45;
  // The first free slot takes the id (a tracked id takes a second one);
  // request 1243 when send, then the script. False with a hint when full.
  bool addTrack(uint16_t task, bool send);
  // The id's slot freed and the gap closed; request 1244 when send, then
  // the script. False when not tracked.
  bool unTrackTask(uint16_t task, bool send);
  bool isTracked(uint16_t task) const;
  const std::array<uint16_t, kTrackSlots>& trackedTasks() const { return _TrackTasks; }
  // The task scripts' Task.trackTask, unTrackTask, updateTrackTask and
  // updatAllTrackTask; false unless the script answers true.
  bool luaTrackTask(uint16_t task);
  bool luaUnTrackTask(uint16_t task);
  bool luaUpdateTrackTask(uint16_t task);
  bool luaUpdateAllTrackTask();
  // Every tracked task tracked again in the scripts; those refused are
  // untracked with a request.
  void updateAllTrack();
  // The progress hint of the first task needing the item (the pet kind);
  // its index, or -1.
  int32_t onItemCountChange(uint32_t itemId, int32_t arriving);
  int32_t onPetAdd(uint32_t monsterId);
  // 1242: the server's ten slots as they stand.
  bool OnA2CTrackTasksMsg(const uint8_t* message, uint32_t length);

 private:
  // Every tracked task untracked without a request.
  void untrackAll();
  int32_t progressHint(uint8_t kind, uint32_t target, int32_t arriving, const char* key);

  std::array<uint16_t, kTrackSlots> _TrackTasks{};

  // ---- the list's rows (quest_list_rows.cpp) ----
 public:
  static constexpr const char* kShowCurRegionBox = "questmanage.checkbox.showcurregion";
  // The scripts' listClear and listAdd (Task.sortQuestList fills the list
  // through them); the values are cut to the row's widths.
  void listClear() { m_rows.clear(); }
  void listAdd(int32_t kind, int32_t id, int32_t state, const std::string& text, int32_t red,
               int32_t green, int32_t blue);
  const std::vector<QuestListRow>& rows() const { return m_rows; }
  // The task a row names: kind 0 below state 3, the current task at its
  // index (0 when the index holds none); kind 0 in state 3 and kind 1, the
  // row's id; above state 3, 0. 0 for an index outside the rows.
  uint16_t getRowTaskID(int32_t row) const;
  // Whether the region box is checked (false before the window is made).
  bool isShowCurRegion() const;

 private:
  std::vector<QuestListRow> m_rows;
  orvix::utils::AutoRef<orvix::engine::Widget> m_pShowCurRegion;

  // ---- the window: quest_log_window.cpp (controls, Show, tabs),
  // quest_list_view.cpp (list, selection), quest_log_input.cpp (clicks,
  // delete), quest_task_list.cpp (a task shown from outside, the label),
  // quest_doc.cpp and quest_doc_rewards.cpp (the description panel) ----
 public:
  static constexpr int32_t kNoTab = -1;
  void onInitDlg() override;
  void Show(bool show, bool withSound) override;
  void OnResize(bool applyPosition) override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  // The tab groups' choices: a show tab counts once an accept tab is set,
  // an accept tab once a show tab is set.
  void onShowTab(int32_t tab);
  void setAcceptTab(int32_t tab);
  // The tab state changed and the list asked again; unchanged tabs
  // without force change nothing.
  void setTab(int32_t show, int32_t accept, bool force);
  // Task.sortQuestList(show tab, accept tab), then showList.
  void refreshTabSelect();
  // The list widget rebuilt from the rows; the selection stays on the
  // task it was on.
  void showList();
  // The row selected (-1 for none) with the buttons, the guide's calls,
  // the description and the share button's call.
  void selectList(int32_t index, bool force);
  // The window shown (unless Shift is held) with that task's row chosen.
  void showTaskList(uint16_t task);
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;
  // The time-state lines of a task after the prefix: row kind 0 with its
  // remaining time (at 0 the state becomes 2 or 1 and the selected line
  // renamed), state 2 timed out; row kind 1 the definition's time rule.
  // False without a prefix or for an unknown task.
  bool decoratorDoc_TimeLimit(uint16_t task, std::string& text, const char* prefix, uint8_t kind,
                              uint8_t& state);
  // The condition lines of a task: each shown condition in the met or
  // unmet colour with its count (browse: the need), then the requirement
  // description. False for a missing prefix or format or an unknown task.
  bool getConditionString(uint16_t task, std::string& text, const char* first, const char* next,
                          const char* format, uint8_t browse, uint8_t state);
  // The scripts' luaGetConditionString: the time-state and condition text
  // of a current task, transformed, at most 1023 bytes in the internal code
  // page; a null argument is missing. Valid until the next call.
  const char* luaGetConditionString(int32_t task, const char* first, const char* next,
                                    const char* format);
  // Task.getLinkTaskNPC(task, kind is 0) appended; true when it gave a text.
  bool luaGetLinkTaskNPC(uint16_t task, std::string& text, uint8_t kind);
  // The reward lists of the shown quest and the visible sections.
  const std::array<uint32_t, 4>& chooseItemIds() const { return m_chooseIds; }
  const std::array<uint32_t, 4>& givenItemIds() const { return m_givenIds; }
  uint32_t rewardPetId() const { return m_nPetId; }
  int32_t rewardSections() const { return m_nSections; }

  // The selected row's task, -1 for none or on accept tab 1.
  int32_t getSelectedTaskID() const;
  // The region box from "Global_Config.bShowCurrentRegionTask".
  void setShowCurRegion();
  // Delete of the row: request 104 for a task of the player, the row
  // removed for a line of the list alone; false (logged) otherwise.
  bool SentDelMsg(int32_t row);
  // The line's text: the row's, its state's word, the tracked tail.
  std::string lineText(int32_t row) const;

  int32_t showTab() const { return m_nShowTab; }
  int32_t acceptTab() const { return m_nAcceptTab; }
  int32_t selectedRow() const { return m_nSelectedRow; }
  uint16_t shownTask() const { return m_nShownTask; }
  client::hud::DlgTabControl& showTabs() { return m_showTabs; }
  client::hud::DlgTabControl& acceptTabs() { return m_acceptTabs; }

 private:
  static void showTabChosen(int32_t tab);
  static void acceptTabChosen(int32_t tab);
  static void onDelConfirm(void* data);
  void trackSelected();
  void autoTrackClicked();
  void refreshTrackCaption();
  void refreshRegionBox();
  // Unset tabs become 0, their boxes checked to match the list they show
  // (the clear-all left every box unchecked).
  void chooseUnsetTabs();
  void tellShareButton();
  // The description panel (quest_doc.cpp, quest_doc_rewards.cpp): the
  // selected row's texts; its reward cells filled, then the layout; the
  // reward sections stacked under the reward text.
  void resetDoc();
  void checkLayout();
  void layoutDoc();

  client::hud::DlgTabControl m_showTabs{"DLG_QUESTMANAGE-Show"};
  client::hud::DlgTabControl m_acceptTabs{"DLG_QUESTMANAGE-Accept"};
  int32_t m_nShowTab = kNoTab;
  int32_t m_nAcceptTab = kNoTab;
  int32_t m_nSelectedRow = -1;
  uint16_t m_nShownTask = 0;
  int32_t m_nEncourageBaseHeight = 0;
  std::array<uint32_t, 4> m_chooseIds{};
  std::array<uint32_t, 4> m_givenIds{};
  std::array<uint32_t, 4> m_rewardCounts{};
  uint32_t m_nPetId = 0;
  // choose, get, pet.
  std::array<bool, 3> m_sectionShown{};
  int32_t m_nSections = 0;
  orvix::utils::AutoRef<orvix::engine::Widget> m_pList;
  orvix::utils::AutoRef<orvix::engine::Widget> m_pDocWindow;
  orvix::utils::AutoRef<orvix::engine::Widget> m_pDoc;
  orvix::utils::AutoRef<orvix::engine::Widget> m_pEncourageInfo;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, 4> m_pRewardWindows;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, 3> m_pRewardCells;
  orvix::utils::AutoRef<orvix::engine::Widget> m_pCount;
  orvix::utils::AutoRef<orvix::engine::Widget> m_pDelete;
  orvix::utils::AutoRef<orvix::engine::Widget> m_pTrack;
  orvix::utils::AutoRef<orvix::engine::Widget> m_pAutoTrack;
};

// The progress of a condition, for the quest dialog's getNeedCount and
// the hints: the inventory's count of an item, the pet list's count of a
// pet kind, the count reached of a kill or event condition of the task;
// 0 when unknown (with a line for a missing task or condition).
int32_t QuestNeedCount(uint8_t kind, uint32_t target, uint16_t task);

}  // namespace client::dialogs
