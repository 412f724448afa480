// Drops onto headless action bars with layouts: the table filled from the
// input, a source dialog with cells of its own, then events 6 and 12 with
// any data2 word on any bar from its own grid, another bar's grid, a
// source dialog's grid or no widget. After each event every request is
// 241 of 12 bytes or 242 of 3 bytes naming a position below 40, and no
// entry names a position of 40 or more that did not before. Then the
// layout restore over a buffer of 0 to 64 bytes from the input: nothing
// is read past it (the sanitizer), and bars 3 to 5 stand inside the
// window or where they stood.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "client/hud/actionbar/action_bar_script.h"
#include "client/hud/actionbar/speed_bar.h"
#include "client/hud/recording_action_bar_world.h"
#include "client/hud/speed_bar_layouts.h"
#include "headless_gui.h"
#include "orvix/engine/config.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_buffer.h"
#include "script/lua_buffer_script.h"
#include "script/lua_manager.h"
#include "support/cell_style_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace client::hud;
using client::hud::test::RecordingActionBarWorld;
using DragSource = ActionBarWorld::DragSource;

// Aborts, so the fuzzer keeps the input as a crash; callers rely on it not returning.
void fail(const char* what) {
  std::fprintf(stderr, "action-bar drop invariant broken: %s\n", what);
  std::abort();
}

