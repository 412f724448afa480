#pragma once
// The texture region copy's block routines: DXT1/3/5 blocks decoded to and
// encoded from 32-bit work pixels (bytes blue, green, red, alpha), colour
// modulation and row copiers. Their endpoint rounding is their own: channels
// are scaled by 255/31 or 255/63 and rounded, unlike the DDS codec's.
#include <cstdint>

namespace orvix::basic {

// Destination pitch in bytes per pixel row, source pitch in bytes per block
// row. Pixels outside width x height are not written; at least one block is
// decoded.
void ReadBackDXT1(uint8_t* destination, uint32_t destinationPitch, const uint8_t* blocks,
                  uint32_t sourcePitch, uint32_t width, uint32_t height);
void ReadBackDXT3(uint8_t* destination, uint32_t destinationPitch, const uint8_t* blocks,
                  uint32_t sourcePitch, uint32_t width, uint32_t height);
void ReadBackDXT5(uint8_t* destination, uint32_t destinationPitch, const uint8_t* blocks,
                  uint32_t sourcePitch, uint32_t width, uint32_t height);

// Destination pitch in bytes per block row, source pitch in bytes per pixel
// row. A block reaching past the region repeats its last column and row.
// Return width x height / 2 (DXT1) or width x height bytes.
uint32_t CompressDXT1(uint8_t* destination, uint32_t destinationPitch, const uint8_t* pixels,
                      uint32_t sourcePitch, uint32_t width, uint32_t height);
uint32_t CompressDXT3(uint8_t* destination, uint32_t destinationPitch, const uint8_t* pixels,
                      uint32_t sourcePitch, uint32_t width, uint32_t height);
uint32_t CompressDXT5(uint8_t* destination, uint32_t destinationPitch, const uint8_t* pixels,
                      uint32_t sourcePitch, uint32_t width, uint32_t height);

// Mode 1 tints by alpha and makes pixels opaque; mode 0 multiplies all four
// channels. colour is red, green, blue, alpha.
void ModulateColor(uint8_t* pixels, uint32_t width, uint32_t height, const float colour[4],
                   int32_t mode);
// The same from source rows into destination rows (pitches in bytes; the
// two may be the same rows, not otherwise overlapping ones).
void ModulateColorRows(uint8_t* destination, uint32_t destinationPitch, const uint8_t* source,
                       uint32_t sourcePitch, uint32_t width, uint32_t height, const float colour[4],
                       int32_t mode);

// Row copiers; pitches in bytes.
void CopyRows32(uint8_t* destination, uint32_t destinationPitch, const uint8_t* source,
                uint32_t sourcePitch, uint32_t width, uint32_t height);
uint32_t CopyRows32Counted(uint8_t* destination, uint32_t destinationPitch, const uint8_t* source,
                           uint32_t sourcePitch, uint32_t width, uint32_t height);
// The first three bytes of each pixel.
void CopyRows32To24(uint8_t* destination, uint32_t destinationPitch, const uint8_t* source,
                    uint32_t sourcePitch, uint32_t width, uint32_t height);
// The fourth byte of each destination pixel is left as it was.
uint32_t CopyRows24To32(uint8_t* destination, uint32_t destinationPitch, const uint8_t* source,
                        uint32_t sourcePitch, uint32_t width, uint32_t height);

// The eight alphas of a DXT5 block, shared by both routine sets.
void Dxt5AlphaPalette(uint32_t alpha0, uint32_t alpha1, uint32_t alphas[8]);

}  // namespace orvix::basic
