#pragma once
// Whole-file reads that unpack "$CFH" containers, under the name the network
// layer and the game logic call.
#include <cstdint>

// Reads the file at path (an operating-system path); a "$CFH" container
// longer than 12 bytes comes back unpacked, any other file as it is. *buffer
// is the caller's, released with orvix::kernel::CfhFree. Returns the size; 0 when the file
// cannot be read or unpacking fails. The second argument is not used.
uint32_t LoadCfhFile(const char* path, int32_t unused, uint8_t** buffer);
