#pragma once
// The shader text ("!!Q5CS"): a named shader, its vertex streams and, pass
// by pass, every render state and texture stage. The reader creates the
// shader through the device; the writer puts a shader back into text.
#include <cstdint>

#include "orvix/glrender/shader.h"

namespace orvix::glrender {

class IRenderDevice;

// Reads a shader text and creates the shader on the device. Null on a
// syntax error (logged; the line goes to errorLine when given), on a text
// that needs a deeper parse than the limit, and for a name the device
// already holds (logged, errorLine untouched). A text that goes on after
// the shader's closing brace logs the error and stores the line, but the
// shader was made and is returned. Items given twice: the first one wins.
// One text at a time per call; calls share no state.
IShader* ReadShaderText(IRenderDevice* device, const char* text, int* errorLine);

// The writer installed for IShader::WriteToText: the text's length plus
// one, or 0 when the buffer is too small.
uint32_t WriteShaderText(const ShaderTextSource& shader, char* buffer, uint32_t size);

// Installs WriteShaderText as the shaders' text writer.
void InstallShaderTextWriter();

}  // namespace orvix::glrender
