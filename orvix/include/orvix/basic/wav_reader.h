#pragma once
// RIFF/WAVE sound files read from memory into one block of PCM samples with
// the format code and sample rate that IAudioDevice::createBuffer takes.
#include <cstdint>

namespace orvix::kernel {
class StreamBuffer;
}

namespace orvix::basic {

// Reads the file at the stream's position. Starts the outputs at format 1
// (mono 16-bit), no data, size 0 and 22050 Hz, then walks the chunks within
// the RIFF size: a PCM "fmt " chunk sets the format (0 mono 8-bit, 1 mono
// 16-bit, 2 stereo 8-bit, 3 stereo 16-bit; more than one channel counts as
// stereo) and the frequency; a "data" chunk after a PCM "fmt " chunk gives
// the samples, a new block of size + 31 bytes whose last 31 are zero, which
// the caller frees with FreeWAVData (a later "data" chunk replaces an
// earlier one). The walk never reads past the stream: a chunk longer than
// the bytes left, or a "fmt " chunk shorter than its 16 bytes of fields,
// ends it with an Error line, keeping what was found. True whenever every
// argument is given, also when no samples were found; false with an Error
// line only for a missing argument.
bool LoadWAV(orvix::kernel::StreamBuffer* stream, int32_t* format, uint8_t** data, uint32_t* size,
             uint32_t* frequency);

// Frees a block from LoadWAV; null does nothing.
void FreeWAVData(uint8_t* data);

}  // namespace orvix::basic
