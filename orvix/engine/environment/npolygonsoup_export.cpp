// The polygon soup's export of its model in the optimised form, its script
// class and the class-table entries of the soup and grass classes.
#include <luabind/luabind.hpp>

#include <algorithm>
#include <string>

#include "orvix/engine/character/model/export_target.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/grass.h"
#include "orvix/engine/environment/npolygonsoup.h"
#include "orvix/engine/node_script.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"
#include "script/registration_once.h"

namespace orvix::engine {

namespace {

// The longest name the export would write as a short string: the material
// names and skin file names of the sub-meshes it stores.
size_t longestExportedName(CoreDrawableModel& model) {
  size_t longest = 0;
  const std::vector<MeshSkinRef>& refs = model.skinRefs();
  // Stops at the shorter of the two lists, since each sub-mesh is paired with the skin reference
  // of the same index.
  for (size_t i = 0; i < model.renderDataCount() && i < refs.size(); ++i) {
    const RenderDatas* data = model.renderData(i);
    if (data == nullptr || data->_primitiveCount == 0 || data->_positions.empty()) continue;
    longest = std::max(longest, refs[i].groupName.size());
    for (const std::string& name : refs[i].skinNames) longest = std::max(longest, name.size());
  }
  return longest;
}

}  // namespace

// Every refusal comes before the file is opened, so a refused export leaves the target untouched.
// The caller gets no result: apart from a missing model and one already in the optimised form,
// which return silently, the reason is only in the log.
void Npolygonsoup::writeToPGSFile() {
  if (!model_) return;
  if (file_.empty()) {
    orvix::kernel::LogInfo("[Npolygonsoup::writeToPGSFile] Npolygonsoup输出出错，文件名为空 \n");
    return;
  }
  if (model_->isOptimisedForm()) return;
  if (LeavesWritableArea(file_)) {
    orvix::kernel::LogInfo("[Npolygonsoup::writeToPGSFile] refused file name <%s>\n",
                           file_.c_str());
    return;
  }
  // Testing the longest name is enough, because the others fit if it does. One name that is too
  // long refuses the whole file.
  if (const size_t longest = longestExportedName(*model_); longest > kMaxShortString) {
    orvix::kernel::LogInfo(
        "[Npolygonsoup::writeToPGSFile] a name of %zu bytes does not fit the file: %s not "
        "written\n",
        longest, file_.c_str());
    return;
  }
  const std::string target = OptimisedExportTarget(file_);
  orvix::kernel::q5File* file = q5Kernel_OpenFile(target.c_str(), 2);
  if (file == nullptr) {
    orvix::kernel::LogInfo("[Npolygonsoup::writeToPGSFile] Write %s 出错 \n", target.c_str());
    return;
  }
  model_->writeOptimised(file);
  q5Kernel_CloseFile(file);
}

void RegisterPolygonSoupScripts(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "RegisterPolygonSoupScripts")) return;
  // Adds no members of its own; scripts reach the soup through what Node's class offers, so Node
  // has to be registered in the same state.
  luabind::module(L)[luabind::class_<Npolygonsoup, Node>("OVNpolygonsoup")];
}

void registerSoupClasses() {
  // The static's initialiser runs once, so repeated calls are harmless.
  static const bool registered = [] {
    setEngineClass<Npolygonsoup>("Npolygonsoup",
                                 &Npolygonsoup::Npolygonsoup_ScriptInterface::instance());
    setEngineClass<Nwindgrass>("Nwindgrass", &Nwindgrass::Nwindgrass_ScriptInterface::instance());
    // The same class and attribute table as the entry before, under a second name: a change to
    // Nwindgrass affects both.
    setEngineClass<Nbbgrass>("Nbbgrass", &Nwindgrass::Nwindgrass_ScriptInterface::instance());
    // Hands over the function instead of calling it, as there is no Lua state here.
    addNodeScriptRegistration(&RegisterPolygonSoupScripts);
    return true;
  }();
  (void)registered;
}

}  // namespace orvix::engine
