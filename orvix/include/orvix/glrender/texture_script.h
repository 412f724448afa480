#pragma once
// Texture scripts: a small text ("!!Q5TEX Texture "name" { ... }") that
// names one texture and gives its type, its file or six cube-face files,
// its creation flags and its size. The reader hands the description to the
// device's LoadTexture, or answers the texture the device already has.
#include "orvix/glrender/texture.h"
#include "orvix/kernel/autoref.h"

namespace orvix::glrender {

class IRenderDevice;

// Parses the script and makes its texture on the device. Null for a null
// text, a syntax error, a property given twice or a description without a
// file; the first and last log "Texture parser: Error parsing script at line
// %d.\n" and store the line in errorLine (when given). Every call has its
// own scanner and parser state; the device is used from the calling thread.
orvix::utils::AutoRef<ITexture> ReadTextureScript(IRenderDevice* device, const char* text,
                                                  int* errorLine);

}  // namespace orvix::glrender
