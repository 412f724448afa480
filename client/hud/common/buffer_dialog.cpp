// The buff bar: its records, its list, its cells and its tooltip.
#include "client/hud/common/buffer_dialog.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>

#include "buffer_tooltip.h"
#include "client/data/data_files.h"
#include "client/data/icon_res.h"
#include "client/hud/common/timed_dialogs.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/kernel/logger.h"

namespace client::hud {

using orvix::engine::GUI_cell;
using orvix::engine::Widget;

DlgBuffer::DlgBuffer() {
  // Each record's type equals its index, which is what lets getVIPRecord look one up by type
  // directly.
  for (uint8_t type = 0; type < zephrin::kVipTypeCount; ++type) records_[type].type = type;
  loadBuffInfo();
}

DlgBuffer::~DlgBuffer() = default;

// A file without its root, or an id out of range, is logged; the icons read
// before stay and the others are 0.
void DlgBuffer::loadBuffInfo() {
  static cvdata::FileFailureLog failures;
  TiXmlDocument document;
  cvdata::LoadDataXml("vipbuffinfo.xml", document, failures);
  const TiXmlElement* root = cvdata::RootOf(document);
  if (root == nullptr) {
    orvix::kernel::LogError("[DlgBuffer::loadBuffInfo]: lpRoot == NULL\r\n");
    return;
  }
  for (const TiXmlElement* buff = root->FirstChildElement("buff"); buff != nullptr;
       buff = buff->NextSiblingElement("buff")) {
    // Starts at -1 so that a missing or unreadable id fails the range test. One bad id ends the
    // reading, and the elements after it are not looked at.
    int64_t id = -1;
    if (!cvdata::AttributeInteger(*buff, "id", id) || id < 0 || id >= zephrin::kVipTypeCount) {
      orvix::kernel::LogError("[DlgBuffer::loadBuffInfo]: invalid id=%d\r\n",
                              static_cast<int32_t>(id));
      return;
    }
    records_[static_cast<size_t>(id)].icon = cvdata::FieldOr<uint16_t>(*buff, "icon", 0);
  }
}

void DlgBuffer::onInitDlg() {
  for (int32_t index = 0; index < kCells; ++index) {
    char name[32];
    std::snprintf(name, sizeof name, "buffer.cell.%d", index);
    // A control that is missing or of another class gives null. Such a cell stays empty, and every
    // user of cells_ tests for it.
    cells_[index] = dynamic_cast<GUI_cell*>(findCtrl(name));
    if (GUI_cell* grid = cells_[index].get()) {
      grid->setCanDrag(false);
      grid->setShowSelect(false);
    }
  }
  // Buffs may have been listed before the controls existed; this draws them.
  refreshCells();
}

GUI_cell* DlgBuffer::cell(int32_t index) const {
  return index >= 0 && index < kCells ? cells_[index].get() : nullptr;
}

int32_t DlgBuffer::cellIndexOf(const Widget* widget) const {
  // Needed because a missing cell is stored as null and would otherwise match a null widget.
  if (widget == nullptr) return -1;
  for (int32_t index = 0; index < kCells; ++index)
    if (cells_[index].get() == widget) return index;
  return -1;
}

// Handles only the mouse leaving one of the buff cells: it hides the tooltip and answers 2.
// Everything else answers 0.
int32_t DlgBuffer::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventMouseLeave ||
      cellIndexOf(event->widget.get()) < 0)
    return 0;
  orvix::engine::CDlgPrompt::hidePrompt();
  return 2;
}

bool DlgBuffer::OnPrompt(Widget* control, orvix::engine::SuPrompt* content) {
  if (CDlgBase::OnPrompt(control, content)) return true;
  if (content == nullptr) return false;
  const int32_t index = cellIndexOf(control);
  if (index < 0 || static_cast<size_t>(index) >= list_.size()) return false;
  // describe returns nothing that is used here, so the line count before and after tells whether
  // the buff had any text. Without new lines the prompt counts as not filled.
  const size_t before = content->lines.size();
  list_[static_cast<size_t>(index)]->describe(*content);
  return content->lines.size() > before;
}

// ---- the list ----

bool DlgBuffer::isListed(const BuffData* entry) const {
  return std::find(list_.begin(), list_.end(), entry) != list_.end();
}

// The list holds plain pointers and owns nothing: quest entries belong to quests_, VIP records to
// records_. Null, an entry already listed and a full list are refused. Pass refresh as false when
// adding several, then redraw once.
bool DlgBuffer::addBuff(BuffData* entry, bool refresh) {
  if (entry == nullptr || isListed(entry) || list_.size() >= kMaxListed) return false;
  list_.push_back(entry);
  if (refresh) refreshCells();
  return true;
}

void DlgBuffer::removeBuff(BuffData* entry) {
  const auto end = std::remove(list_.begin(), list_.end(), entry);
  // An entry that was not listed causes no redraw.
  if (end == list_.end()) return;
  list_.erase(end, list_.end());
  refreshCells();
}

