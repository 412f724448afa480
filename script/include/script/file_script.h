#pragma once
// The script functions of files and file systems: "IsLoadFilePackComplete",
// "LoadFilePack" (the root file system's file packs), "DoFile", "MountFS", "CreateDirectory",
// "IsDirectory", "OpenFile" (a luaFile or nil) and "CloseFile"; the class
// "luaFile" ("Size", "Seek", "Read", "Write", "GetPosition", "Eof"); and the
// constants OPENFILE_READ 1, OPENFILE_WRITE 2, OPENFILE_APPEND 4,
// OPENFILE_NODESTROY 8, OPENFILE_TEXT 16, SEEK_SET 0, SEEK_CUR 1, SEEK_END 2.
// Scripts can come from the patch server: disk folders and files that they
// mount or open must lie inside the installation's tree (install_tree.h).
#include <cstdint>

struct lua_State;

namespace orvix::kernel {

class q5File;

// Registers the functions, the class and the constants into the state's
// globals (luabind must be open in the state).
void regFileScript(lua_State* L);

// "MountFS": creates the virtual directory, then mounts (types 1 to 6). Disk
// folders (2) and pack or archive files (3, 4) outside the installation's
// tree are refused with an Error line and false.
bool ScriptMountFS(const char* path, int type, const char* argument);
// "DoFile": LuaUtil::DoFile in the manager's current state; false when the
// file lies in a disk folder outside the installation's tree.
bool ScriptDoFile(const char* path);
// "OpenFile": q5Kernel_OpenFile with the script's flags; null when refused.
q5File* ScriptOpenFile(const char* path, uint32_t flags);

}  // namespace orvix::kernel
