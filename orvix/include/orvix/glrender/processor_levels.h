#pragma once
// Processor copies of texture level chains: the levels of a merge target
// (engine format 30) and of the layer textures copied into it, held as
// blue-first 32-bit work pixels, so that copies between them run on any
// thread without OpenGL. Decoding, the box filter for missing levels, the
// clipped rectangle copy with colour modulation, and the byte budget of the
// copies that can be decoded again from their files.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace orvix::glrender {

class IGLTexture;

// Work pixels: bytes blue, green, red, alpha; rows width x 4 bytes apart.
struct ProcessorLevel {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;
};

struct ProcessorLevels {
  std::vector<ProcessorLevel> levels;
  uint64_t bytes() const;
};

// Level 0 from pixels of an engine format with a layout or from DXT1, DXT3
// or DXT5 blocks; false for other formats or sizes of 0.
bool LevelZeroFromPixels(const void* pixels, uint32_t width, uint32_t height, int32_t format,
                         ProcessorLevel& out);
// Every stored level of a DXT DDS file with its data, else level 0 of an
// uncompressed one; false for data the DDS reader refuses.
bool LevelsFromDDS(const void* data, uint32_t size, ProcessorLevels& out);
// The level below by 2 x 2 averages (an edge of 1 stays 1).
void BoxFilterLevel(const ProcessorLevel& above, ProcessorLevel& out);
// Adds the missing levels down to 1 x 1, or drops all but level 0.
void CompleteLevelChain(ProcessorLevels& chain, bool mipmaps);

// A rectangle of one level, in texels.
struct LevelRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

// The smallest rectangle holding both (an empty one holds nothing).
LevelRect UniteLevelRects(const LevelRect& a, const LevelRect& b);

// Copies the rectangle of source level `sourceLevel` at (sx, sy) into the
// target at (dx, dy), every target level from the matching source level
// (the box filter of the target's level above where the source has none),
// modulated by colour in `mode` when colour is given. The rectangle is
// copied only as far as the source level has texels; the caller has
// checked that it lies in the target. Writes the changed rectangle of each
// target level into `changed` (one entry a level, empty where nothing).
void CopyLevelRect(ProcessorLevels& target, int32_t dx, int32_t dy, int32_t width, int32_t height,
                   const ProcessorLevels& source, int32_t sourceLevel, int32_t sx, int32_t sy,
                   const float* colour, int32_t mode, std::vector<LevelRect>& changed);

// The processor copies of layer textures that can be decoded again from
// their files stay within a byte budget: the least recently used copy that
// no copy is reading is dropped first.
void SetProcessorCopyBudget(uint64_t bytes);
uint64_t ProcessorCopyBudget();
uint64_t ProcessorCopyBytes();

// The chain of a texture with the lock that guards it; `chain` is null
// while a dropped copy waits to be decoded again.
struct ProcessorCopy {
  std::mutex lock;
  std::shared_ptr<ProcessorLevels> chain;
  bool droppable = false;
};

// Budget bookkeeping (called by the textures): a copy was used or filled,
// or its texture goes.
void TouchProcessorCopy(IGLTexture* texture, ProcessorCopy& copy);
void ForgetProcessorCopy(IGLTexture* texture);

}  // namespace orvix::glrender
