#pragma once
// Where plug-ins may come from: the installation's own folders. A plug-in's
// constructors run as soon as it is loaded, so a library from anywhere else
// (a name a script or the patch server chose) is never opened.
#include <string>

namespace orvix::kernel {

// The name of the plug-in folder inside the program's folder.
constexpr const char* kPluginFolderName = "plugins";

// The program's folder with every symbolic link followed; empty when the
// program's path cannot be read.
std::string ProgramFolder();

// The plug-in folder: ProgramFolder() + "/" + kPluginFolderName.
std::string PluginFolder();

// The library file a plug-in file name stands for, when it may be loaded:
// a relative name is taken in the program's folder, every symbolic link of
// the path is followed and "." and ".." are applied; the result must lie in
// the program's folder itself or anywhere below the plug-in folder. Empty
// otherwise (and for an empty name).
std::string AllowedPluginPath(const std::string& file);

}  // namespace orvix::kernel
