// Walking Direct3D 9 bytecode tokens for the checks.
#include "bytecode_check.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "bytecode_operands.h"
#include "bytecode_tokens.h"

namespace platform::shader {

namespace {

using namespace tokens;

bool Declares(uint32_t opcode) {
  return opcode == kDcl || opcode == kDef || opcode == kDefi || opcode == kDefb || opcode == kNop ||
         opcode == kPhase;
}

bool FlowControl(uint32_t opcode) {
  return (opcode >= kCall && opcode <= kLabel) || (opcode >= kRep && opcode <= kBreakc) ||
         opcode == kBreakp;
}

// Flow control in model 2 and 3: balanced, nested at most kMaxFlowDepth
// deep, breaks inside loops.
class FlowStack {
 public:
  std::string take(uint32_t opcode) {
    switch (opcode) {
      case kIf:
      case kIfc: return push(kIf);
      case kLoop: return push(kLoop);
      case kRep: return push(kRep);
      case kElse:
        if (open_.empty() || open_.back() != kIf) return "else without if";
        open_.back() = kElse;
        return "";
      case kEndif: return pop(kIf, kElse, "endif without if");
      case kEndloop: return pop(kLoop, kLoop, "endloop without loop");
      case kEndrep: return pop(kRep, kRep, "endrep without rep");
      case kBreak:
      case kBreakc:
      case kBreakp:
        for (uint32_t open : open_)
          if (open == kLoop || open == kRep) return "";
        return "break outside a loop";
      case kCall:
      case kCallnz:
      case kLabel:
      case kRet: return "subroutines are not translated";
      default: return "";
    }
  }
  bool balanced() const { return open_.empty(); }

