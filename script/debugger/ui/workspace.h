#pragma once
// The workspace file: an XML document in the kernel directory, named after
// the program file with ".workspace" added, that keeps the watches (element
// "watch") and breakpoints (element "bp") between runs. Elements and
// attributes of others stay and are written back. Debugger thread only.
#include <tinyxml.h>

#include <string>

namespace orvix::script::debugger::ui {

class Workspace {
 public:
  // The kernel directory, "/", the program file's name, ".workspace".
  static std::string DefaultPath();

  // Reads the file at path (a missing or broken file gives an empty
  // document); makes sure of a root and its "watch" and "bp" elements.
  // Writes nothing.
  void load(const std::string& path);
  // Writes the whole document; a file that does not open is left silently.
  void save() const;

  const std::string& path() const { return path_; }
  TiXmlElement& watchElement() { return *watch_; }
  TiXmlElement& bpElement() { return *bp_; }
  TiXmlDocument& document() { return document_; }

 private:
  std::string path_;
  TiXmlDocument document_;
  TiXmlElement* watch_ = nullptr;
  TiXmlElement* bp_ = nullptr;
};

}  // namespace orvix::script::debugger::ui
