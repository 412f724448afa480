// The chat log's panes grown in steps of 40 pixels: the step count the
// screen leaves room for (from the scripts' chat log configuration), the
// growth buttons, and the handles, panes and hover region laid out again.
#include <lua.h>
#include <luabind/luabind.hpp>

#include <algorithm>

#include "client/dialogs/social/dlg_chat_log.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {

namespace {

constexpr int32_t kDefaultMaxStep = 6;
constexpr int32_t kDefaultHeightSpace = 342;

// Pushes "Global_Config.tChatLogConfig[field]" (the field's name the one
// argument), nil where a table is missing; run protected, so that a
// raising table reaches the caller as an error.
int pushConfigField(lua_State* L) {
  lua_getfield(L, LUA_GLOBALSINDEX, "Global_Config");
  if (!lua_istable(L, -1)) return 0;
  lua_getfield(L, -1, "tChatLogConfig");
  if (!lua_istable(L, -1)) return 0;
  lua_pushvalue(L, 1);
  lua_gettable(L, -2);
  return 1;
}

// "Global_Config.tChatLogConfig.<field>" as an integer: the fallback when
// a table or the field is missing, and (with an Error line) when the field
// is no number or the lookup raises.
int32_t chatLogConfig(const char* field, int32_t fallback) {
  if (LuaManager::getInstance()->getCurrentState() == nullptr) return fallback;
  return orvix::script::ScriptCallResult("CDlgChatLog::getMaxStep", fallback, [&](lua_State* L) {
    lua_pushcfunction(L, pushConfigField);
    lua_pushstring(L, field);
    if (lua_pcall(L, 1, 1, 0) != 0) throw luabind::error(L);
    if (lua_isnil(L, -1)) return fallback;
    if (!LuaManager::checkStackType(L, -1, LUA_TNUMBER, true, field)) return fallback;
    return static_cast<int32_t>(lua_tointeger(L, -1));
  });
}

}  // namespace

int32_t CDlgChatLog::getMaxStep() const {
  const int32_t most = chatLogConfig("_nMaxStep", kDefaultMaxStep);
  const int32_t space = chatLogConfig("_nHeightSpace", kDefaultHeightSpace);
  const int32_t steps = (orvix::engine::DialogGuiRoot().getHeight() - space) / kStepPixels;
  return std::clamp(steps, 0, std::max(most, 0));
}

void CDlgChatLog::recordLayout() {
  auto record = [this](const ControlRef& control, Rect& rect) {
    const orvix::engine::DlgCtrlDetail* detail =
        control ? GetDlgCtrlDetail(control.get()) : nullptr;
    if (detail != nullptr) std::copy(detail->rect, detail->rect + 4, rect.begin());
  };
  record(m_pMove2, m_move2Rect);
  record(m_pMove1, m_move1Rect);
  record(m_pPublicPane, m_publicRect);
  record(m_pMainPane, m_mainRect);
  record(m_pMouseOn, m_hoverRect);
}

void CDlgChatLog::grow(int32_t& steps) {
  ++steps;
  if (m_nPublicSteps + m_nMainSteps > m_nMaxStep) steps = 0;
  OnResize(true);
}

void CDlgChatLog::OnResize(bool applyPosition) {
  m_nMaxStep = getMaxStep();
  if (m_nPublicSteps + m_nMainSteps > m_nMaxStep) {
    m_nPublicSteps = 0;
    m_nMainSteps = 0;
  }
  const int32_t both = kStepPixels * (m_nPublicSteps + m_nMainSteps);
  const int32_t main = kStepPixels * m_nMainSteps;
  auto place = [this](const ControlRef& control, const Rect& layout, int32_t up, int32_t taller) {
    orvix::engine::DlgCtrlDetail* detail = control ? GetDlgCtrlDetail(control.get()) : nullptr;
    if (detail == nullptr) return;
    std::copy(layout.begin(), layout.end(), detail->rect);
    detail->rect[1] = layout[1] - up;
    detail->rect[3] = layout[3] + taller;
  };
  place(m_pMove2, m_move2Rect, both, 0);
  place(m_pMove1, m_move1Rect, main, 0);
  place(m_pMouseOn, m_hoverRect, both, both);
  place(m_pPublicPane, m_publicRect, 0, kStepPixels * m_nPublicSteps);
  place(m_pMainPane, m_mainRect, 0, main);
  SingleDialog<CDlgChatLog>::OnResize(applyPosition);
}

}  // namespace client::dialogs
