// The script-driven model node: the script loading step, the nine script
// functions and their call labels, forwarding of action lookups to the first
// animated child, and the class and script registrations.
#include "orvix/engine/character/model/nluamodel.h"

#include <lauxlib.h>
#include <lua.h>
#include <luabind/luabind.hpp>

#include "orvix/engine/character/action_attributes.h"
#include "orvix/engine/prepare_load.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"
#include "script/restricted_env.h"
#include "script/script_call.h"

namespace orvix::engine {

// Hands a node's behaviour to a Lua script that fills in a model table. Setting the file marks it
// as changed; load, called on every draw, opens the stream, polls it, runs the chunk in a
// restricted environment and keeps the functions it finds. From then on updates and action
// requests go through callScript to those functions, with the model table as first argument.
// Action records come from a child node instead. The names below are indexed by the Function
// values, so both must keep the same order.
const char* const Nluamodel::kFunctionNames[kFunctionCount] = {
    "create",        "destroy",  "update",       "doCycle",        "clearCycle",
    "clearAllCycle", "doAction", "removeAction", "removeAllAction"};

Nluamodel::Nluamodel() = default;

Nluamodel::~Nluamodel() {
  // The script's destroy has to run while the table and the functions are still held; they are
  // released right after.
  if (hasFunction(kDestroy) && hasModelTable()) callScript(kDestroy, "Nluamodel::initialize");
  model_.reset();
  for (auto& function : functions_) function.reset();
  closeStream();
}

// A slot can be empty, or hold an object that no longer refers to a Lua value; both count as
// missing.
bool Nluamodel::hasFunction(Function function) const {
  return functions_[function] != nullptr && functions_[function]->is_valid();
}

bool Nluamodel::hasModelTable() const { return model_ != nullptr && model_->is_valid(); }

luabind::object Nluamodel::modelTable() const {
  if (hasModelTable()) return *model_;
  return luabind::object();
}

// The same name again does not reload the script. A new one is just noted here, and load acts on
// it at the next draw.
void Nluamodel::setAttribFile(const std::string& file) {
  if (file == file_) return;
  file_ = file;
  fileChanged_ = true;
}

// Can be called again without harm to the state: the null pointer marks the stream as closed, and
// is also what makes load return early once a script has been handled.
void Nluamodel::closeStream() {
  if (stream_ == nullptr) return;
  q5Kernel_CloseStream(stream_);
  stream_ = nullptr;
}

template <class... Args>
void Nluamodel::callScript(Function function, const char* label, const Args&... args) {
  // A script need not define every function: a call to a missing one does nothing and logs nothing
  // here.
  if (!hasFunction(function) || !hasModelTable()) return;
  script::ScriptCall(label, [&](lua_State*) {
    luabind::call_function<void>(*functions_[function], *model_, args...);
  });
}

// Each slot is emptied first, so a function that is gone after a reload is not called any more. A
// field of another type counts as missing and gets a log line.
void Nluamodel::takeFunctions(lua_State* L) {
  for (int i = 0; i < kFunctionCount; ++i) {
    functions_[i].reset();
    luabind::object field = (*model_)[kFunctionNames[i]];
    if (luabind::type(field) == LUA_TFUNCTION) {
      functions_[i] = std::make_unique<luabind::object>(field);
    } else {
      kernel::LogInfo("[Nluamodel::load(%s)]luamodel.%s function not inited.\r\n", file_.c_str(),
                      kFunctionNames[i]);
    }
  }
  (void)L;
}

// Works in steps over several draws and returns true in every case; failures show up in the log
// alone.
bool Nluamodel::load(glrender::IRenderDevice*, const char*) {
  if (fileChanged_) {
    fileChanged_ = false;
    closeStream();
    stream_ = q5Kernel_OpenStream(file_.c_str(), 1, true, 0);
    queueUpdateStateChange();
  }
  if (stream_ == nullptr) return true;
  const uint32_t state = stream_->getState();
  // Not read yet: the stream stays open and the next draw asks again.
  if (state == kernel::STREAM_PENDING || state == kernel::STREAM_CREATED) return true;
  if (state == kernel::STREAM_LOADED) {
    script::ScriptCall("Nluamodel::load", [&](lua_State* L) {
      luabind::object load = PrepareLoad();
      // A reload keeps the existing table, so values stored in it, and functions the new script
      // does not replace, are still there.
      if (!hasModelTable()) {
        model_ = std::make_unique<luabind::object>(luabind::newtable(L));
        (*model_)["_model"] = this;
      }
      // Must happen before the chunk runs, since this is how the chunk gets at the table it fills.
      if (luabind::type(load) == LUA_TTABLE) load["model"] = *model_;
      const char* text = reinterpret_cast<const char*>(stream_->getBuffer());
      // A missing buffer is run as an empty chunk of size 0.
      const size_t size = text != nullptr ? stream_->size() : 0;
      // The chunk and the functions it makes see the restricted
      // environment: the file comes with data.
      if (luaL_loadbuffer(L, text != nullptr ? text : "", size, file_.c_str()) != 0) {
        const char* message = lua_tostring(L, -1);
        kernel::LogError("[Nluamodel::load(%s)]%s\r\n", file_.c_str(), message ? message : "");
        lua_pop(L, 1);
      } else {
        // The environment goes on top of the compiled chunk; lua_setfenv takes it off and attaches
        // it to the chunk at -2, and lua_pcall then takes the chunk. When what was pushed is not a
        // table, both values are popped, so each branch leaves the stack as it found it.
        script::PushRestrictedEnvironment(L);
        if (!lua_istable(L, -1)) {
          kernel::LogError("[Nluamodel::load(%s)]no script environment\r\n", file_.c_str());
          lua_pop(L, 2);
        } else if (lua_setfenv(L, -2), lua_pcall(L, 0, 0, 0) != 0) {
          const char* message = lua_tostring(L, -1);
          kernel::LogError("[Nluamodel::load(%s)]%s\r\n", file_.c_str(), message ? message : "");
          lua_pop(L, 1);
        }
      }
      // Also reached after a failed chunk, so functions already in the table remain in use.
      takeFunctions(L);
      // create comes after takeFunctions, which fills its slot.
      if (hasFunction(kCreate)) luabind::call_function<void>(*functions_[kCreate], *model_);
    });
  } else {
    kernel::LogError("[Nluamodel::load]can't read %s\r\n", file_.c_str());
  }
  // The chunk is compiled from the stream's buffer, so the stream is closed after that and not
  // before. A failed file is closed too and is not tried again until the name changes.
  closeStream();
  return true;
}

void Nluamodel::updateTime(uint32_t frame, float seconds) {
  updateActions(seconds);
  callScript(kUpdate, "Nluamodel::update", seconds);
  Node::updateTime(frame, seconds);
}

void Nluamodel::collectRenderDatas(glrender::IRenderDevice* device, RenderCollector* collector) {
  // Loading before the children are collected lets those that the script adds in create be drawn
  // in the same call.
  load(device, nullptr);
  Group::collectRenderDatas(device, collector);
}

// The first direct child that is an ICharacter decides; if it does not know the id the result is
// null and no other child is asked.
Action* Nluamodel::findAction(int32_t id, ActionTable* table) {
  for (const NodeRef& child : children()) {
    if (auto* animated = dynamic_cast<ICharacter*>(child.get()))
      return animated->findAction(id, table);
  }
  return nullptr;
}

// The script gets the action's id, not the record, as in doCycle(model, id, weight, delay). True
// is returned even without an action or a script function, so it does not tell whether anything
// was started.
bool Nluamodel::imDoCycle(Action* action, float weight, float delay) {
  if (action != nullptr) callScript(kDoCycle, "Nluamodel::doCycle", action->id, weight, delay);
  return true;
}

bool Nluamodel::imClearCycle(Action* action, float delay) {
  if (action != nullptr) callScript(kClearCycle, "Nluamodel::imClearCycle", action->id, delay);
  return true;
}

bool Nluamodel::imClearAllCycle(float delay) {
  callScript(kClearAllCycle, "Nluamodel::imClearAllCycle", delay);
  return true;
}

// The script receives both delays and the lock flag unchanged; what they do is up to it.
bool Nluamodel::imDoAction(Action* action, float delayIn, float delayOut, bool autoLock) {
  if (action != nullptr)
    callScript(kDoAction, "Nluamodel::imDoAction", action->id, delayIn, delayOut, autoLock);
  return true;
}

bool Nluamodel::imRemoveAction(Action* action) {
  if (action != nullptr) callScript(kRemoveAction, "Nluamodel::imRemoveAction", action->id);
  return true;
}

bool Nluamodel::imRemoveAllAction() {
  callScript(kRemoveAllAction, "Nluamodel::imRemoveAllAction");
  return true;
}

Nluamodel::Nluamodel_ScriptInterface& Nluamodel::Nluamodel_ScriptInterface::instance() {
  static Nluamodel_ScriptInterface table;
  return table;
}

// Takes the Node table as parent and adds the file row and the action rows, the latter from the
// same templates as the keyframe node.
Nluamodel::Nluamodel_ScriptInterface::Nluamodel_ScriptInterface()
    : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
  add(std::make_unique<kernel::PersistentAttribAccessor<Nluamodel, std::string>>(
      "file", nullptr, &Nluamodel::setAttribFile, &Nluamodel::attribFile, std::string()));
  for (ActionAttribute& row : ActionListAttributes<Nluamodel>()) add(std::move(row));
  for (ActionAttribute& row : ActionRandomTimeAttributes<Nluamodel>()) add(std::move(row));
}

namespace {

// Null when the object is not a script-driven node, so scripts can test the result.
Nluamodel* autorefToNluamodel(const kernel::AutorefObject& object) {
  return dynamic_cast<Nluamodel*>(object.get());
}

}  // namespace

void RegisterScriptModelNodeScripts(lua_State* L) {
  // As with the keyframe node, a false result skips the registration.
  if (!orvix::script::beginScriptRegistration(L, "RegisterScriptModelNodeScripts")) return;
  luabind::module(L)[luabind::class_<Nluamodel, luabind::bases<Node, Group>>("Nluamodel"),
                     luabind::def("AutorefObject2Nluamodel", &autorefToNluamodel)];
}

}  // namespace orvix::engine
