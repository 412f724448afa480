#pragma once
// The skin script: "!!Q5SKIN", then one "Skin" block with a "shader" entry
// and at most one "textures" entry (in either order) listing texture-map
// groups of layers:
//
//   !!Q5SKIN
//   Skin {
//     textures = ( ("a", $LM("lm.dds")), , ($ID("b")) )  - a comment
//     shader = "name"
//   }
//
// An empty position of a list is an empty group slot or a layer without a
// name; "$LM" names a light map found by the file search ("texmap", the
// skin's directory). Blanks, tabs, carriage returns and "-" comments are
// skipped; any other character no token takes is reported with its line and
// skipped. The skin changes only when the block's closing "}" is read.
#include <cstddef>

namespace orvix::engine {

class Skin;

// Reads the text (up to its first zero byte or length bytes, whichever
// comes first) into the skin. True when the whole text was read; false for
// a missing skin or text, and after a syntax error, logged as
// "Skin parser: Error parsing script at line %d.\n" (Info), whose line goes
// to errorLine when given. Each call has its own state.
bool parseSkinScript(Skin* skin, const char* text, size_t length, int* errorLine);

}  // namespace orvix::engine
