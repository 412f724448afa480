#pragma once
// The binary form of runs of animated values, shared by the colour tracks of
// the pass records and the channels of the transform actions.
#include "binary_io.h"
#include "orvix/glrender/dynamic_vector.h"

namespace orvix::glrender {

// Checks count stored channels against the bytes left.
bool MeasureChannels(binary::Extent& extent, int count);
void WriteChannels(q5File* file, const DynamicFloat* channels, int count);
// Reads count channels already measured.
void TakeChannels(StreamBuffer* buffer, DynamicFloat* channels, int count);

}  // namespace orvix::glrender
