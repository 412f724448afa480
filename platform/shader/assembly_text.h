#pragma once
// What the assembly front end reads and rewrites in preprocessed Direct3D 9
// assembly text before the assembler sees it: the profile, the
// instructions the translation refuses, relative addressing of constants,
// and shader model 1's address register.
#include <map>
#include <string>
#include <vector>

#include "semantics.h"

namespace platform::shader {

struct AssemblyScan {
  std::string profile;                // "vs_1_1", "ps_2_x", ... ("" when missing)
  bool relativeConstants = false;     // c[...] somewhere
  int highestTemp = -1;               // the highest rN named
  std::vector<std::string> refusals;  // "name(line): error: text"
  // The semantics of the dcl_usageN lines, by register ("v0", "o2").
  std::map<std::string, Semantic> declarations;
};

AssemblyScan ScanAssembly(const std::string& name, const std::string& text);

// "" when the text's quotes are the double quotes of #include lines (the
// assembler does not come back from an unclosed string or character),
// else the error.
std::string QuoteFault(const std::string& name, const std::string& text);

// Vertex shader model 1 text as shader model 2 text: the version becomes
// vs_2_0 and each "mov a0..., src" becomes a floor of src through the temp
// register `temp` followed by mova (model 1 floors, mova rounds).
std::string RewriteModel1Addressing(const std::string& text, int temp);

}  // namespace platform::shader