QuestBuffData* DlgBuffer::addQuestBuff(uint16_t task, uint16_t icon) {
  // Tested before anything is created, so quests_ never gains an entry that addBuff would then
  // refuse for lack of room. One task may own several entries.
  if (list_.size() >= kMaxListed) return nullptr;
  auto entry = std::make_unique<QuestBuffData>(task, icon);
  // Taken before the move, which leaves entry null. The object itself stays where it is, so the
  // pointer remains valid until quests_ drops it.
  QuestBuffData* listed = entry.get();
  quests_.emplace(task, std::move(entry));
  addBuff(listed, true);
  return listed;
}

// Destroys all entries of a task. The pointers in list_ and in the caller's pending list must go
// first, or they would dangle. In pending they become null rather than being erased, because
// update is walking it by index. The caller redraws.
void DlgBuffer::forgetQuestTask(uint16_t task, std::vector<BuffData*>& pending) {
  const auto [first, last] = quests_.equal_range(task);
  for (auto it = first; it != last; ++it) {
    BuffData* entry = it->second.get();
    list_.erase(std::remove(list_.begin(), list_.end(), entry), list_.end());
    std::replace(pending.begin(), pending.end(), entry, static_cast<BuffData*>(nullptr));
  }
  quests_.erase(first, last);
}

VIPDataClient* DlgBuffer::getVIPRecord(uint32_t type) {
  return type < zephrin::kVipTypeCount ? &records_[type] : nullptr;
}

void DlgBuffer::reset() {
  clearVipValues();
  // The list is emptied before quests_ destroys the entries it points to.
  list_.clear();
  quests_.clear();
  refreshCells();
}

void DlgBuffer::clearVipValues() {
  for (VIPDataClient& record : records_) record.value1 = record.value2 = 0;
}

void DlgBuffer::listActiveRecords() {
  const BufferServices& s = CurrentBufferServices();
  for (VIPDataClient& record : records_) {
    uint8_t reported = BuffData::kNoType;
    // Added without redrawing; the single refreshCells after the loop draws them all.
    if (record.isActive(reported)) addBuff(&record, false);
    // Tested apart from the result of isActive, so a type it reports is passed on whether or not
    // the record was listed. The callback is optional.
    if (reported != BuffData::kNoType && s.updateVipAttribute)
      s.updateVipAttribute(reported, record.value2);
  }
  refreshCells();
}

// ---- the periodic check ----

void DlgBuffer::update(bool force) {
  const uint32_t now = HudClockMs();
  if (!timer_.started()) timer_.start(kUpdatePeriodMs, now);
  if (!timer_.check(now)) return;
  const BufferServices& s = CurrentBufferServices();
  // The loop walks a copy because it erases from list_ on the way.
  std::vector<BuffData*> pending = list_;
  bool changed = false;
  for (size_t at = 0; at < pending.size(); ++at) {
    BuffData* entry = pending[at];
    if (entry == nullptr) continue;  // went with its task
    uint8_t reported = BuffData::kNoType;
    if (entry->isActive(reported) && !force) continue;
    changed = true;
    list_.erase(std::remove(list_.begin(), list_.end(), entry), list_.end());
    // A buff that ran out reports its type, and its attribute is set to 0.
    if (reported != BuffData::kNoType && s.updateVipAttribute) s.updateVipAttribute(reported, 0);
    // The entry itself is destroyed by this call together with its task's other entries, so it
    // must not be used afterwards. With two buffs of one task, the second is null in pending when
    // its turn comes and is skipped.
    if (entry->isQuestBuff())
      forgetQuestTask(static_cast<QuestBuffData*>(entry)->taskId(), pending);
  }
  if (changed) refreshCells();
  // Done on each passed period, even when no buff went, so a tooltip open over a listed cell is
  // marked for renewal.
  if (tooltipOnListedCell()) setPromptDirty(true);
}

bool DlgBuffer::tooltipOnListedCell() const {
  if (!isPromptShown()) return false;
  const int32_t index = cellIndexOf(getPromptWidget());
  return index >= 0 && static_cast<size_t>(index) < list_.size();
}

// ---- the cells ----

void DlgBuffer::refreshCells() {
  const int32_t theGridsOwn[4] = {-1, -1, -1, -1};
  for (int32_t index = 0; index < kCells; ++index) {
    GUI_cell* grid = cells_[index].get();
    if (grid == nullptr) continue;
    // A cell past the list is emptied and hidden: the bar shows its
    // buffs' icons alone.
    const bool listed = static_cast<size_t>(index) < list_.size();
    grid->setVisible(listed);
    if (!listed) {
      grid->removeItem(0);
      continue;
    }
    const cvdata::IconEntry& icon =
        cvdata::CIconRes::instance().GetIcon(list_[static_cast<size_t>(index)]->getIcon());
    const int32_t rect[4] = {icon.left, icon.top, icon.width, icon.height};
    grid->setItem(icon.file.c_str(), rect, 0, false, 0, theGridsOwn, 0);
  }
}

}  // namespace client::hud
