#pragma once
// The shader-to-material table: for an old shader name, the Skin2 creation
// text that replaces it. "engine.xml" fills it at start-up ("shader_skin2",
// one child per shader with the attributes "shader" and "skin2"); the
// material side looks names up in it. Main thread only.
#include <cstddef>
#include <string>

class TiXmlElement;

namespace orvix::engine {

// Reads every child of element that has both attributes; a later child
// replaces an earlier one of the same shader. Children lacking one are
// skipped. Always true.
bool readShaderSkin2Table(TiXmlElement* element);

// The Skin2 text of the shader, or null when the table has none. The
// pointer stays valid until the table changes.
const std::string* findShaderSkin2(const std::string& shader);
size_t shaderSkin2Count();
void clearShaderSkin2Table();

}  // namespace orvix::engine
