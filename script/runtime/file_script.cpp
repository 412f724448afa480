#include "script/file_script.h"

#include <luabind/luabind.hpp>

#include <cstdint>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/install_tree.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/file_system.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_buffer.h"
#include "script/lua_file.h"
#include "script/lua_util.h"
#include "script/registration_once.h"

namespace orvix::kernel {

namespace {

// Mount types whose argument names something on the disk.
bool NamesDiskPath(int type) {
  return type == VFS_TYPE_PHYSICS || type == VFS_TYPE_ZIP || type == VFS_TYPE_BXP;
}

luabind::object OpenFile(lua_State* L, const char* path, uint32_t flags) {
  q5File* file = ScriptOpenFile(path, flags);
  if (file == nullptr) return luabind::object();
  return luabind::object(L, luaFile(file));
}

void CloseFile(luaFile& file) { file.Close(); }

q5FileSystem* RootFileSystem() {
  q5KernelServer* server = q5Kernel_GetKernelServer();
  return dynamic_cast<q5FileSystem*>(server != nullptr ? server->GetFileSystem() : nullptr);
}

// Without a progress function and with user value 0.
uint32_t LoadFilePack(const char* name, bool asynchronous) {
  q5FileSystem* root = RootFileSystem();
  return root != nullptr ? root->LoadFilePack(name, nullptr, nullptr, asynchronous) : 0;
}

bool IsLoadFilePackComplete(uint32_t id) {
  q5FileSystem* root = RootFileSystem();
  return root == nullptr || root->IsLoadFilePackComplete(id);
}

bool CreateDirectory(const char* path) { return q5Kernel_CreateDirectory(path); }
bool IsDirectory(const char* path) { return q5Kernel_IsDirectory(path); }

void SetGlobalInteger(lua_State* L, const char* name, int value) {
  luabind::globals(L)[name] = value;
}

}  // namespace

bool ScriptMountFS(const char* path, int type, const char* argument) {
  if (NamesDiskPath(type) && !ConfineToKernelDir(argument, "MountFS")) return false;
  q5Kernel_CreateDirectory(path);
  return q5Kernel_MountVFS(path, type, argument);
}

q5File* ScriptOpenFile(const char* path, uint32_t flags) {
  if (!ConfineVirtualPathToKernelDir(path, "OpenFile")) return nullptr;
  return q5Kernel_OpenFile(path, flags);
}

bool ScriptDoFile(const char* path) {
  if (!ConfineVirtualPathToKernelDir(path, "DoFile")) return false;
  return LuaUtil::DoFile(path);
}

void regFileScript(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "regFileScript")) return;
  using namespace luabind;
  module(
      L)[def("IsLoadFilePackComplete", &IsLoadFilePackComplete), def("LoadFilePack", &LoadFilePack),
         def("DoFile", &ScriptDoFile), def("MountFS", &ScriptMountFS),
         def("CreateDirectory", &CreateDirectory), def("IsDirectory", &IsDirectory),
         def("OpenFile", &OpenFile), def("CloseFile", &CloseFile),
         class_<luaFile>("luaFile")
             .def("Size", &luaFile::Size)
             .def("Seek", &luaFile::Seek)
             .def("Read", &luaFile::Read)
             .def("Write", &luaFile::Write)
             .def("GetPosition", &luaFile::GetPosition)
             .def("Eof", &luaFile::Eof)];
  const struct {
    const char* name;
    int value;
  } constants[] = {{"OPENFILE_READ", 1},      {"OPENFILE_WRITE", 2}, {"OPENFILE_APPEND", 4},
                   {"OPENFILE_NODESTROY", 8}, {"OPENFILE_TEXT", 16}, {"SEEK_SET", 0},
                   {"SEEK_CUR", 1},           {"SEEK_END", 2}};
  for (const auto& constant : constants) SetGlobalInteger(L, constant.name, constant.value);
}

}  // namespace orvix::kernel
