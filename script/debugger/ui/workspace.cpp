/*
 * Keeps the workspace as one XML document in memory, which load() fills and save() writes whole.
 * watch_ and bp_ point into that document, so load() must run before they are used, and each new
 * load() replaces them.
 */
#include "workspace.h"

#include "orvix/kernel/kernel_dir.h"
#include "orvix/kernel/vfs/sys_files.h"
#include "orvix/kernel/xml_text.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace orvix::script::debugger::ui {
namespace {

// The first child element called name, added when missing.
TiXmlElement* childOf(TiXmlElement& parent, const char* name) {
  if (TiXmlElement* child = parent.FirstChildElement(name)) return child;
  // InsertEndChild stores a copy of the temporary and returns that copy, owned by the document.
  return parent.InsertEndChild(TiXmlElement(name))->ToElement();
}

}  // namespace

std::string Workspace::DefaultPath() {
  std::string program = platform::programPath();
  size_t slash = program.find_last_of('/');
  // "/opt/game/run" becomes "run"; a path without a slash stays whole.
  if (slash != std::string::npos) program.erase(0, slash + 1);
  return std::string(q5Kernel_GetKernelDir()) + "/" + program + ".workspace";
}

void Workspace::load(const std::string& path) {
  // Remembered even if the file does not open, so save() can create it.
  path_ = path;
  document_.Clear();
  platform::File file;
  if (kernel::SysOpenFile(file, path.c_str(), "rt")) {
    std::string text;
    char chunk[4096];
    for (size_t count; (count = file.read(chunk, sizeof chunk)) != 0;) text.append(chunk, count);
    // Drops whatever a failed parse left behind.
    if (!kernel::ParseXmlText(document_, text, path.c_str())) document_.Clear();
  }
  TiXmlElement* root = document_.RootElement();
  if (!root) root = document_.InsertEndChild(TiXmlElement("root"))->ToElement();
  watch_ = childOf(*root, "watch");
  bp_ = childOf(*root, "bp");
}

void Workspace::save() const {
  platform::File file;
  if (!kernel::SysOpenFile(file, path_.c_str(), "wt")) return;
  TiXmlPrinter printer;
  document_.Accept(&printer);
  file.write(printer.CStr(), printer.Size());
}

}  // namespace orvix::script::debugger::ui
