// The roles of the operands of Direct3D 9 bytecode instructions.
#include "bytecode_operands.h"

#include "bytecode_tokens.h"

namespace platform::shader {

using namespace tokens;

namespace {

// Whether the instruction reads only (flow control): its first operand is
// a source.
bool ReadsOnly(uint32_t opcode) {
  return (opcode >= kCall && opcode <= kLabel) || (opcode >= kRep && opcode <= kBreakc) ||
         opcode == kBreakp;
}

}  // namespace

OperandRoles::OperandRoles(bool pixel, uint32_t major) : pixel_(pixel), major_(major) {}

bool OperandRoles::needsDeclaration(uint32_t kind) const {
  // Model 1 pixel programs declare nothing; their inputs and textures are
  // there by number.
  if (pixel_ && major_ == 1) return false;
  if (kind == kInput || kind == kSampler || kind == kMisc) return true;
  if (kind == kAddressOrTexture) return pixel_;  // textures of pixel programs from model 2
  return kind == kTexCoordOut && major_ == 3 && !pixel_;
}

std::string OperandRoles::checkDestination(uint32_t opcode, uint32_t token) {
  const uint32_t kind = RegisterType(token);
  bool writable = false;
  switch (kind) {
    case kTemp:
    case kRastOut:
    case kAttrOut:
    case kTexCoordOut:
    case kColorOut:
    case kDepthOut: writable = true; break;
    case kAddressOrTexture:
      // mova writes a0 (mov in model 1); model 1 pixel programs write
      // their textures, and texkill tests a texture register in any pixel
      // program.
      writable = pixel_ ? (major_ == 1 || opcode == kTexkill)
                        : (opcode == kMova || (major_ == 1 && opcode == kMov));
      break;
    case kInput: writable = pixel_ && opcode == kTexkill; break;
    case kPredicate: writable = opcode == kSetp; break;
    default: writable = false;
  }
  if (!writable)
    return "instruction " + std::to_string(opcode) + " writes a register of kind " +
           std::to_string(kind);
  if (opcode == kMova && kind != kAddressOrTexture) return "mova writes no address register";
  if (needsDeclaration(kind) && declared_.count({kind, RegisterNumber(token)}) == 0)
    return "register " + std::to_string(RegisterNumber(token)) + " of kind " +
           std::to_string(kind) + " written undeclared";
  return "";
}

std::string OperandRoles::checkSource(uint32_t opcode, size_t position, uint32_t token) const {
  const uint32_t kind = RegisterType(token);
  bool allowed = true;
  switch (kind) {
    case kConstInt: allowed = (opcode == kLoop && position == 1) || opcode == kRep; break;
    case kConstBool: allowed = opcode == kIf && position == 0; break;
    case kSampler:
      allowed = ((opcode == kTex || opcode == kTexldl || opcode == kTexldd) && position == 2);
      break;
    case kLoopCounter: allowed = opcode == kLoop && position == 0; break;
    case kLabelKind: allowed = false; break;
    case kPredicate: allowed = opcode == kBreakp || (opcode == kIf && position == 0); break;
    case kRastOut:
    case kAttrOut:
    case kTexCoordOut:
    case kColorOut:
    case kDepthOut: allowed = false; break;
    case kAddressOrTexture:
      allowed = pixel_;  // a0 is read only as an address
      break;
    default: break;
  }
  // And the other way round: a loop runs over aL by an integer constant,
  // a repeat by an integer constant, a condition tests a boolean constant
  // or the predicate.
  if (opcode == kLoop) allowed = kind == (position == 0 ? kLoopCounter : kConstInt);
  if (opcode == kRep) allowed = kind == kConstInt;
  if (opcode == kIf) allowed = kind == kConstBool || kind == kPredicate;
  if (opcode == kBreakp) allowed = kind == kPredicate;
  if (!allowed)
    return "instruction " + std::to_string(opcode) + " reads a register of kind " +
           std::to_string(kind) + " as operand " + std::to_string(position);
  if (kind == kTemp && writtenTemps_.count(RegisterNumber(token)) == 0)
    return "temporary register " + std::to_string(RegisterNumber(token)) + " read before written";
  if (needsDeclaration(kind) && declared_.count({kind, RegisterNumber(token)}) == 0)
    return "register " + std::to_string(RegisterNumber(token)) + " of kind " +
           std::to_string(kind) + " read undeclared";
  // Comparisons and predicate conditions read one component (a boolean
  // constant has no components); a sampler is named whole.
  const uint32_t swizzle = (token >> 16) & 0xFF;
  const bool replicated = swizzle == (swizzle & 3) * 0x55;
  const bool condition = opcode == kIfc || opcode == kBreakc || opcode == kBreakp ||
                         (opcode == kIf && kind == kPredicate);
  if (condition && !replicated)
    return "instruction " + std::to_string(opcode) + " reads more than one component";
  if (kind == kSampler && swizzle != 0xE4) return "a sampler read with a swizzle";
  // Integer, sampler, loop and label operands take no modifier; boolean
  // and predicate ones only "not", which nothing else takes.
  constexpr uint32_t kNot = 13;
  const uint32_t modifier = (token >> 24) & 0xF;
  const bool logical = kind == kConstBool || kind == kPredicate;
  const bool plain =
      kind == kConstInt || kind == kSampler || kind == kLoopCounter || kind == kLabelKind;
  if ((logical && modifier != 0 && modifier != kNot) || (plain && modifier != 0) ||
      (!logical && modifier == kNot))
    return "source modifier " + std::to_string(modifier) + " on a register of kind " +
           std::to_string(kind);
  return "";
}

std::string OperandRoles::take(const std::vector<uint32_t>& tokens, size_t at, size_t length) {
  const uint32_t opcode = tokens[at] & 0xFFFF;
  if (opcode == kNop) instructionSeen_ = true;
  if (opcode == kComment || opcode == kPhase || opcode == kNop || Defines(opcode)) return "";
  if (opcode == kDcl) {
    // Declarations come before the first instruction (a nop counts): the
    // translator takes a later one for something else.
    if (instructionSeen_) return "a declaration after the first instruction";
    if (length != 2) return "";
    const uint32_t kind = RegisterType(tokens[at + 2]);
    // Vertex programs sample 2D textures only here.
    if (!pixel_ && kind == kSampler && ((tokens[at + 1] >> 27) & 0xF) != 2)
      return "a vertex program's sampler that is not 2D";
    declared_.insert({kind, RegisterNumber(tokens[at + 2])});
    return "";
  }
  instructionSeen_ = true;
  if (opcode == kLoop) ++openLoops_;
  if (opcode == kEndloop && openLoops_ > 0) --openLoops_;
  // A relative operand reads a0 after mova (mov in model 1) wrote it, or
  // aL inside a loop.
  for (size_t parameter = at + 1; parameter <= at + length; ++parameter) {
    if ((tokens[parameter] & kRelativeBit) == 0) continue;
    const uint32_t address = major_ >= 2 && parameter < at + length
                                 ? RegisterType(tokens[parameter + 1])
                                 : kAddressOrTexture;
    if (address == kAddressOrTexture && !addressWritten_)
      return "a relative operand before the address register is written";
    if (address == kLoopCounter && openLoops_ == 0)
      return "a relative operand by aL outside a loop";
    if (major_ >= 2) ++parameter;
  }
  size_t parameter = at + 1;
  size_t position = 0;
  const bool writes = !ReadsOnly(opcode) && length > 0;
  if (writes) {
    if (std::string error = checkDestination(opcode, tokens[parameter]); !error.empty())
      return error;
    parameter += (major_ >= 2 && (tokens[parameter] & kRelativeBit) != 0) ? 2 : 1;
    ++position;
  }
  for (; parameter <= at + length; ++parameter, ++position) {
    if (std::string error = checkSource(opcode, position, tokens[parameter]); !error.empty())
      return error;
    if (major_ >= 2 && (tokens[parameter] & kRelativeBit) != 0) ++parameter;  // address token
  }
  // A texture kill tests its register rather than writing it.
  if (writes && opcode != kTexkill && RegisterType(tokens[at + 1]) == kTemp)
    writtenTemps_.insert(RegisterNumber(tokens[at + 1]));
  if (writes && !pixel_ && RegisterType(tokens[at + 1]) == kAddressOrTexture)
    addressWritten_ = true;
  return "";
}

}  // namespace platform::shader
