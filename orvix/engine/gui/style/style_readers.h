#pragma once
// The part readers of "guistyle.xml": the generic frame reader and the
// readers of the seven types with parts of their own. Every number is
// clamped to +-kStyleValueLimit as it is read.
#include <tinyxml.h>

#include <string>

#include "orvix/engine/gui/gui_style.h"

namespace orvix::engine {

using StylePartReader = void (*)(TiXmlElement& element, GUIStyle& style);

// The reader of the type (the generic frame reader for unknown types).
StylePartReader FindStylePartReader(const std::string& type);

// Up to count integers separated by commas (blanks allowed), clamped; the
// numbers read. Missing ones are left as they are.
int ParseStyleNumbers(const char* text, int32_t* out, int count);

// The render mode named by the "render" child's "mode".
int32_t ReadRenderMode(TiXmlElement& element);

}  // namespace orvix::engine
