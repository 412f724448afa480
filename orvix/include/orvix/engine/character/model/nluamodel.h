#pragma once
// The script-driven model node: a group whose behaviour is written in a
// script file. Once the file has loaded the node runs it, takes the script
// functions the file put into the node's model table and then calls them
// every frame ("update") and whenever the action interface carries out a
// request on the node ("doCycle", "doAction", the clearing and removing
// operations). Action ids are looked up in the first child that has the
// action interface. The node draws nothing of its own.
//
// A model script finds the node's table under "model" in the script table
// "orvix_load" while it runs, and stores its functions there:
//   local m = orvix_load.model
//   function m.update(self, seconds) ... end
// The table holds "_model", the node itself; fields of other names keep the
// script's own state across runs. Model scripts come with data: they run in
// the restricted environment (script/restricted_env.h), without os.execute
// and the like and without "debug".
//
// Main thread only, as the action interface and the script states.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <luabind/object_fwd.hpp>

#include "orvix/engine/character/icharacter.h"
#include "orvix/engine/group.h"
#include "orvix/kernel/script_interface.h"

struct lua_State;

namespace orvix::kernel {
class FileStream;
}

namespace orvix::engine {

class Nluamodel : public Group, public ICharacter {
 public:
  class Nluamodel_ScriptInterface;

  // The script functions, in the order the node keeps them.
  enum Function : int {
    kCreate,
    kDestroy,
    kUpdate,
    kDoCycle,
    kClearCycle,
    kClearAllCycle,
    kDoAction,
    kRemoveAction,
    kRemoveAllAction,
    kFunctionCount
  };
  static const char* const kFunctionNames[kFunctionCount];

  Nluamodel();
  // Calls "destroy" with the model table, then releases the references.
  ~Nluamodel() override;

  // Node.
  void updateTime(uint32_t frame, float seconds) override;
  void collectRenderDatas(glrender::IRenderDevice* device, RenderCollector* collector) override;
  // The script loading step; true in every case.
  bool load(glrender::IRenderDevice* device, const char* file) override;
  bool needsUpdate() override { return isUpdateEnabledFlag(); }

  // ICharacter: ids are looked up in the first animated child; every
  // request goes to the script and answers true.
  Action* findAction(int32_t id, ActionTable* table) override;
  bool imDoCycle(Action* action, float weight, float delay) override;
  bool imClearCycle(Action* action, float delay) override;
  bool imClearAllCycle(float delay) override;
  bool imDoAction(Action* action, float delayIn, float delayOut, bool autoLock) override;
  bool imRemoveAction(Action* action) override;
  bool imRemoveAllAction() override;

  std::string attribFile() const { return file_; }
  void setAttribFile(const std::string& file);

  bool hasFunction(Function function) const;
  bool hasModelTable() const;
  // The model table, or nil of the current state when there is none.
  luabind::object modelTable() const;
  bool fileChangePending() const { return fileChanged_; }
  bool scriptStreamOpen() const { return stream_ != nullptr; }

 private:
  template <class... Args>
  void callScript(Function function, const char* label, const Args&... args);
  void takeFunctions(lua_State* L);
  void closeStream();

  std::unique_ptr<luabind::object> model_;
  std::array<std::unique_ptr<luabind::object>, kFunctionCount> functions_;
  std::string file_;
  bool fileChanged_ = false;
  kernel::FileStream* stream_ = nullptr;
};

class Nluamodel::Nluamodel_ScriptInterface : public kernel::ScriptInterfaceTable {
 public:
  static Nluamodel_ScriptInterface& instance();

 private:
  Nluamodel_ScriptInterface();
};

// "Nluamodel" (bases "OVNode" and "OVGroup") and "AutorefObject2Nluamodel".
void RegisterScriptModelNodeScripts(lua_State* L);

}  // namespace orvix::engine
