#pragma once
// The texture-map text ("!!Q5TM"): the reader that makes a map on a device
// from it, and the hook through which the devices' LoadTexMap reaches the
// installed reader. The maps write the text themselves (WriteToText).
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/autoref.h"

namespace orvix::glrender {

// Reads a texture-map text and makes the map on the device. Null for a
// null device or text, on a syntax error (logged; the line goes to
// errorLine when given), on a text that needs a deeper parse than the
// limit, on a normalization cube size outside 1 to the largest cube size
// of the device's configuration (logged as a syntax error), and for a
// name the device already holds (logged, errorLine untouched). A text
// that goes on after the map's closing brace logs the error and stores the
// line, but the map was made and is returned. Items given twice: the later
// one wins. Calls share no state.
orvix::utils::AutoRef<ITexMap> ParseTexMapScript(IRenderDevice* device, const char* text,
                                                 int* errorLine);

// The reader the devices' LoadTexMap runs; none until one is installed.
using TexMapTextReader = orvix::utils::AutoRef<ITexMap> (*)(IRenderDevice* device, const char* text,
                                                            int* errorLine);
void SetTexMapTextReader(TexMapTextReader reader);
TexMapTextReader GetTexMapTextReader();

// Installs ParseTexMapScript as the devices' texture-map text reader.
void InstallTexMapTextReader();

}  // namespace orvix::glrender
