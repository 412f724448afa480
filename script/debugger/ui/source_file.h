#pragma once
// The files the source window shows: a name that begins with "/" is a path
// of the virtual file system, any other a path of the operating system.
// Either must lie inside the installation's folder; a refused or missing
// file gives false and an Error line.
#include <string>

namespace orvix::script::debugger::ui {

bool ReadSourceFile(const std::string& name, std::string& bytes);
bool WriteSourceFile(const std::string& name, const std::string& bytes);

// The operating system's path of the file (a virtual path through the
// mounts); empty when there is none.
std::string RealSourcePath(const std::string& name);

}  // namespace orvix::script::debugger::ui
