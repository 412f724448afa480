// Byte-driven sequences of "GUIWidget" calls from Lua: each step picks a
// handle (a widget of each class, an empty handle, and the handle of a
// destroyed widget), a member, and arguments of chosen types and values.
// Nothing may crash, and a member that does not apply to its handle (an
// empty or destroyed handle, or a widget of another class) must give its
// neutral answer whatever it was given.
#include <lua.h>

#include <luabind/luabind.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_dotmap.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_script.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "support/gui_style_writer.h"
#include "support/gui_widget_members.h"

namespace {

using namespace orvix::engine;

// Widget type and handle name of every live handle.
const std::vector<std::pair<const char*, const char*>> kWidgets = {
    {"label", "fzLabel"},   {"button", "fzButton"}, {"checkbox", "fzCheck"},
    {"listbox", "fzList"},  {"edit", "fzEdit"},     {"editlog", "fzLog"},
    {"scrollbar", "fzBar"}, {"window", "fzWin"},    {"progressbar", "fzProgress"},
    {"pagebar", "fzPages"}, {"cell", "fzCell"},     {"dotmap", "fzMap"},
};

// The driver: steps of (handle byte, member byte, argument count byte,
// then per argument a kind byte and a value byte). Numbers stay finite and
// within the 64-bit integer range that the binding's conversions take.
const char* const kDriver = R"lua(
function fuzzRun(bytes, handles, classes)
  local pos, steps, faults = 1, 0, {}
  local function byte()
    local b = bytes:byte(pos) or 0
    pos = pos + 1
    return b
  end
  local numbers = {0, 1, -1, 7, 300, -300, 65535, 2147483647, -2147483648, 4294967295,
                   1e9, -1e12, 0.5, -2.25}
  local function number(v) return numbers[v % #numbers + 1] end
  local function value()
    local kind, v = byte() % 9, byte()
    if kind == 0 then return number(v)
    elseif kind == 1 then return v - 128
    elseif kind == 2 then return string.rep(string.char(65 + v % 26), v % 40)
    elseif kind == 3 then return nil
    elseif kind == 4 then return v % 2 == 1
    elseif kind == 5 then return Vector4i(v - 128, v, number(v), number(v + 3))
    elseif kind == 6 then return function() return v end
    elseif kind == 7 then return handles[v % #handles + 1]
    end
    return {v}
  end
  while pos <= #bytes and steps < 64 do
    steps = steps + 1
    local h = byte() % #handles + 1
    local m = MEMBERS[byte() % #MEMBERS + 1]
    local argc = byte() % 8
    local args = {}
    for i = 1, argc do args[i] = value() end
    local handle, class = handles[h], classes[h]
    local name, owner, use, neutral = m[1], m[2], m[3], m[5]
    local applies = class ~= 'none' and (owner == '*' or owner == class)
    local ok, answer = pcall(function()
      if use == 'prop' then
        if argc > 0 then handle[name] = args[1] end
        return handle[name]
      elseif use == 'read' then
        return handle[name]
      end
      return handle[name](handle, unpack(args, 1, argc))
    end)
    if ok and not applies and not neutralAnswer(answer, neutral) then
      faults[#faults + 1] = name .. ' on ' .. class .. ' answered ' .. tostring(answer)
    end
  end
  return table.concat(faults, '; ')
end
)lua";

void fail(const std::string& what) {
  std::fprintf(stderr, "widget handle invariant broken: %s\n", what.c_str());
  std::abort();
}

bool run(const std::string& text) { return LuaManager::getInstance()->DoString(text.c_str()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static lua_State* L = [] {
    keepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    RegisterGUIClasses();
    RegisterGUINodeClasses();
    GUIStyleMgr::instance().loadGUIStyleText(
        orvix::test::WriteGuiStyleXml(orvix::test::FirstGuiStyleFixture()));
    lua_State* state = LuaManager::getInstance()->getCurrentState();
    if (state == nullptr) fail("no script state");
    orvix::script::regMathTypes(state);
    registerGUIWidgetScripts(state);
    registerGUIDialogScripts(state);
    if (!run(orvix::test::kGuiWidgetMembers) || !run(kDriver)) fail("the driver did not load");
    // Icons 0 to 15 for "Cell_SetItem"; any other id has none.
    CDlgMgr::instance().setIconCallout([](int32_t id, int32_t rect[4]) -> std::string {
      if (id < 0 || id > 15) return "";
      rect[0] = 4 * id;
      rect[1] = 0;
      rect[2] = rect[3] = 4;
      return "fzIcon" + std::to_string(id);
    });
    return state;
  }();

  GUIManager& root = GUIManager::instance();
  const int32_t screen[4] = {0, 0, 800, 600};
  root.setRect(screen);
  std::string handles = "__fzHandles = {", classes = "__fzClasses = {";
  int32_t y = 0;
  for (const auto& [type, name] : kWidgets) {
    const int32_t rect[4] = {10, y, 120, 40};
    y += 45;
    root.createWidget(type, name, "", nullptr, rect, 3);
    handles += std::string("GetWidget('") + name + "'), ";
    // The page bar (a button) has no members of its own.
    const std::string kind = type;
    classes += "'" + (kind == "pagebar" ? std::string("other") : kind) + "', ";
  }
  // The grid starts with items and the map with a picture, a view and a
  // dot, so that the members meet real items and dots from the first step.
  const orvix::kernel::AutorefObject gridObject = q5Kernel_FindObject("fzCell");
  if (auto* grid = dynamic_cast<GUI_cell*>(gridObject.get())) {
    grid->setItemCount(8);
    SetCellItemIcon(grid, 0, 1);
    SetCellItemIcon(grid, 1, 2);
  }
  const orvix::kernel::AutorefObject mapObject = q5Kernel_FindObject("fzMap");
  if (auto* map = dynamic_cast<GUI_dotmap*>(mapObject.get())) {
    map->setMap("/gui/fzmap.dds", 0, 0, 64, 64);
    map->setCamera(32, 32, 32, 32);
    map->addDot(1, 30, 30, 4, 4, "", "");
  }
  // Destroyed widgets: a label and a grid with an item.
  const int32_t small[4] = {0, 0, 20, 20};
  root.createWidget("label", "fzDead", "", nullptr, small, 3);
  root.createWidget("cell", "fzDeadCell", "", nullptr, small, 3);
  {
    const orvix::kernel::AutorefObject deadGrid = q5Kernel_FindObject("fzDeadCell");
    if (auto* grid = dynamic_cast<GUI_cell*>(deadGrid.get())) {
      grid->setItemCount(2);
      SetCellItemIcon(grid, 0, 3);
    }
  }
  handles += "GetWidget('fzDead'), GetWidget('fzDeadCell'), GUIWidget()}";
  classes += "'none', 'none', 'none'}";
  if (!run(handles) || !run(classes)) fail("the handles were not made");
  for (const char* name : {"fzDead", "fzDeadCell"}) {
    {
      orvix::kernel::AutorefObject dead = q5Kernel_FindObject(name);
      if (auto* widget = dynamic_cast<Widget*>(dead.get())) root.destroyWidget(widget);
    }
    if (q5Kernel_FindObject(name)) fail(std::string("the destroyed ") + name + " still lives");
  }

  lua_pushlstring(L, reinterpret_cast<const char*>(data), size);
  lua_setglobal(L, "__fzBytes");
  if (!run("__fzFaults = fuzzRun(__fzBytes, __fzHandles, __fzClasses)")) fail("the driver failed");
  luabind::object faults;
  if (!LuaManager::getInstance()->getLuaObj(faults, "__fzFaults", LUA_TSTRING)) fail("no verdict");
  const std::string verdict = luabind::object_cast<std::string>(faults);
  if (!verdict.empty()) fail(verdict);

  run("__fzHandles, __fzClasses, __fzBytes, __fzFaults = nil collectgarbage('collect')");
  root.setFocus(nullptr);
  GUIManager::destroyInstance();
  return 0;
}
