/*
 * Splits a parameter token into register kind and number by shifts and masks alone, and names the
 * opcode and kind values to compare with.
 */
#pragma once
// The parts of Direct3D 9 bytecode tokens that the checks read.
#include <cstdint>

namespace platform::shader::tokens {

// clang-format off
enum Opcode : uint32_t {
  kNop = 0, kMov = 1, kMova = 46, kCall = 25, kCallnz = 26, kLoop = 27, kRet = 28, kEndloop = 29,
  kLabel = 30, kDcl = 31, kDefb = 47, kDefi = 48, kRep = 38, kEndrep = 39, kIf = 40, kIfc = 41,
  kElse = 42, kEndif = 43, kBreak = 44, kBreakc = 45, kTexkill = 65, kTex = 66, kDef = 81,
  kTexldd = 93, kSetp = 94, kTexldl = 95, kBreakp = 96, kPhase = 0xFFFD, kComment = 0xFFFE,
  kEnd = 0xFFFF, kLastOpcode = 96,
};

// Register kinds by number.
enum RegisterKind : uint32_t {
  kTemp = 0, kInput = 1, kConst = 2, kAddressOrTexture = 3, kRastOut = 4, kAttrOut = 5,
  kTexCoordOut = 6, kConstInt = 7, kColorOut = 8, kDepthOut = 9, kSampler = 10, kConstBool = 14,
  kLoopCounter = 15, kMisc = 17, kLabelKind = 18, kPredicate = 19,
};
// clang-format on

inline constexpr uint32_t kRelativeBit = 1u << 13;

inline uint32_t RegisterType(uint32_t parameter) {
  // The kind is stored in two pieces: bits 28-30 hold its low three bits and bits 11-12 its high
  // two, so 0x20000800 gives 2 | 8 = 10, kSampler.
  return ((parameter >> 28) & 0x7) | ((parameter >> 8) & 0x18);
}

// Bits 0-10, just below the kind's high bits, so numbers run from 0 to 2047.
inline uint32_t RegisterNumber(uint32_t parameter) { return parameter & 0x7FF; }

inline bool Defines(uint32_t opcode) {
  return opcode == kDef || opcode == kDefi || opcode == kDefb;
}

}  // namespace platform::shader::tokens
