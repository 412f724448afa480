#pragma once
// Running script files of the virtual file system.

namespace LuaUtil {

// Runs a script file. For a ".lua" name (any case) the encoded ".le" twin is
// run instead when it exists. The file system's current directory is the
// script's own directory while it runs and is restored afterwards. True when
// the file was read, decoded and ran without error; every failure is logged.
// A null or empty path gives false without a line.
bool DoFile(const char* path);

}  // namespace LuaUtil
