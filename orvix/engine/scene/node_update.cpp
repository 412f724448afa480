// The per-frame update set, node scripts as coroutines of the main script
// state, and the dynamic colour track.
#include <lauxlib.h>
#include <lua.h>

#include <cmath>
#include <set>
#include <vector>

#include "orvix/engine/node.h"
#include "orvix/engine/prepare_load.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/weak_object_ref.h"
#include "script/lua_manager.h"
#include "script/restricted_env.h"
#include "script/script_call.h"

namespace orvix::engine {

namespace {

using orvix::kernel::WeakObjectRef;

// The class-wide lists; made on first use so that nodes built during static
// initialisation find them.
struct UpdateLists {
  // Guards pending, which queueUpdateStateChange fills. The second half of updateAll walks members
  // without this lock, and clearUpdateLists and updateSetSize use members without it too, so those
  // three belong on one thread.
  orvix::kernel::LockSpin lock;
  std::vector<WeakObjectRef> pending;
  std::set<WeakObjectRef> members;
};

UpdateLists& updateLists() {
  static UpdateLists* lists = new UpdateLists;  // outlives every node
  return *lists;
}

// lua_resume returns this code when the script yields. Every other result, a normal end or an
// error, counts as finished.
constexpr int kSuspended = LUA_YIELD;

// Node time in whole milliseconds, in 64 bits so that a long-lived node
// neither overflows nor makes the track loop many times.
int64_t nodeMilliseconds(float seconds) {
  // Widened to double first, so even the largest float stays finite after the multiplication. The
  // final cast truncates towards zero: 1.5 s gives 1500, 0.0019 s gives 1.
  const double ms = static_cast<double>(seconds) * 1000.0;
  if (!std::isfinite(ms)) return 0;
  // Just below the int64_t maximum of about 9.22e18, because casting a larger double would be
  // undefined.
  constexpr double kLimit = 9.0e18;
  return static_cast<int64_t>(std::fmax(-kLimit, std::fmin(kLimit, ms)));
}

}  // namespace

// Only records that the node should be looked at again; updateAll decides later by calling
// needsUpdate. Queuing a node twice is harmless, since inserting into or erasing from a set a
// second time changes nothing.
void Node::queueUpdateStateChange() {
  UpdateLists& lists = updateLists();
  WeakObjectRef self(orvix::kernel::AutorefObject(this));
  orvix::kernel::ScopedLock guard(lists.lock);
  lists.pending.push_back(std::move(self));
}

void Node::setUpdateEnabled(bool enabled) {
  if (enabled == updateEnabled_) return;
  updateEnabled_ = enabled;
  queueUpdateStateChange();
}

// The reasons for staying in the update set. Whoever changes one of the values read here must call
// queueUpdateStateChange afterwards, or the set keeps its old answer.
bool Node::needsUpdate() {
  if (!updateEnabled_) return false;
  return scriptPending_ || (scriptThread_ != nullptr && scriptStatus_ == kSuspended) ||
         dynaColorTrack_.keyCount() > 0;
}

// Applies queued changes under the lock, then updates the members with the lock released, because
// update itself queues changes and takes the same lock. A change queued during the walk therefore
// waits for the next call and cannot disturb the iterator.
void Node::updateAll(float dt) {
  UpdateLists& lists = updateLists();
  {
    orvix::kernel::ScopedLock guard(lists.lock);
    for (const WeakObjectRef& entry : lists.pending) {
      orvix::kernel::AutorefObject object = entry.lock();
      auto* node = dynamic_cast<Node*>(object.get());
      if (node != nullptr && node->needsUpdate())
        lists.members.insert(entry);
      else
        lists.members.erase(entry);
    }
    lists.pending.clear();
  }
  for (auto it = lists.members.begin(); it != lists.members.end();) {
    // This strong reference keeps the node alive for the whole of its update, even if a script
    // drops the last other one.
    orvix::kernel::AutorefObject object = it->lock();
    auto* node = dynamic_cast<Node*>(object.get());
    if (node == nullptr) {
      it = lists.members.erase(it);
      continue;
    }
    node->update(orvix::glrender::g_FrameTick, dt);
    ++it;
  }
}

// Queued changes are dropped without being applied. A node that still needs updates comes back
// only when something queues it again.
void Node::clearUpdateLists() {
  UpdateLists& lists = updateLists();
  {
    orvix::kernel::ScopedLock guard(lists.lock);
    lists.pending.clear();
  }
  lists.members.clear();
}

size_t Node::updateSetSize() { return updateLists().members.size(); }

void Node::update(uint32_t tick, float dt) {
  nodeTime_ += updateSpeed_ * dt;
  if (scriptPending_) {
    // Cleared before the script runs, so that a script which sets a new text on its own node
    // leaves the flag raised for the next frame.
    scriptPending_ = false;
    startScript();
    // The pending flag no longer holds the node in the set, so its place has to be judged again
    // from the script's status and the colour track.
    queueUpdateStateChange();
  } else if (scriptThread_ != nullptr && scriptStatus_ == kSuspended) {
    resumeScript();
    if (scriptStatus_ != kSuspended) queueUpdateStateChange();
  }
  if (dynaColorTrack_.keyCount() > 0) {
    // The track runs on node time, which updateSpeed_ scales: at speed 2, a dt of 0.5 moves it on
    // by 1000 ms.
    nodeColor_ = dynaColorTrack_.valueAt(nodeMilliseconds(nodeTime_));
    updateColor();
  }
  updateTime(tick, dt);
}

// The script runs on a thread of the main state whose globals are the
// restricted environment: scene files come from the patch server.
void Node::startScript() {
  orvix::script::ScriptCall("Node::updateScript", [&](lua_State* L) {
    if (scriptThread_ == nullptr) {
      scriptThread_ = lua_newthread(L);
      // luaL_ref pops the thread off the main stack and anchors it in the registry; without that
      // the garbage collector could free it between frames.
      scriptThreadRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
    } else {
      lua_resetcoroutine(L, scriptThread_);
    }
    orvix::script::UseRestrictedEnvironment(L, scriptThread_);
    luabind::object load = PrepareLoad();
    if (load.is_valid()) load["node"] = this;
    if (luaL_loadbuffer(scriptThread_, scriptText_.data(), scriptText_.size(), nullptr) != 0) {
      const char* message = lua_tostring(scriptThread_, -1);
      orvix::kernel::LogError("[Nscript::load]%s.\r\n", message ? message : "");
      lua_pop(scriptThread_, 1);
      scriptStatus_ = 0;
    } else {
      scriptStatus_ = lua_resume(scriptThread_, 0);
    }
    // The node is published only up to the script's first yield, so a script that needs it later
    // must keep it in a variable of its own.
    if (load.is_valid()) load["node"] = luabind::object();
  });
}

void Node::resumeScript() {
  orvix::script::ScriptCall("Node::updateScript, resume",
                            [&](lua_State*) { scriptStatus_ = lua_resume(scriptThread_, 0); });
}

// Dropping the registry reference leaves the coroutine to Lua's garbage collector. Without a main
// state there is no registry to release it from, and only the members are cleared.
void Node::releaseScriptThread() {
  if (scriptThread_ == nullptr) return;
  lua_State* L = LuaManager::getInstance()->getMainState();
  if (L != nullptr) luaL_unref(L, LUA_REGISTRYINDEX, scriptThreadRef_);
  scriptThread_ = nullptr;
  scriptThreadRef_ = 0;
}

// Setting the same text does not restart the script. A new text replaces a suspended script at the
// next update, which tests the pending flag before it resumes.
void Node::setScript(const std::string& text) {
  if (text == scriptText_) return;
  scriptText_ = text;
  scriptPending_ = true;
  queueUpdateStateChange();
}

void Node::setDynaNodeColor(const std::vector<orvix::kernel::AttribVec4>& colors) {
  dynaNodeColor_ = colors;
  rebuildDynaColorKeys();
}

void Node::setDynaNodeColorTime(const std::vector<float>& times) {
  dynaNodeColorTime_ = times;
  rebuildDynaColorKeys();
}

void Node::rebuildDynaColorKeys() {
  dynaColorTrack_.clear();
  // Colours and times arrive through separate setters, in either order, and are paired by index;
  // three colours with two times give two keys.
  const size_t count = std::min(dynaNodeColor_.size(), dynaNodeColorTime_.size());
  for (size_t i = 0; i < count; ++i) {
    const auto& c = dynaNodeColor_[i].v;
    const int64_t ms = nodeMilliseconds(dynaNodeColorTime_[i]);
    // Track keys are 32-bit: 3,000,000 s would be 3e9 ms and is held at 2147483647.
    const int32_t time = static_cast<int32_t>(std::clamp<int64_t>(ms, INT32_MIN, INT32_MAX));
    dynaColorTrack_.addKey(time, Color4(c[0], c[1], c[2], c[3]));
  }
  queueUpdateStateChange();
}

}  // namespace orvix::engine