 private:
  std::string push(uint32_t opcode) {
    if (static_cast<int>(open_.size()) >= kMaxFlowDepth) return "flow control nested too deeply";
    open_.push_back(opcode);
    return "";
  }
  std::string pop(uint32_t first, uint32_t second, const char* error) {
    if (open_.empty() || (open_.back() != first && open_.back() != second)) return error;
    open_.pop_back();
    return "";
  }
  std::vector<uint32_t> open_;
};

constexpr uint32_t kRegisterAddress = 3;  // a0 in vertex programs

// Whether a model 2 or 3 vertex instruction reads the address register as a
// value (only mova writes it and relative operands use it).
bool ReadsAddressRegister(const std::vector<uint32_t>& tokens, size_t at, size_t length) {
  for (size_t parameter = at + 2; parameter <= at + length; ++parameter) {
    if (RegisterType(tokens[parameter]) == kRegisterAddress) return true;
    if ((tokens[parameter] & kRelativeBit) != 0) ++parameter;  // its address token
  }
  return false;
}

// Whether the model has the register kind: the translator keeps no value
// for a kind its program cannot have and stops the process on one.
// Model 1 has temporaries, inputs and constants, with textures (pixel) or
// the address and output registers (vertex); models 2 and 3 add the
// integer, boolean and sampler registers, loop, label and predicate, the
// colour and depth outputs in pixel programs and the outputs in vertex ones.
bool RegisterKindExists(uint32_t type, bool pixel, uint32_t major) {
  if (major == 1) return pixel ? type <= 3 : type <= 6;
  if (type > 19 || type == 16) return false;
  if (pixel) return type != 4 && type != 5 && type != 6 && !(major == 3 && type == 3);
  return type != 8 && type != 9;
}

// How many registers of the kind the model has: the translator keeps
// tables by register number and writes past them on a larger one, which
// breaks later calls. Kinds by number: temporaries, inputs, constants,
// address or texture, position/fog/point-size outputs, colour outputs,
// texture-coordinate outputs, integer constants, colour and depth outputs
// of pixel programs, samplers, the three upper constant banks, boolean
// constants, loop counter, (half temporaries), position and face, labels,
// predicate.
uint32_t RegisterCount(uint32_t type, bool pixel, uint32_t major, uint32_t minor) {
  switch (type) {
    case 0:
      if (major >= 2) return 32;
      return pixel ? (minor >= 4 ? 6 : 2) : 12;
    case 1: return pixel ? (major == 3 ? 10 : 2) : 16;
    case 2:
      if (!pixel) return 256;
      return major == 1 ? 8 : (major == 2 ? 32 : 224);
    case 3:
      if (!pixel) return 1;
      return major == 1 ? (minor >= 4 ? 6 : 4) : 8;
    case 4: return 3;
    case 5: return 2;
    case 6: return major == 3 ? 12 : 8;
    case 7:
    case 14: return 16;
    case 8: return 4;
    case 9: return 1;
    case 10: return 16;
    case 11:
    case 12:
    case 13: return 2048;
    case 15: return 1;
    case 17: return 2;
    case 18: return 2048;
    case 19: return 1;
    default: return 0;
  }
}

// Whether a register of the kind may be taken relatively (through a0 or
// aL): constants in vertex programs, and from model 3 on the inputs and
// outputs too; pixel programs before model 3 have no relative operands.
bool RelativeAllowed(uint32_t type, bool pixel, uint32_t major) {
  if (pixel) return major == 3 && (type == 1 || type == 2);
  if (type == 2) return true;
  return major == 3 && (type == 1 || type == 6);
}

// The register tokens of an instruction's parameters: every parameter of
// an ordinary instruction (with the address token of a relative operand),
// the register of a definition (its values follow) and of a declaration
// (after its usage token).
std::string CheckRegisterKinds(const std::vector<uint32_t>& tokens, size_t at, size_t length,
                               bool pixel, uint32_t major, uint32_t minor) {
  const uint32_t opcode = tokens[at] & 0xFFFF;
  size_t first = at + 1;
  size_t last = at + length;
  if (opcode == kDef || opcode == kDefi || opcode == kDefb) {
    last = first;
  } else if (opcode == kDcl) {
    first = at + 2;
    last = first;
  } else if (opcode == kPhase || opcode == kNop) {
    return "";
  }
  const bool declares = opcode == kDcl || opcode == kDef || opcode == kDefi || opcode == kDefb;
  for (size_t parameter = first; parameter <= last && parameter < tokens.size(); ++parameter) {
    const uint32_t type = RegisterType(tokens[parameter]);
    if ((tokens[parameter] & kRelativeBit) != 0) {
      if (declares || !RelativeAllowed(type, pixel, major))
        return "register kind " + std::to_string(type) + " taken relatively in this model";
      if (major >= 2 && parameter < last) {
        // The address token: the address or loop register, itself direct.
        ++parameter;
        const uint32_t addressType = RegisterType(tokens[parameter]);
        if ((addressType != 3 || pixel) && addressType != 15)
          return "register kind " + std::to_string(addressType) + " used as an address";
        if ((tokens[parameter] & kRelativeBit) != 0 || (tokens[parameter] & 0x7FF) != 0)
          return "an address token names no address register";
        continue;
      }
    }
    if ((tokens[parameter] & 0xC000u) != 0) return "a register token with its reserved bits set";
    if (!RegisterKindExists(type, pixel, major))
      return "register kind " + std::to_string(type) + " does not exist in this model";
    const uint32_t number = tokens[parameter] & 0x7FF;
    if (number >= RegisterCount(type, pixel, major, minor))
      return "register " + std::to_string(number) + " of kind " + std::to_string(type) +
             " does not exist in this model";
  }
  return "";
}

// Whether the instruction belongs to the other stage: the texture
// instructions, cnd and bem exist in pixel programs only; slt, sge, lit,
// dst, sgn, mova, expp and logp in vertex programs only. The translator
// crashes on some of them in the other stage.
bool OtherStageInstruction(uint32_t opcode, bool pixel) {
  // slt, sge, lit, dst, sgn, mova, expp and logp: vertex programs only.
  if (pixel)
    return opcode == 12 || opcode == 13 || opcode == 16 || opcode == 17 || opcode == 34 ||
           opcode == 46 || opcode == 78 || opcode == 79;
  return (opcode >= 64 && opcode <= 77) || opcode == 80 || (opcode >= 82 && opcode <= 87) ||
         opcode == 89;
}

// How many parameters an instruction has: its registers, with the usage
// token of a declaration and the values of a definition. The translator
// reads as many as its own table says whatever the program holds, and
// stops the process when they are not there. -1 for an opcode no model has.
int ParameterCount(uint32_t opcode, bool pixel, uint32_t major, uint32_t minor) {
  // clang-format off
  static constexpr int8_t kCounts[kLastOpcode + 1] = {
    // nop mov add sub mad mul rcp rsq dp3 dp4 min max slt sge exp log
       0,  2,  3,  3,  4,  3,  2,  2,  3,  3,  3,  3,  3,  3,  2,  2,
    // lit dst lrp frc m4x4 m4x3 m3x4 m3x3 m3x2 call callnz loop ret endloop label dcl
       2,  3,  4,  2,  3,   3,   3,   3,   3,   1,   2,     2,   0,  0,      1,    2,
    // pow crs sgn abs nrm sincos rep endrep if ifc else endif break breakc mova defb
       3,  3,  4,  2,  2,  4,     1,  0,     1, 2,  0,   0,    0,    2,     2,   2,
    // defi, then 49 to 63 unused
       5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    // texcoord texkill tex texbem texbeml texreg2ar texreg2gb texm3x2pad
       1,       1,      1,  2,     2,      2,        2,        2,
    // texm3x2tex texm3x3pad texm3x3tex (unused) texm3x3spec texm3x3vspec expp logp
       2,         2,         2,         -1,      3,          2,           2,   2,
    // cnd def texreg2rgb texdp3tex texm3x2depth texdp3 texm3x3 texdepth
       4,  5,  2,         2,        2,           2,     2,      1,
    // cmp bem dp2add dsx dsy texldd setp texldl breakp
       4,  3,  4,     2,  2,  5,     3,   3,     1,
  };
  // clang-format on
  if (opcode == kPhase) return 0;
  if (opcode > kLastOpcode) return -1;
  constexpr uint32_t kTexcoord = 64, kTex = 66, kSincos = 37;
  if (pixel && major == 1 && minor == 4 && (opcode == kTexcoord || opcode == kTex)) return 2;
  if (opcode == kTex && major >= 2) return 3;
  if (opcode == kSincos && major == 3) return 2;
  return kCounts[opcode];
}

// Whether the instruction's tokens are its parameters: each register, with
// the address token that follows a relative operand from model 2 on.
std::string CheckParameterCount(const std::vector<uint32_t>& tokens, size_t at, size_t length,
                                bool pixel, uint32_t major, uint32_t minor) {
  const uint32_t opcode = tokens[at] & 0xFFFF;
  const int expected = ParameterCount(opcode, pixel, major, minor);
  if (expected < 0) return "unknown instruction " + std::to_string(opcode);
  size_t used = 0;
  if (opcode == kDef || opcode == kDefi || opcode == kDefb || opcode == kDcl || major == 1) {
    used = static_cast<size_t>(expected);
  } else {
    for (int parameter = 0; parameter < expected; ++parameter) {
      if (used >= length) {
        used = length + 1;  // fewer tokens than parameters
        break;
      }
      const bool relative = (tokens[at + 1 + used] & kRelativeBit) != 0;
      used += relative ? 2 : 1;
    }
  }
  // Register tokens have their top bit set; a definition's values need not.
  const size_t registers =
      (opcode == kDef || opcode == kDefi || opcode == kDefb) ? 1 : std::min(used, length);
  for (size_t parameter = 0; parameter < registers && parameter < length; ++parameter)
    if ((tokens[at + 1 + parameter] & 0x80000000u) == 0)
      return "instruction " + std::to_string(opcode) + " has a parameter token without its top bit";
  if (used != length)
    return "instruction " + std::to_string(opcode) + " has " + std::to_string(length) +
           " parameter tokens, not " + std::to_string(used);
  return "";
}

// Whether a texture instruction of a model 1.0 to 1.3 pixel program
// writes its whole register, as that model's texture instructions must
// (the translator makes an invalid module of a partial one).
bool TextureWriteIsPartial(const std::vector<uint32_t>& tokens, size_t at, bool pixel,
                           uint32_t major, uint32_t minor) {
  const uint32_t opcode = tokens[at] & 0xFFFF;
  if (!pixel || major != 1 || minor >= 4) return false;
  if (opcode < 64 || opcode > 87 || (opcode >= 78 && opcode <= 81)) return false;
  return at + 1 < tokens.size() && ((tokens[at + 1] >> 16) & 0xF) != 0xF;
}

// The texture stage of a model 1.0 to 1.3 pixel program: its texture
// instructions come before its arithmetic, and each writes a texture
// register no other one writes (the translator stops on a second write).
class TextureStageOrder {
 public:
  TextureStageOrder(bool pixel, uint32_t major, uint32_t minor)
      : applies_(pixel && major == 1 && minor < 4) {}
  std::string take(const std::vector<uint32_t>& tokens, size_t at, size_t length) {
    const uint32_t opcode = tokens[at] & 0xFFFF;
    if (!applies_ || opcode == kDef || opcode == kNop || opcode == kComment) return "";
    if (!TextureInstruction(opcode)) {
      arithmeticSeen_ = true;
      return "";
    }
    if (arithmeticSeen_) return "a texture instruction after arithmetic";
    if (length == 0) return "";
    // A texture instruction writes a texture register and reads texture
    // registers that earlier ones wrote.
    const uint32_t destination = tokens[at + 1];
    if (RegisterType(destination) != kAddressOrTexture)
      return "texture instruction " + std::to_string(opcode) + " writes no texture register";
    for (size_t parameter = at + 2; parameter <= at + length; ++parameter) {
      const uint32_t source = tokens[parameter];
      const uint32_t read = source & 0x7FF;
      if (RegisterType(source) != kAddressOrTexture || read >= 32 || (written_ & (1u << read)) == 0)
        return "texture instruction " + std::to_string(opcode) +
               " reads a texture register no earlier one wrote";
    }
    // texkill tests its register's coordinates and writes nothing; no
    // texture instruction writes that register after it.
    const uint32_t number = destination & 0x7FF;
    if (opcode == kTexkill) {
      if (number < 32) killed_ |= 1u << number;
      return "";
    }
    if (number < 32 && (killed_ & (1u << number)) != 0)
      return "texture register " + std::to_string(number) + " written after a texture kill";
    if (number < 32 && (written_ & (1u << number)) != 0)
      return "texture register " + std::to_string(number) + " written twice";
    if (number < 32) written_ |= 1u << number;
    return "";
  }

