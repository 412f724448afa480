// Converting interface variables' types with private copies.
#include "interface_types.h"

#include <algorithm>
#include <map>

namespace platform::shader {

namespace {

// What conversion needs to know of a type. Components stays 0 for whatever ShapeOf does not
// recognise, such as integers, matrices, bool vectors and floats that are not 32 bits wide, and
// AdaptVariable refuses those.
struct TypeShape {
  bool isFloat = false;  // float scalar or vector
  bool isBool = false;
  uint32_t components = 0;
};

TypeShape ShapeOf(const SpirvModule& module, uint32_t type) {
  TypeShape shape;
  const Instruction* defined = module.definition(type);
  if (defined == nullptr) return shape;
  if (defined->opcode == spv::OpTypeFloat && defined->operands.size() >= 2 &&
      defined->operands[1] == 32)
    return {true, false, 1};
  if (defined->opcode == spv::OpTypeBool) return {false, true, 1};
  if (defined->opcode == spv::OpTypeVector && defined->operands.size() >= 3) {
    // Recurses one level, since a vector's elements are scalars; a float3 gives {true, false, 3}.
    const TypeShape element = ShapeOf(module, defined->operands[1]);
    if (element.isFloat) return {true, false, defined->operands[2]};
  }
  return shape;
}

// The pointee of a pointer type; 0 when it is not one.
uint32_t Pointee(const SpirvModule& module, uint32_t pointer) {
  const Instruction* defined = module.definition(pointer);
  if (defined == nullptr || defined->opcode != spv::OpTypePointer || defined->operands.size() < 3)
    return 0;
  return defined->operands[2];
}

struct Types {
  uint32_t floatType, vec4, boolType;
  uint32_t zero, one, minusOne;  // float constants
};

// OpConstant holds its value as a raw word, so the float's bits are copied unchanged: 1.0f becomes
// 0x3F800000.
uint32_t FloatConstant(SpirvModule& module, uint32_t floatType, float value) {
  uint32_t bits;
  static_assert(sizeof bits == sizeof value);
  std::copy_n(reinterpret_cast<const unsigned char*>(&value), 4,
              reinterpret_cast<unsigned char*>(&bits));
  return module.declare(spv::OpConstant, {floatType, bits}, false);
}

// Declares everything Convert may refer to up front, because declaring inserts instructions and
// Convert runs while the list is being rewritten. The float type comes first, as the vector and
// the constants use its id.
Types DeclareTypes(SpirvModule& module) {
  Types types{};
  types.floatType = module.declare(spv::OpTypeFloat, {32}, true);
  types.vec4 = module.declare(spv::OpTypeVector, {types.floatType, 4}, true);
  types.boolType = module.declare(spv::OpTypeBool, {}, true);
  types.zero = FloatConstant(module, types.floatType, 0.0f);
  types.one = FloatConstant(module, types.floatType, 1.0f);
  types.minusOne = FloatConstant(module, types.floatType, -1.0f);
  return types;
}

// Instructions converting `value` of shape `from` to `toType` of shape
// `to`; appends them to `code` (never to the module: the caller is
// rewriting its instructions) and returns the result id.
uint32_t Convert(SpirvModule& module, std::vector<Instruction>& code, const Types& types,
                 uint32_t value, const TypeShape& from, uint32_t toType, const TypeShape& to) {
  const uint32_t result = module.newId();
  // Tested before the component counts: a bool and a float both have one component, so the next
  // branch would hand back the bool unconverted.
  if (from.isBool && to.isFloat && to.components == 1) {
    // The facing flag as Direct3D 9's sign: positive for the front.
    code.push_back({spv::OpSelect, {toType, result, value, types.one, types.minusOne}});
  } else if (from.components == to.components) {
    return value;
  } else if (to.components == 1) {
    // Index 0 keeps x and drops the rest.
    code.push_back({spv::OpCompositeExtract, {toType, result, value, 0}});
  } else if (from.components > to.components) {
    // The shuffle takes two vectors, so the value is given twice; indices below its own size pick
    // from the first. A vec4 read as a float2 gets indices 0 and 1.
    Instruction shuffle{spv::OpVectorShuffle, {toType, result, value, value}};
    for (uint32_t c = 0; c < to.components; ++c) shuffle.operands.push_back(c);
    code.push_back(shuffle);
  } else {
    // Missing components as Direct3D 9 fills them: 0 for y and z, 1 for w.
    Instruction construct{spv::OpCompositeConstruct, {toType, result, value}};
    // A float2 widened to a vec4 adds zero at c = 2 and one at c = 3, giving (x, y, 0, 1); a lone
    // float gives (x, 0, 0, 1).
    for (uint32_t c = from.components; c < to.components; ++c)
      construct.operands.push_back(c == 3 ? types.one : types.zero);
    code.push_back(construct);
  }
  return result;
}

uint32_t EntryFunction(const SpirvModule& module) {
  for (const Instruction& i : module.instructions())
    if (i.opcode == spv::OpEntryPoint && i.operands.size() >= 2) return i.operands[1];
  return 0;
}

}  // namespace

// Adds a carrier of the target type to the interface and turns the old variable into a private one
// under the same id, so the program's loads and stores keep working. Inputs are copied in at the
// start of the entry function, outputs copied out before its returns. Returns the variable itself
// when its type already fits, and 0 when it cannot be converted.
uint32_t AdaptVariable(SpirvModule& module, uint32_t variable, InterfaceType target) {
  const Instruction* declared = module.definition(variable);
  if (declared == nullptr || declared->opcode != spv::OpVariable) return 0;
  // Storage and type are copied out now, since the declarations further down insert instructions
  // and may move what the pointer refers to.
  const uint32_t storage = declared->operands[2];
  const uint32_t ownType = Pointee(module, declared->operands[0]);
  const TypeShape own = ShapeOf(module, ownType);
  const TypeShape wanted = target == InterfaceType::Bool   ? TypeShape{false, true, 1}
                           : target == InterfaceType::Vec4 ? TypeShape{true, false, 4}
                                                           : TypeShape{true, false, 1};
  if (own.isBool == wanted.isBool && own.components == wanted.components) return variable;
  // A bool target serves only a float input, as Convert can turn a bool into a float but not the
  // reverse. Refusing comes before the first declaration, so a return of 0 leaves the module as it
  // was.
  const bool convertible =
      (own.isFloat && wanted.isFloat) ||
      (own.isFloat && own.components == 1 && wanted.isBool && storage == spv::Input);
  if (!convertible) return 0;

  const Types types = DeclareTypes(module);
  const uint32_t wantedType = wanted.isBool            ? types.boolType
                              : wanted.components == 4 ? types.vec4
                                                       : types.floatType;
  const uint32_t outerPointer = module.declare(spv::OpTypePointer, {storage, wantedType}, true);
  const uint32_t carrier = module.addVariable(outerPointer, storage);
  const uint32_t privatePointer = module.declare(spv::OpTypePointer, {spv::Private, ownType}, true);

  // The old variable and the access chains into it become private (the
  // pointer types are declared first: declaring inserts instructions).
  std::map<uint32_t, uint32_t> privateChains;  // element type -> pointer type
  // The types are gathered first and declared in a second loop, because declaring inside this one
  // would change the list being walked.
  std::vector<uint32_t> chainTypes;
  for (const Instruction& i : module.instructions())
    if ((i.opcode == spv::OpAccessChain || i.opcode == spv::OpInBoundsAccessChain) &&
        i.operands.size() >= 3 && i.operands[2] == variable)
      chainTypes.push_back(i.operands[0]);
  for (const uint32_t chainType : chainTypes) {
    const uint32_t element = Pointee(module, chainType);
    privateChains[chainType] = module.declare(spv::OpTypePointer, {spv::Private, element}, true);
  }
  // Nothing from here on declares anything; newId alone is called, so the loops can hold
  // references into the list.
  std::vector<Instruction>& code = module.instructions();
  // The variable moves to the end of the globals, after its new type.
  code.erase(std::remove_if(code.begin(), code.end(),
                            [&](const Instruction& i) {
                              return i.opcode == spv::OpVariable && i.operands[1] == variable;
                            }),
             code.end());
  code.insert(std::find_if(code.begin(), code.end(),
                           [](const Instruction& i) { return i.opcode == spv::OpFunction; }),
              Instruction{spv::OpVariable, {privatePointer, variable, spv::Private}});
  // An access chain's result pointer must have the storage class of its base, so each chain into
  // the variable switches to the private pointer type of the same element.
  for (Instruction& i : code) {
    if ((i.opcode == spv::OpAccessChain || i.opcode == spv::OpInBoundsAccessChain) &&
        i.operands.size() >= 3 && i.operands[2] == variable)
      i.operands[0] = privateChains[i.operands[0]];
  }
  // The location or built-in moves to the carrier; the interface lists it.
  for (Instruction& i : code) {
    // Other decorations stay with the old variable. ApplyInterfacePass afterwards reads the
    // location from the carrier to find clashes.
    if (i.opcode == spv::OpDecorate && i.operands.size() >= 2 && i.operands[0] == variable &&
        (i.operands[1] == spv::Location || i.operands[1] == spv::BuiltIn))
      i.operands[0] = carrier;
    if (i.opcode == spv::OpEntryPoint && i.operands.size() >= 3) {
      size_t interfaceStart = 0;
      // The interface ids follow the entry point's name, whose length varies. Starting past it
      // keeps a word of the name that happens to equal the id from being replaced.
      ReadLiteral(i.operands, 2, &interfaceStart);
      std::replace(i.operands.begin() + static_cast<long>(interfaceStart), i.operands.end(),
                   variable, carrier);
    }
  }

  const uint32_t entry = EntryFunction(module);
  std::vector<Instruction> rewritten;
  rewritten.reserve(code.size() + 8);
  // inEntry holds from the entry's OpFunction to the next function; atEntryStart holds from its
  // first label to the first instruction that is not a variable.
  bool inEntry = false, atEntryStart = false;
  for (size_t at = 0; at < code.size(); ++at) {
    Instruction& i = code[at];
    if (i.opcode == spv::OpFunction) inEntry = i.operands[1] == entry;
    // SPIR-V wants a function's variables at the head of its first block, so the input copy waits
    // until they have passed.
    if (inEntry && atEntryStart && i.opcode != spv::OpVariable) {
      atEntryStart = false;
      if (storage == spv::Input) {
        std::vector<Instruction> copy;
        const uint32_t loaded = module.newId();
        copy.push_back({spv::OpLoad, {wantedType, loaded, carrier}});
        // For the facing flag this loads the bool carrier, selects 1 or -1 and stores that in the
        // private float.
        const uint32_t converted = Convert(module, copy, types, loaded, wanted, ownType, own);
        copy.push_back({spv::OpStore, {variable, converted}});
        rewritten.insert(rewritten.end(), copy.begin(), copy.end());
      }
    }
    // Each return in the entry gets its own copy, so an early return delivers the output too.
    if (inEntry && i.opcode == spv::OpReturn && storage == spv::Output) {
      std::vector<Instruction> copy;
      const uint32_t loaded = module.newId();
      copy.push_back({spv::OpLoad, {ownType, loaded, variable}});
      const uint32_t converted = Convert(module, copy, types, loaded, own, wantedType, wanted);
      copy.push_back({spv::OpStore, {carrier, converted}});
      rewritten.insert(rewritten.end(), copy.begin(), copy.end());
    }
    const uint16_t opcode = i.opcode;
    rewritten.push_back(std::move(i));  // the old list goes
    // Only the label right after OpFunction counts, which works because an entry point has no
    // parameters between the two. Labels of later blocks follow other instructions, so the input
    // is copied just once.
    if (inEntry && opcode == spv::OpLabel && !atEntryStart && rewritten.size() >= 2 &&
        rewritten[rewritten.size() - 2].opcode == spv::OpFunction)
      atEntryStart = true;
  }
  code = std::move(rewritten);
  return carrier;
}

}  // namespace platform::shader