// A cursor over the input that never fails: past the end each draw gives 0, so a short input still
// yields complete entries and words. Only left() tells the end, and the event loop stops on it.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool left() const { return at_ < size_; }
  uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  // Low byte first: the bytes 01 02 00 00 give 0x0201, which is 513.
  uint32_t word() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(next()) << (8 * i);
    return value;
  }
  // Takes ten draws whatever they hold, so _cPos and the other fields can have values no real list
  // would carry.
  ActionBarInfo entry() {
    uint8_t record[10];
    for (uint8_t& byte : record) byte = next();
    ActionBarInfo read;
    read.read(record, sizeof record);
    return read;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The bars' layouts in a private folder mounted as the interface's folder.
void start() {
  // Static, because the mount made below refers to this folder for as long as the process runs.
  static const orvix::test::TempDir folder;
  startHeadlessGui();
  std::string gui = orvix::engine::Config::instance().getGuiPath();
  if (gui.empty() || gui.back() != '/') fail("the interface's folder");
  gui.pop_back();
  // Each folder of the path, then the layouts' folder mounted on it.
  for (size_t at = gui.find('/', 1); at != std::string::npos; at = gui.find('/', at + 1))
    q5Kernel_CreateDirectory(gui.substr(0, at).c_str());
  // The loop stops at each slash after the first character, so it makes only the parents: for
  // "/a/b/c" it makes "/a" and "/a/b", and the last folder is made here.
  q5Kernel_CreateDirectory(gui.c_str());
  if (!q5Kernel_MountVFS(gui.c_str(), orvix::kernel::VFS_TYPE_PHYSICS, folder.root().c_str()))
    fail("mounting the layouts");
  const auto write = [&](const char* name, const std::string& text) {
    FILE* file = std::fopen((folder.root() + "/" + name).c_str(), "wb");
    if (file == nullptr) fail("layout folder");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  };
  write("speedbarh.xml", test::SpeedBarLayout(40, 200, 200, 24, "", ""));
  write("speedbarh0.xml", test::SpeedBarLayout(0, 0, 120, 24, "", ""));
  write("speedbarv.xml", test::SpeedBarLayout(280, 40, 24, 200, "", ""));
  write("speedbarv0.xml", test::SpeedBarLayout(0, 0, 24, 100, "", ""));
  write("speedbarh_mirror.xml", test::SpeedBarLayout(40, 170, 200, 24, "", ""));
  orvix::engine::GUIStyleMgr::instance().loadGUIStyleText(orvix::test::CellStyleXml());
  regActionBarLua();
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  orvix::kernel::regLuaBuffer(L);
  LuaManager::getInstance()->DoString(
      "SpeedbarDlg = {construe = function(id) return __fuzzLayout end,"
      " save = function() end}");
}

// The id is the first two bytes, low byte first, so 241 is F1 00, and the third byte is the
// position. A request shorter than two bytes gets id -1 and fails like any unknown one.
void checkRequests(const RecordingActionBarWorld& world) {
  for (const std::vector<uint8_t>& bytes : world.sent) {
    const int id = bytes.size() >= 2 ? bytes[0] | (bytes[1] << 8) : -1;
    if (id == 241 && bytes.size() == 12) {
      if (bytes[2] >= ActionBarTable::kEntries) fail("241 outside the table");
    } else if (id == 242 && bytes.size() == 3) {
      if (bytes[2] >= ActionBarTable::kEntries) fail("242 outside the table");
    } else {
      fail("a request other than 241 or 242");
    }
  }
}

// Remainders 2 and 3 both pick a bar, from the rest of the byte: with five bars, 14 leaves
// remainder 2, 14 / 4 is 3, and the source is bar 4. That can be the very bar that receives the
// event.
orvix::engine::Widget* sourceOf(uint8_t choice, orvix::engine::Widget* dialogGrid) {
  switch (choice % 4) {
    case 0: return nullptr;
    case 1: return dialogGrid;
    default: {
      CDlgSpeedBar* bar = CDlgSpeedBar::bar(1 + choice / 4 % CDlgSpeedBar::kBars);
      return bar != nullptr ? bar->cellGrid() : nullptr;
    }
  }
}

void restoreLayout(Bytes& in) {
  const uint32_t size = in.next() % 65;
  orvix::kernel::luaBuffer layout(size);
  uint8_t* bytes = layout.GetWritableData();
  for (uint32_t i = 0; i < size; ++i) bytes[i] = in.next();
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  luabind::globals(L)["__fuzzLayout"] = layout;
  // Indexed by bar number less one; the first two rows stay unused, since only bars 3 and up are
  // compared.
  int32_t before[5][2] = {};
  for (int32_t number = 3; number <= CDlgSpeedBar::kBars; ++number) {
    if (CDlgSpeedBar::bar(number)->frame() == nullptr) fail("a bar without its frame");
    const int32_t* rect = CDlgSpeedBar::bar(number)->frame()->getRect();
    // The values are copied because getRect gives a pointer, which need not still show the old
    // place after initConfig.
    before[number - 1][0] = rect[0], before[number - 1][1] = rect[1];
  }
  CDlgSpeedBar::initConfig();
  orvix::engine::Manager& root = orvix::engine::DialogGuiRoot();
  for (int32_t number = 3; number <= CDlgSpeedBar::kBars; ++number) {
    const int32_t* rect = CDlgSpeedBar::bar(number)->frame()->getRect();
    // A bar that did not move passes wherever it stands, so only a place the restore itself chose
    // can fail.
    const bool unmoved = rect[0] == before[number - 1][0] && rect[1] == before[number - 1][1];
    const bool inside = rect[0] <= root.getWidth() && rect[1] <= root.getHeight();
    if (!unmoved && !inside) fail("a bar restored outside the window");
  }
  luabind::globals(L)["__fuzzLayout"] = luabind::nil;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs start() once per process; later inputs reuse the GUI, the mount and the Lua state.
  static const bool started = (start(), true);
  (void)started;
  Bytes in(data, size);
  RecordingActionBarWorld world;
  SetActionBarWorld(&world);
  ActionBarTable& table = ActionBarTable::instance();
  // The table is a singleton, so entries of an earlier input would otherwise show through.
  table.clear();
  CDlgSpeedBar* main = CDlgSpeedBar::Instance();
  orvix::engine::Widget* dialogGrid = main->findCtrl("speedbar.button.up");
  // The source dialogs: each kind's cells on one widget that is no bar's.
  const uint8_t kinds = in.next();
  // Bit k of the byte turns on kind k: 0x05 fills kinds 0 and 2. All the kinds share one grid, so
  // a drop from it can match several of them.
  for (int kind = 0; kind < 8; ++kind) {
    if (((kinds >> kind) & 1) == 0) continue;
    auto& source = world.dragSources[static_cast<DragSource>(kind)];
    source.grid = dialogGrid;
    source.cells[in.next() % 32] = in.entry();
  }
  for (int count = in.next() % 16; count > 0; --count) {
    const ActionBarInfo entry = in.entry();
    // The slot is wrapped but the entry keeps its raw _cPos: position 45 lands in slot 5 still
    // saying 45. Such entries are why the positions outside the table are noted before each event.
    table.at(entry._cPos % ActionBarTable::kEntries) = entry;
  }
  // The cap of 24 bounds the time one input can take.
  for (int events = 0; events < 24 && in.left(); ++events) {
    const uint8_t choice = in.next();
    if (choice == 0xFF) {
      restoreLayout(in);
      continue;
    }
    // One byte picks both bar and event: 0x83 is 131, which with five bars gives bar 2, and its
    // top bit makes the event kEventDragNowhere.
    CDlgSpeedBar* bar = CDlgSpeedBar::bar(1 + choice % CDlgSpeedBar::kBars);
    if (bar == nullptr || bar->cellGrid() == nullptr) fail("a bar without its grid");
    std::vector<uint8_t> outside;
    for (int32_t p = 0; p < ActionBarTable::kEntries; ++p)
      outside.push_back(table.at(p)._cPos >= ActionBarTable::kEntries);
    orvix::engine::GUIEvent event;
    event.type =
        (choice & 0x80) != 0 ? orvix::engine::kEventDragNowhere : orvix::engine::kEventDrop;
    event.widget = bar->cellGrid();
    event.data1Widget = sourceOf(in.next(), dialogGrid);
    event.data2 = in.word();
    // Cleared so that checkRequests judges this event's requests alone.
    world.sent.clear();
    bar->ProcessMsg(&event);
    checkRequests(world);
    for (int32_t p = 0; p < ActionBarTable::kEntries; ++p)
      if (table.at(p)._cPos >= ActionBarTable::kEntries && outside[static_cast<size_t>(p)] == 0)
        fail("an entry given a position outside the table");
  }
  // Runs for every input, even one with no bytes left, where the buffer has size 0.
  restoreLayout(in);
  orvix::engine::CDlgMgr::instance().destroyAll();
  // The world is a local of this call, so its pointer must be withdrawn before returning; the
  // dialogs are destroyed first, while it is still set.
  SetActionBarWorld(nullptr);
  table.clear();
  return 0;
}