 private:
  static bool TextureInstruction(uint32_t opcode) {
    return opcode >= 64 && opcode <= 87 && (opcode < 78 || opcode > 81);
  }
  bool applies_;
  bool arithmeticSeen_ = false;
  uint32_t written_ = 0;
  uint32_t killed_ = 0;
};

// Whether a declaration's usage token is one the model writes: a sampler's
// names its texture kind (2D, cube or volume) and nothing else, any other
// register's a usage (0 to 13) and its index, or none in pixel programs
// before model 3; the top bit is set.
bool DeclarationTokenValid(uint32_t usage, uint32_t registerToken, bool pixel, uint32_t major) {
  if ((usage & 0x80000000u) == 0) return false;
  if (RegisterType(registerToken) == 10) {
    const uint32_t textureKind = (usage >> 27) & 0xF;
    return (usage & 0x07FFFFFFu) == 0 && textureKind >= 2 && textureKind <= 4;
  }
  // Pixel programs before model 3 declare their inputs and textures
  // without a usage.
  if (pixel && major < 3) return usage == 0x80000000u;
  return (usage & 0x7FF0FFE0u) == 0 && (usage & 0x1F) <= 13;
}

// Whether the instruction writes a register first (most do; flow control
// reads only).
bool HasDestination(uint32_t opcode) {
  return !FlowControl(opcode) && opcode != kRet && opcode != kEndloop && opcode != kEndrep &&
         opcode != kElse && opcode != kEndif && opcode != kNop && opcode != kPhase;
}

// Whether the parameters' modifiers are the model's: the source modifiers
// bias, sign, complement, x2 and divide exist in pixel programs of model 1
// only, absolute value from model 2 on; a destination shift exists in
// pixel programs of model 1 only, and results know saturate, partial
// precision and centroid.
std::string CheckModifiers(const std::vector<uint32_t>& tokens, size_t at, size_t length,
                           bool pixel, uint32_t major) {
  const uint32_t opcode = tokens[at] & 0xFFFF;
  if (opcode == kDcl || opcode == kDef || opcode == kDefi || opcode == kDefb) {
    // A declared or defined register carries no shift, and only a
    // declaration its partial precision or centroid.
    const uint32_t declared = tokens[at + (opcode == kDcl ? 2 : 1)];
    const uint32_t modifiers = (declared >> 20) & 0xF;
    const uint32_t allowedModifiers = opcode == kDcl && pixel ? 0x6u : 0u;
    if (((declared >> 24) & 0xF) != 0 || (modifiers & ~allowedModifiers) != 0)
      return "a declared register with modifiers";
    if (opcode == kDcl && ((declared >> 16) & 0xF) == 0) return "a declaration of no component";
    return "";
  }
  const bool oldPixel = pixel && major == 1;
  size_t parameter = at + 1;
  if (HasDestination(opcode) && length > 0) {
    const uint32_t destination = tokens[parameter];
    if (((destination >> 16) & 0xF) == 0) return "a destination with no component written";
    const bool textureInstruction =
        opcode >= 64 && opcode <= 87 && (opcode < 78 || opcode > 81) && opcode != kTexkill;
    if (oldPixel && textureInstruction && ((destination >> 20) & 0xFF) != 0)
      return "a texture instruction's destination with modifiers";
    if (((destination >> 20) & 0x8) != 0) return "a result modifier of no model";
    if (!pixel && ((destination >> 20) & 0xF) != 0) return "a result modifier in a vertex program";
    if (((destination >> 24) & 0xF) != 0 && !oldPixel) return "a result shift in this model";
    parameter += (major >= 2 && (destination & kRelativeBit) != 0) ? 2 : 1;
  }
  for (; parameter <= at + length; ++parameter) {
    const uint32_t source = tokens[parameter];
    const uint32_t modifier = (source >> 24) & 0xF;
    const bool allowed =
        oldPixel ? modifier <= 10 : (modifier <= 1 || (modifier >= 11 && modifier <= 13));
    if (!allowed) return "source modifier " + std::to_string(modifier) + " in this model";
    if (major >= 2 && (source & kRelativeBit) != 0) ++parameter;  // its address token
  }
  return "";
}

// Whether an instruction token's flags are the model's: its controls (a
// comparison of ifc, breakc and setp; the projection or bias of a model 2
// or 3 texld) and co-issue (model 1 pixel programs) where they exist, no
// predication (not translated) and no reserved bit.
std::string CheckInstructionFlags(uint32_t token, bool pixel, uint32_t major) {
  const uint32_t opcode = token & 0xFFFF;
  if (opcode == kComment) return "";
  if ((token & (1u << 29)) != 0) return "an instruction token with its reserved bit set";
  if ((token & (1u << 28)) != 0) return "predicated instructions are not translated";
  if ((token & (1u << 30)) != 0 && !(pixel && major == 1)) return "co-issue in this model";
  const uint32_t controls = (token >> 16) & 0xFF;
  bool allowed = controls == 0;
  if (opcode == kIfc || opcode == kBreakc || opcode == kSetp)
    allowed = controls >= 1 && controls <= 6;
  else if (opcode == kTex && major >= 2)
    allowed = controls <= 2;
  if (!allowed)
    return "instruction " + std::to_string(opcode) + " with controls " + std::to_string(controls);
  return "";
}

// The instructions model 1 has (its texture instructions, the vertex and
// pixel arithmetic, cnd, cmp, bem, def, dcl and phase).
bool Model1Instruction(uint32_t opcode) {
  return opcode <= 24 || opcode == kDcl || (opcode >= 64 && opcode <= 89 && opcode != 75) ||
         opcode == kPhase;
}

}  // namespace

size_t ParameterTokens(const std::vector<uint32_t>& tokens, size_t at, uint32_t major) {
  const uint32_t token = tokens[at];
  const uint32_t opcode = token & 0xFFFF;
  if (opcode == kComment) return (token >> 16) & 0x7FFF;
  if (major >= 2) return (token >> 24) & 0xF;
  // Model 1 has no lengths: parameter tokens have the top bit set, and def
  // carries its four values after its register.
  if (opcode == kDef) return 5;
  size_t length = 0;
  while (at + 1 + length < tokens.size() && (tokens[at + 1 + length] & 0x80000000u) != 0) ++length;
  return length;
}

std::string CheckBytecode(const uint8_t* bytes, size_t size) {
  if (size < 8 || size % 4 != 0) return "bytecode of " + std::to_string(size) + " bytes";
  std::vector<uint32_t> tokens(size / 4);
  std::memcpy(tokens.data(), bytes, size);
  const uint32_t kind = tokens[0] >> 16;
  const uint32_t major = (tokens[0] >> 8) & 0xFF;
  const uint32_t minor = tokens[0] & 0xFF;
  if ((kind != 0xFFFE && kind != 0xFFFF) || major < 1 || major > 3) return "not a version token";
  if ((major == 1 && minor > 4) || (major == 2 && minor > 1) || (major == 3 && minor != 0))
    return "not a version token";
  // As for assembly: model 1.4 pixel programs (phases, texcrd) are not
  // translated, and the translator stops on some of them.
  if (kind == 0xFFFF && major == 1 && minor == 4) return "ps_1_4 programs are not translated";
  FlowStack flow;
  TextureStageOrder textureStage(kind == 0xFFFF, major, minor);
  OperandRoles operands(kind == 0xFFFF, major);
  int instructions = 0;
  for (size_t at = 1; at < tokens.size();) {
    const uint32_t token = tokens[at];
    const uint32_t opcode = token & 0xFFFF;
    if (token == kEnd) {
      if (at + 1 != tokens.size()) return "tokens after the end token";
      if (!flow.balanced()) return "flow control left open";
      if (instructions == 0) return "the program has no instructions";
      return "";
    }
    if ((token & 0x80000000u) != 0) return "a parameter token where an instruction belongs";
    if (opcode == kPhase && !(kind == 0xFFFF && major == 1 && minor == 4))
      return "a phase outside a model 1.4 pixel program";
    if (opcode > kLastOpcode && opcode != kPhase && opcode != kComment)
      return "unknown instruction " + std::to_string(opcode);
    if (const std::string error = CheckInstructionFlags(token, kind == 0xFFFF, major);
        !error.empty())
      return error;
    if (OtherStageInstruction(opcode, kind == 0xFFFF))
      return "instruction " + std::to_string(opcode) + " does not exist in this stage";
    const size_t length = ParameterTokens(tokens, at, major);
    if (opcode != kComment && major >= 2) {
      if (const std::string error = flow.take(opcode); !error.empty()) return error;
      if (kind == 0xFFFE && !Declares(opcode) && length <= tokens.size() - at - 1 &&
          ReadsAddressRegister(tokens, at, length))
        return "the address register read as a value";
    } else if (opcode != kComment) {
      if (FlowControl(opcode)) return "flow control in a model 1 program";
      if (!Model1Instruction(opcode))
        return "instruction " + std::to_string(opcode) + " is not of model 1";
    }
    if (length > tokens.size() - at - 1) return "an instruction runs past the end";
    if (opcode != kComment) {
      const bool pixel = kind == 0xFFFF;
      std::string error = CheckRegisterKinds(tokens, at, length, pixel, major, minor);
      if (error.empty()) error = CheckParameterCount(tokens, at, length, pixel, major, minor);
      if (error.empty() && TextureWriteIsPartial(tokens, at, pixel, major, minor))
        error = "texture instruction " + std::to_string(opcode) + " writes part of its register";
      if (error.empty()) error = textureStage.take(tokens, at, length);
      if (error.empty()) error = CheckModifiers(tokens, at, length, pixel, major);
      if (error.empty() && opcode == kDcl && length == 2 &&
          !DeclarationTokenValid(tokens[at + 1], tokens[at + 2], pixel, major))
        error = "a declaration with a usage token of no model";
      if (error.empty()) error = operands.take(tokens, at, length);
      if (!error.empty()) return error;
    }
    if (opcode != kComment && !Declares(opcode)) ++instructions;
    at += 1 + length;
  }
  return "no end token";
}

}  // namespace platform::shader
