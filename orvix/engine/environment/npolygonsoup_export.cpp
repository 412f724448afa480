// The polygon soup's export of its model in the optimised form, its script
// class and the class-table entries of the soup and grass classes.
#include <luabind/luabind.hpp>

#include <algorithm>
#include <string>

#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/grass.h"
#include "orvix/engine/environment/npolygonsoup.h"
#include "orvix/engine/node_script.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"

namespace orvix::engine {

namespace {

// A target built from scene data may not climb out of its folder ("..") or
// name a drive or protocol (":").
bool climbsOrNamesDrive(const std::string& path) {
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == ".." || part.find(':') != std::string::npos) return true;
    start = end + 1;
  }
  return false;
}

// The longest name the export would write as a short string: the material
// names and skin file names of the sub-meshes it stores.
size_t longestExportedName(CoreDrawableModel& model) {
  size_t longest = 0;
  const std::vector<MeshSkinRef>& refs = model.skinRefs();
  for (size_t i = 0; i < model.renderDataCount() && i < refs.size(); ++i) {
    const RenderDatas* data = model.renderData(i);
    if (data == nullptr || data->_primitiveCount == 0 || data->_positions.empty()) continue;
    longest = std::max(longest, refs[i].groupName.size());
    for (const std::string& name : refs[i].skinNames) longest = std::max(longest, name.size());
  }
  return longest;
}

}  // namespace

void Npolygonsoup::writeToPGSFile() {
  if (!model_) return;
  if (file_.empty()) {
    orvix::kernel::LogInfo("[Npolygonsoup::writeToPGSFile] Npolygonsoup输出出错，文件名为空 \n");
    return;
  }
  if (model_->isOptimisedForm()) return;
  if (climbsOrNamesDrive(file_)) {
    orvix::kernel::LogInfo("[Npolygonsoup::writeToPGSFile] refused file name <%s>\n",
                           file_.c_str());
    return;
  }
  if (const size_t longest = longestExportedName(*model_); longest > kMaxShortString) {
    orvix::kernel::LogInfo(
        "[Npolygonsoup::writeToPGSFile] a name of %zu bytes does not fit the file: %s not "
        "written\n",
        longest, file_.c_str());
    return;
  }
  char folder[260] = {0};
  char name[260] = {0};
  q5Kernel_GetFileDir(file_.c_str(), folder, sizeof folder);
  q5Kernel_GetFileName(file_.c_str(), name, sizeof name);
  const std::string directory = std::string(folder) + "newfile/";
  q5Kernel_CreateDirectory(directory.c_str());
  const std::string target = directory + name;
  orvix::kernel::q5File* file = q5Kernel_OpenFile(target.c_str(), 2);
  if (file == nullptr) {
    orvix::kernel::LogInfo("[Npolygonsoup::writeToPGSFile] Write %s 出错 \n", target.c_str());
    return;
  }
  model_->writeOptimised(file);
  q5Kernel_CloseFile(file);
}

void RegisterPolygonSoupScripts(lua_State* L) {
  luabind::module(L)[luabind::class_<Npolygonsoup, Node>("OVNpolygonsoup")];
}

void registerSoupClasses() {
  static const bool registered = [] {
    setEngineClass<Npolygonsoup>("Npolygonsoup",
                                 &Npolygonsoup::Npolygonsoup_ScriptInterface::instance());
    setEngineClass<Nwindgrass>("Nwindgrass", &Nwindgrass::Nwindgrass_ScriptInterface::instance());
    setEngineClass<Nbbgrass>("Nbbgrass", &Nwindgrass::Nwindgrass_ScriptInterface::instance());
    addNodeScriptRegistration(&RegisterPolygonSoupScripts);
    return true;
  }();
  (void)registered;
}

}  // namespace orvix::engine
