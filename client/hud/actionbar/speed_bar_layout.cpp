// The five bars' layout kept by the scripts: "SpeedbarDlg"."construe"
// hands it back when the inventory list arrives, "SpeedbarDlg"."save"
// takes it after each change. One record of five little-endian u16 per
// bar: page (bar 1; the bar number for the others), frame x and y, layout
// index, open flag.
#include <cstdlib>
#include <luabind/luabind.hpp>

#include "client/hud/actionbar/action_bar_world.h"
#include "client/hud/actionbar/speed_bar.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/logger.h"
#include "script/lua_buffer.h"
#include "script/script_call.h"
#include "speed_bar_script_lookup.h"

namespace client::hud {

namespace {

using orvix::kernel::luaBuffer;

constexpr uint32_t kRecordSize = 10;
// Five records of 10 bytes make 50, the least a stored layout must hold to be read.
constexpr uint32_t kLayoutSize = kRecordSize * CDlgSpeedBar::kBars;
constexpr const char* kInitLabel = "CDlgSpeedBar::initConfig";

// kNone covers a missing function, a failed call and an unusable answer. kFirstUse is a boolean
// answer, true or false alike. kLayout means the buffer was filled, with its size still untested.
enum class Stored : uint8_t { kNone, kFirstUse, kLayout };

// Builds the value from two bytes, low byte first, so it depends neither on the machine's byte
// order nor on alignment. Bytes 0x2C 0x01 give 300. The caller must have checked the buffer's
// size.
uint16_t field(const uint8_t* record, int32_t index) {
  return static_cast<uint16_t>(record[2 * index] | (record[2 * index + 1] << 8));
}

// "SpeedbarDlg"."construe"(id): a buffer is the stored layout, a boolean
// asks for the first-use layout; anything else, a missing function or a
// failing call stores nothing.
Stored askStoredLayout(uint32_t databaseId, luaBuffer& layout) {
  const luabind::object function =
      speedBarScriptFunction({"SpeedbarDlg"}, "construe", kInitLabel, true);
  if (!function.is_valid()) return Stored::kNone;
  Stored stored = Stored::kNone;
  orvix::script::ScriptCall(kInitLabel, [&](lua_State*) {
    const luabind::object answer = luabind::call_function<luabind::object>(function, databaseId);
    LuaManager* scripts = LuaManager::getInstance();
    // Tested without logging, because a boolean is an equally valid answer. A userdata that is no
    // luaBuffer falls through to the boolean test, which does log.
    if (scripts->checkObjType(answer, LUA_TUSERDATA, false,
                              "CDlgSpeedBar::initConfig just test luaObj type,no error!")) {
      if (auto buffer = luabind::object_cast_nothrow<luaBuffer>(answer)) {
        layout = *buffer;
        stored = Stored::kLayout;
        return;
      }
    }
    if (scripts->checkObjType(answer, LUA_TBOOLEAN, true, kInitLabel)) stored = Stored::kFirstUse;
  });
  return stored;
}

}  // namespace

// Shared by all bars. While it is set, saveLayout returns at once, so a layout that is only partly
// applied cannot overwrite the stored one.
bool CDlgSpeedBar::restoringLayout_ = false;

void CDlgSpeedBar::initConfig() {
  uint32_t databaseId = 0;
  actionBarWorld().localDatabaseId(databaseId);
  luaBuffer layout;
  const Stored stored = askStoredLayout(databaseId, layout);
  if (stored == Stored::kFirstUse) {
    showDefaultLayout(true);
    return;
  }
  const uint8_t* bytes = layout.GetData();
  if (stored == Stored::kLayout && (bytes == nullptr || layout.GetSize() < kLayoutSize)) {
    orvix::kernel::LogInfo("[CDlgSpeedBar::initConfig] layout of %u bytes: none stored\n",
                           layout.GetSize());
    bytes = nullptr;
  }
  // The order matters: field reads the bytes only after the null test has passed. A page of 0 for
  // bar 1 counts as no stored layout, since pages start at 1.
  if (stored != Stored::kLayout || bytes == nullptr || field(bytes, 0) == 0) {
    showDefaultLayout(false);
    return;
  }
  orvix::engine::Manager& root = orvix::engine::DialogGuiRoot();
  restoringLayout_ = true;
  // Records lie in bar order, so bar 3 reads from byte 20. A bar that does not exist is skipped
  // and its record ignored.
  for (int32_t number = 1; number <= kBars; ++number)
    if (CDlgSpeedBar* shown = bar(number))
      shown->applyLayoutRecord(bytes + kRecordSize * static_cast<uint32_t>(number - 1),
                               root.getWidth(), root.getHeight());
  restoringLayout_ = false;
}

// The first-use layout opens bar 2 beside bar 1; without one bars 1 and
// 2 show their own pages. Bars 3 to 5 are closed in both.
void CDlgSpeedBar::showDefaultLayout(bool firstUse) {
  // On first use bar 1 is left as it is and the loop starts at bar 2.
  for (int32_t number = firstUse ? 2 : 1; number <= kBars; ++number) {
    CDlgSpeedBar* shown = bar(number);
    if (shown == nullptr) continue;
    shown->setPage(number);
    if (number == 2 && firstUse) shown->isOpen_ = true;
    if (number >= 3) shown->isOpen_ = false;
    shown->Show(number <= 2, false);
  }
}

void CDlgSpeedBar::applyLayoutRecord(const uint8_t* record, int32_t viewWidth, int32_t viewHeight) {
  // Bars 1 and 2 take only the page from their record and are shown. Place, layout index and open
  // flag are applied to bars 3 to 5 alone.
  if (barNumber_ <= 2) {
    setPage(field(record, 0));  // a page outside 1 to 5 shows page 1
    Show(true, false);
    return;
  }
  const int32_t x = field(record, 1), y = field(record, 2);
  // A place beyond the view, perhaps saved at a larger resolution, drops the whole record: layout
  // and open flag stay unchanged too. The fields are unsigned, so no test against 0 is needed.
  if (x > viewWidth || y > viewHeight) return;
  if (windowWidget_) {
    const int32_t* rect = windowWidget_->getRect();
    const int32_t moved[4] = {x, y, rect[2], rect[3]};
    windowWidget_->setRect(moved);
  }
  const int32_t current = layoutIndex_, stored = field(record, 3);
  if (current != stored) {
    // The layout index holds two choices: below 2 or not is the orientation, odd or even the
    // collapse state. Going from 0 to 3 toggles both, from 1 to 0 only the collapse. Both are
    // decided before either toggle runs.
    const bool switchOrientation = (current < 2) != (stored < 2);
    const bool switchCollapse = (current % 2) != (stored % 2);
    if (switchOrientation) toggleOrientation();
    if (switchCollapse) toggleCollapse();
  }
  isOpen_ = field(record, 4) == 1;
  Show(isOpen_, false);
  refreshAll();
}

// The counterpart of applyLayoutRecord, with the fields in the same order. Bar 1 is always written
// as open.
std::array<uint16_t, 5> CDlgSpeedBar::layoutRecord() const {
  std::array<uint16_t, 5> record{static_cast<uint16_t>(barNumber_), 0, 0,
                                 static_cast<uint16_t>(layoutIndex_),
                                 static_cast<uint16_t>(barNumber_ == 1 || isOpen_ ? 1 : 0)};
  // Bar 1 saves the number on its flex button, or its page without a button. A caption that does
  // not start with a number gives 0, which initConfig reads as no stored layout.
  if (barNumber_ == 1)
    record[0] =
        static_cast<uint16_t>(flexButton_ ? std::atoi(flexButton_->getCaption().c_str()) : page());
  if (windowWidget_) {
    const int32_t* rect = windowWidget_->getRect();
    record[1] = static_cast<uint16_t>(rect[0]);
    record[2] = static_cast<uint16_t>(rect[1]);
  }
  return record;
}

void CDlgSpeedBar::saveLayout() {
  uint32_t databaseId = 0;
  // Nothing is saved during a restore, without a main bar, or while the local player's id is
  // unknown, since the scripts are handed the layout together with that id.
  if (restoringLayout_ || existing() == nullptr || !actionBarWorld().localDatabaseId(databaseId))
    return;
  // The save function takes five buffers of 10 bytes, one per bar, whereas construe hands back a
  // single buffer. A missing bar still passes its buffer, with no fields set.
  luaBuffer records[kBars] = {luaBuffer(kRecordSize), luaBuffer(kRecordSize),
                              luaBuffer(kRecordSize), luaBuffer(kRecordSize),
                              luaBuffer(kRecordSize)};
  for (int32_t number = 1; number <= kBars; ++number) {
    const CDlgSpeedBar* shown = bar(number);
    if (shown == nullptr) continue;
    const std::array<uint16_t, 5> record = shown->layoutRecord();
    for (uint32_t index = 0; index < record.size(); ++index)
      records[number - 1].SetData(2 * index, record[index], 2);
  }
  static constexpr const char* kSaveLabel = "CDlgSpeedBar::hide";
  const luabind::object function =
      speedBarScriptFunction({"SpeedbarDlg"}, "save", kSaveLabel, true);
  if (!function.is_valid()) return;
  orvix::script::ScriptCall(kSaveLabel, [&](lua_State*) {
    luabind::call_function<void>(function, databaseId, records[0], records[1], records[2],
                                 records[3], records[4]);
  });
}

}  // namespace client::hud
