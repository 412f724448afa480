#pragma once
// The script reloader of the console: runs one script file again.
namespace client::scripts {

class Script {
 public:
  // Runs "/data/" + path, or path itself when it begins with "/"
  // (LuaUtil::DoFile). False with the Error line
  // "[Script::renewCLua]: load lua(\"<name>\") error! " when it fails; true
  // with an Info line when it ran. A null path gives false.
  bool renewCLua(const char* path);
};

}  // namespace client::scripts
