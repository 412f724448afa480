#pragma once
// The buff bar of the main screen (DlgBuffer, "buffer.xml", always shown):
// the player's timed advantages in a list of at most 37 entries, no entry
// twice, each shown by its icon in the cells "buffer.cell.0" to
// "buffer.cell.36" in list order (cells beyond the list are empty) and
// described by its tooltip. The entries are the 37 VIP records that the
// server's VIP data (message 595) fills, the quest time limits and the
// title buffs that the equipment adds. The dialog owns the VIP records,
// which other dialogs and the scripts read, and its quest entries; an
// entry added from outside stays its owner's and must be removed before
// it goes. The list is checked once a second by the game update. The icons
// of the VIP types come from "vipbuffinfo.xml" in the data folder.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/dialog.h"
#include "zephrin/vip_data.h"

namespace orvix::engine {
class GUI_cell;
struct SuPrompt;
}  // namespace orvix::engine

namespace client::hud {

// What the buff bar reaches outside the toolkit. An empty hook answers
// none (the server time: zephrin's server clock).
struct BufferServices {
  // The server time in seconds that the end times are compared with.
  std::function<uint32_t()> serverTime;
  // The equipment's VIP attribute bonus of a type (25, 26, 28 to 35): its
  // value, 0 when the buff ended.
  std::function<void(uint8_t type, uint32_t value)> updateVipAttribute;
  // After each VIP message: the inventory, bank and pet dialogs re-read
  // the VIP values they depend on.
  std::function<void()> vipValuesChanged;
  // The quest log: a task's remaining seconds (positive real time,
  // negative online time, 0 none left or no limit) and its limit kind (0
  // none, 1 or 2 limited, 255 unknown task); and the task's name.
  std::function<int32_t(uint16_t task, uint8_t& kind)> questTimeLeft;
  std::function<std::string(uint16_t task)> taskName;
};

void SetBufferServices(BufferServices services);
// The server time through the services.
uint32_t BufferServerTime();

// One entry of the buff bar.
class BuffData {
 public:
  // No VIP type reported.
  static constexpr uint8_t kNoType = 0xFF;

  virtual ~BuffData() = default;
  // True while the entry should be listed. The VIP records of the
  // attribute types (25, 26, 28 to 35) set reportedType to their type
  // whether active or not; the others leave it.
  virtual bool isActive(uint8_t& reportedType) = 0;
  // Adds the tooltip lines; true when it added the main line.
  virtual bool describe(orvix::engine::SuPrompt& content) = 0;
  virtual uint16_t getIcon() const = 0;
  virtual bool isQuestBuff() const { return false; }
};

// One VIP record. What value1 and value2 mean depends on the type: an
// amount, or (for the timed types) an end time in server seconds.
class VIPDataClient : public BuffData, public zephrin::VIPData {
 public:
  bool isActive(uint8_t& reportedType) override;
  bool describe(orvix::engine::SuPrompt& content) override;
  uint16_t getIcon() const override { return icon; }
  // Takes an entry of the record's type as sent: its value bytes, then
  // the type's conversion (durations become end times at now).
  void receive(const zephrin::VipEntry& entry, uint32_t now);
};

// A task with a time limit, active while the quest log has time left.
class QuestBuffData : public BuffData {
 public:
  QuestBuffData(uint16_t task, uint16_t icon) : task_(task), icon_(icon) {}
  bool isActive(uint8_t& reportedType) override;
  // The task's name, then the time left of a limited task ("LUA_TASK_TIME_OUT"
  // when none is left); false for a task without a limit.
  bool describe(orvix::engine::SuPrompt& content) override;
  uint16_t getIcon() const override { return icon_; }
  bool isQuestBuff() const override { return true; }
  uint16_t taskId() const { return task_; }

 private:
  uint16_t task_;
  uint16_t icon_;
};

class DlgBuffer : public FamilyDialog<DlgBuffer> {
 public:
  static constexpr std::string_view kFamilyClass = "DlgBuffer";
  static constexpr uint16_t kVipDataMessage = 595;
  static constexpr int32_t kCells = 37;
  static constexpr size_t kMaxListed = 37;
  static constexpr uint32_t kUpdatePeriodMs = 1000;
  // The type whose changes a VIP message may not make.
  static constexpr uint8_t kKeptType = 14;

  ~DlgBuffer() override;
  void onInitDlg() override;
  // The pointer leaving a cell hides the tooltip (2); the rest passes.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // The cell's own text first, else the description of the cell's entry.
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // The VIP data: [u16 595][u16 n][n bytes of entries]. n = 0 clears every
  // record; otherwise the entries are applied in order, read only within
  // the message (a cut entry and the rest are left out; a type above 36
  // stops the reading, the entries before it stay). A change of type 14
  // is undone; the list then takes every active record, and the equipment
  // and the dialogs that read VIP values are told. -1 (nothing changed)
  // for a message without its count; else 0.
  int32_t onVIPData(const uint8_t* message, uint32_t length);

  // Lists an entry (refresh: the cells show the list again); false for
  // null, an entry already listed or a full list.
  bool addBuff(BuffData* entry, bool refresh = true);
  // Removes every occurrence of the entry from the list.
  void removeBuff(BuffData* entry);
  // Lists a new quest entry of the dialog's own; null when the list is full.
  QuestBuffData* addQuestBuff(uint16_t task, uint16_t icon);
  // The record of a type 0 to 36; null for a larger type.
  VIPDataClient* getVIPRecord(uint32_t type);
  // Every record to 0, the quest entries and the list emptied.
  void reset();
  // The game update's call while the dialog is shown (force false): once a
  // second, the entries no longer active (every entry with force) leave
  // the list, and a shown tooltip of a listed cell is rebuilt.
  void update(bool force);

  const std::vector<BuffData*>& listed() const { return list_; }
  size_t questEntryCount() const { return quests_.size(); }
  orvix::engine::GUI_cell* cell(int32_t index) const;

 private:
  friend class orvix::engine::CDlgSingleton;
  DlgBuffer();

  void loadBuffInfo();
  void clearVipValues();
  void applyVipBlock(const uint8_t* data, size_t size);
  // Every active record into the list (type order) with the attribute
  // reports to the equipment.
  void listActiveRecords();
  bool isListed(const BuffData* entry) const;
  // Unlists and destroys the quest entries of a task; the pointers
  // destroyed are cleared in pending.
  void forgetQuestTask(uint16_t task, std::vector<BuffData*>& pending);
  int32_t cellIndexOf(const orvix::engine::Widget* widget) const;
  bool tooltipOnListedCell() const;
  // Cell k shows the icon of entry k; the cells beyond the list are empty.
  void refreshCells();

  std::array<VIPDataClient, zephrin::kVipTypeCount> records_;
  std::multimap<uint16_t, std::unique_ptr<QuestBuffData>> quests_;
  std::vector<BuffData*> list_;
  std::array<orvix::utils::AutoRef<orvix::engine::GUI_cell>, kCells> cells_;
  orvix::engine::IntervalTimer timer_;
};

// Makes DlgBuffer the message table's handler of the VIP data (false:
// removes it).
void linkBufferMessages(bool link);

}  // namespace client::hud
