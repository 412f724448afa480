// The breakpoint list in the workspace document: one "bp" child element per
// breakpoint with "file", "line" and, when they differ from the default,
// "enable" 0 and "condition".
#include <tinyxml.h>

#include "script_debugger/break_engine.h"

namespace orvix::script::debugger {

void BreakEngine::loadBreakpoints(const TiXmlElement& element) {
  {
    std::lock_guard lock(breakpointLock_);
    breakpoints_.clear();
    for (const TiXmlElement* child = element.FirstChildElement("bp"); child;
         child = child->NextSiblingElement("bp")) {
      const char* file = child->Attribute("file");
      if (!file) continue;
      Breakpoint bp;
      bp.file = file;
      child->Attribute("line", &bp.line);
      int enable = 1;
      bp.enabled = child->Attribute("enable", &enable) == nullptr || enable != 0;
      if (const char* condition = child->Attribute("condition")) bp.condition = condition;
      breakpoints_.push_back(std::move(bp));
    }
  }
  breakpointsEdited(false);
}

void BreakEngine::saveBreakpoints(TiXmlElement& element) const {
  std::lock_guard lock(breakpointLock_);
  element.Clear();
  for (const Breakpoint& bp : breakpoints_) {
    TiXmlElement child("bp");
    child.SetAttribute("file", bp.file.c_str());
    child.SetAttribute("line", bp.line);
    if (!bp.enabled) child.SetAttribute("enable", 0);
    if (!bp.condition.empty()) child.SetAttribute("condition", bp.condition.c_str());
    element.InsertEndChild(child);
  }
}

}  // namespace orvix::script::debugger
