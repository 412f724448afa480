// The D3DX shader functions over the shader library: assembly to bytecode
// with its constant table, HLSL to our container with a constant table,
// errors as bounded text, includes through the caller's handler only, and
// the device side's way back to the translated program.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "d3dx/d3dx_constant_table_data.h"
#include "d3dx/d3dx_shader_compile.h"
#include "d3dx/d3dx_shader_container.h"
#include "d3dx/d3dx_shader_objects.h"
#include "platform/d3d9/d3dx9_shader.h"
#include "support/shader_fixtures.h"

namespace {

namespace fx = orvix::test::shader_fixtures;
namespace d3dx = orvix::glrender::d3dx;

// Releases what the calls handed out.
template <typename T>
struct Held {
  // Owns one reference, released at the end of the scope, also when an ASSERT leaves the test
  // early. out() hands over the bare slot without releasing what is in it, so each Held takes one
  // result only.
  T* object = nullptr;
  ~Held() {
    if (object != nullptr) object->Release();
  }
  T** out() { return &object; }
};

// Reads up to the first NUL, so the buffer must hold terminated text. Null gives an empty string,
// which lets failure messages call this when no error buffer was made.
std::string TextOf(ID3DXBuffer* buffer) {
  if (buffer == nullptr) return "";
  return static_cast<const char*>(buffer->GetBufferPointer());
}

// An include handler over a map that counts what it hands out and takes back.
class MapInclude : public ID3DXInclude {
 public:
  explicit MapInclude(std::map<std::string, std::string> texts) : texts_(std::move(texts)) {}
  // Hands out a pointer into the map's own string, not a copy, so it holds as long as the handler
  // lives. An unknown name fails before the outputs or the counter are touched.
  HRESULT Open(D3DXINCLUDE_TYPE, LPCSTR name, LPCVOID, LPCVOID* data, UINT* bytes) override {
    auto found = texts_.find(name);
    if (found == texts_.end()) return E_FAIL;
    *data = found->second.data();
    *bytes = static_cast<UINT>(found->second.size());
    ++open;
    return S_OK;
  }
  // The map keeps the texts, so there is nothing to free; the count is compared with open to show
  // that what was opened was given back.
  HRESULT Close(LPCVOID) override {
    ++closed;
    return S_OK;
  }
  int open = 0;
  int closed = 0;

 private:
  std::map<std::string, std::string> texts_;
};

// A missing name fails the test but still returns a zeroed description, so the caller's own checks
// run on. The table must not be null, as it is used at once.
D3DXCONSTANT_DESC DescOf(ID3DXConstantTable* table, const char* name) {
  D3DXCONSTANT_DESC desc{};
  // On input this is the room in desc, counted in descriptions.
  UINT count = 1;
  D3DXHANDLE handle = table->GetConstantByName(nullptr, name);
  EXPECT_NE(handle, nullptr) << name;
  if (handle != nullptr) EXPECT_EQ(table->GetConstantDesc(handle, &desc, &count), D3D_OK);
  return desc;
}

TEST(D3DXShader, AssemblyGivesBytecodeWithTheTableForRelativeConstants) {
  Held<ID3DXBuffer> code, errors;
  ASSERT_EQ(
      D3DXAssembleShader(fx::kVsMovaRelative, 0, nullptr, nullptr, 0, code.out(), errors.out()),
      D3D_OK)
      << TextOf(errors.object);
  ASSERT_NE(code.object, nullptr);
  EXPECT_EQ(errors.object, nullptr);
  const auto* tokens = static_cast<const DWORD*>(code.object->GetBufferPointer());
  // The version token of vs_2_0: 0xFFFE in the high word marks a vertex shader, 02 and 00 are the
  // major and minor version.
  EXPECT_EQ(tokens[0], 0xFFFE0200u);
  Held<ID3DXConstantTable> table;
  ASSERT_EQ(D3DXGetShaderConstantTable(tokens, table.out()), D3D_OK);
  const D3DXCONSTANT_DESC c = DescOf(table.object, "c");
  EXPECT_EQ(c.RegisterSet, D3DXRS_FLOAT4);
  EXPECT_EQ(c.RegisterIndex, 0u);
  // The table describes a single array c over c0 to c255, not separate constants for the registers
  // named in the text.
  EXPECT_EQ(c.RegisterCount, 256u);
  EXPECT_EQ(c.Class, D3DXPC_VECTOR);
  EXPECT_EQ(c.Type, D3DXPT_FLOAT);
  // One element is one row of four floats and fills one register, so 256 elements match the 256
  // registers above.
  EXPECT_EQ((std::vector<UINT>{c.Rows, c.Columns, c.Elements}), (std::vector<UINT>{1, 4, 256}));
  // The bytecode goes to the device's translator through the bytecode path.
  const platform::shader::Result translated = d3dx::TranslateShaderFunction(tokens);
  EXPECT_TRUE(translated.ok);
  EXPECT_EQ(translated.program.stage, platform::shader::Stage::Vertex);
}

TEST(D3DXShader, CompileGivesOurContainerAndATableOfTheUsedConstants) {
  // The added constant has a register of its own but no use in the shader, so it must be missing
  // from the table further down.
  const std::string source = std::string(fx::kHlslPsLerp) + "float4 Unused : register(c7);\n";
  Held<ID3DXBuffer> code, errors;
  Held<ID3DXConstantTable> table;
  // The length is passed here without the terminating NUL; the other compile tests pass 0 with
  // NUL-terminated text.
  ASSERT_EQ(D3DXCompileShader(source.c_str(), static_cast<UINT>(source.size()), nullptr, nullptr,
                              "main", "ps_2_0", 0, code.out(), errors.out(), table.out()),
            D3D_OK)
      << TextOf(errors.object);
  ASSERT_NE(code.object, nullptr);
  ASSERT_NE(table.object, nullptr);
  const auto* tokens = static_cast<const DWORD*>(code.object->GetBufferPointer());
  EXPECT_EQ(tokens[0], d3dx::kShaderContainerMagic);
  // Direct3D bytecode starts with 0xFFFE or 0xFFFF in the high word. The container's first token
  // must have neither, or the two forms could not be told apart by that token.
  EXPECT_NE(tokens[0] >> 16, 0xFFFEu);
  EXPECT_NE(tokens[0] >> 16, 0xFFFFu);
  // The buffer size is in bytes, so size / 4 - 1 is the index of the last token. The container
  // closes with the same end token as bytecode.
  EXPECT_EQ(tokens[code.object->GetBufferSize() / 4 - 1], 0x0000FFFFu);

  const D3DXCONSTANT_DESC blend = DescOf(table.object, "Blend");
  EXPECT_EQ(blend.RegisterSet, D3DXRS_FLOAT4);
  EXPECT_EQ((std::vector<UINT>{blend.RegisterIndex, blend.RegisterCount}),
            (std::vector<UINT>{0, 1}));
  EXPECT_EQ(blend.Class, D3DXPC_VECTOR);
  EXPECT_EQ(blend.Type, D3DXPT_FLOAT);
  EXPECT_EQ((std::vector<UINT>{blend.Rows, blend.Columns}), (std::vector<UINT>{1, 4}));
  const D3DXCONSTANT_DESC second = DescOf(table.object, "Second");
  EXPECT_EQ(second.RegisterSet, D3DXRS_SAMPLER);
  EXPECT_EQ(second.RegisterIndex, 1u);
  // The sampler index is the register number, s1 here, and not the constant's place in the table.
  EXPECT_EQ(table.object->GetSamplerIndex(table.object->GetConstantByName(nullptr, "Second")), 1u);
  EXPECT_EQ(table.object->GetConstantByName(nullptr, "Unused"), nullptr);
  EXPECT_EQ(table.object->GetConstantByName(nullptr, "Missing"), nullptr);
  D3DXCONSTANTTABLE_DESC tableDesc{};
  ASSERT_EQ(table.object->GetDesc(&tableDesc), D3D_OK);
  // The table carries the real version, ps_2_0, although the function's first token is the
  // container's own.
  EXPECT_EQ(tableDesc.Version, 0xFFFF0200u);
  // Blend and Second are among the three; the unused constant is not counted.
  EXPECT_EQ(tableDesc.Constants, 3u);

  // The table is in the container too, and the device's translator takes
  // the stored program.
  Held<ID3DXConstantTable> again;
  ASSERT_EQ(D3DXGetShaderConstantTable(tokens, again.out()), D3D_OK);
  EXPECT_EQ(DescOf(again.object, "Blend").RegisterIndex, 0u);
  const platform::shader::Result stored = d3dx::TranslateShaderFunction(tokens);
  // The same source translated without the container. Equal GLSL and SPIR-V show that packing and
  // unpacking changed nothing.
  const platform::shader::Result direct =
      platform::shader::TranslateHlsl("memory", source, "ps_2_0", "main", {}, nullptr);
  ASSERT_TRUE(stored.ok);
  EXPECT_EQ(stored.program.glsl, direct.program.glsl);
  EXPECT_EQ(stored.program.spirv, direct.program.spirv);
  EXPECT_EQ(stored.program.stage, platform::shader::Stage::Pixel);
  EXPECT_EQ(stored.program.profile, "ps_2_0");
  EXPECT_EQ(stored.program.constants.size(), 3u);
}

TEST(D3DXShader, MatricesAndArraysDescribeTheirShape) {
  // The entry with a null name ends the list. BONES sets the array size that the Bones checks
  // below depend on.
  const D3DXMACRO macros[] = {{"BONES", "2"}, {nullptr, nullptr}};
  Held<ID3DXBuffer> code, errors;
  Held<ID3DXConstantTable> table;
  ASSERT_EQ(D3DXCompileShader(fx::kHlslSkinned, 0, macros, nullptr, "main", "vs_2_0", 0, code.out(),
                              errors.out(), table.out()),
            D3D_OK)
      << TextOf(errors.object);
  const D3DXCONSTANT_DESC matrix = DescOf(table.object, "WorldViewProjection");
  // Four rows by four columns take four registers, c0 to c3.
  EXPECT_EQ(
      (std::vector<UINT>{matrix.RegisterIndex, matrix.RegisterCount, matrix.Rows, matrix.Columns}),
      (std::vector<UINT>{0, 4, 4, 4}));
  EXPECT_EQ(matrix.Class, D3DXPC_MATRIX_COLUMNS);
  const D3DXCONSTANT_DESC bones = DescOf(table.object, "Bones");
  // Two elements share six registers, so one bone takes three: c10 to c12, then c13 to c15.
  EXPECT_EQ((std::vector<UINT>{bones.RegisterIndex, bones.RegisterCount, bones.Elements}),
            (std::vector<UINT>{10, 6, 2}));
}

TEST(D3DXShader, AFailedCompileGivesErrorsAndNothingElse) {
  const char source[] = "float4 main() : COLOR0 { return undeclared; }\n";
  Held<ID3DXBuffer> code, errors;
  Held<ID3DXConstantTable> table;
  // All three outputs are asked for, so the checks below can tell a null left by the failure from
  // one that was never requested.
  EXPECT_EQ(D3DXCompileShader(source, 0, nullptr, nullptr, "main", "ps_2_0", 0, code.out(),
                              errors.out(), table.out()),
            E_FAIL);
  EXPECT_EQ(code.object, nullptr);
  EXPECT_EQ(table.object, nullptr);
  ASSERT_NE(errors.object, nullptr);
  const std::string text = TextOf(errors.object);
  // A search from position 0 that must return 0 tests for a prefix. Source from memory is reported
  // under the name "memory", with its line number in brackets.
  EXPECT_EQ(text.rfind("memory(1): error: ", 0), 0u) << text;
  EXPECT_NE(text.find("undeclared"), std::string::npos) << text;
  // The extra byte is the terminating NUL, which GetBufferSize counts.
  EXPECT_EQ(errors.object->GetBufferSize(), text.size() + 1);

  Held<ID3DXBuffer> asmCode, asmErrors;
  // The assembler follows the same pattern: no code, and an error text that names the refused
  // instruction.
  EXPECT_EQ(D3DXAssembleShader("ps_1_4\ntexld r0, t0\n", 0, nullptr, nullptr, 0, asmCode.out(),
                               asmErrors.out()),
            E_FAIL);
  EXPECT_EQ(asmCode.object, nullptr);
  EXPECT_NE(TextOf(asmErrors.object).find("texld"), std::string::npos);
}

TEST(D3DXShader, ErrorTextIsCutToItsBound) {
  // A thousand lines of 41 characters make over 41,000 characters, more than the buffer may hold.
  const std::vector<std::string> lines(1000, "memory(1): error: one of very many errors");
  Held<ID3DXBuffer> buffer;
  // The function returns a new buffer directly, so Held takes over its reference by assignment.
  buffer.object = d3dx::MakeErrorBuffer(lines);
  EXPECT_EQ(buffer.object->GetBufferSize(), d3dx::kLongestErrorText);
  // The last byte within the bound is kept for the NUL, so the text is one shorter than the buffer
  // even when cut.
  EXPECT_EQ(TextOf(buffer.object).size(), d3dx::kLongestErrorText - 1);
}

TEST(D3DXShader, IncludesResolveThroughTheHandlerAlone) {
  // The first text includes the second, so a single include in the shader takes the handler
  // through two levels.
  MapInclude include({{"common.fxh", "#include \"scale.fxh\"\n#define FACTOR 0.5\n"},
                      {"scale.fxh", "float4 Scale(float4 c) { return c * 2; }\n"}});
  Held<ID3DXBuffer> code, errors;
  EXPECT_EQ(D3DXCompileShader(fx::kHlslIncludes, 0, nullptr, &include, "main", "ps_2_0", 0,
                              code.out(), errors.out(), nullptr),
            D3D_OK)
      << TextOf(errors.object);
  // The exact number of opens is left to the preprocessor, but each one needs its Close, and two
  // names need at least two opens.
  EXPECT_EQ(include.open, include.closed);
  EXPECT_GE(include.open, 2);

  // Without a handler no include resolves, not even a file of that name.
  Held<ID3DXBuffer> noCode, noErrors;
  EXPECT_EQ(D3DXCompileShader(fx::kHlslIncludes, 0, nullptr, nullptr, "main", "ps_2_0", 0,
                              noCode.out(), noErrors.out(), nullptr),
            E_FAIL);
  EXPECT_NE(TextOf(noErrors.object).find("common.fxh"), std::string::npos);
  Held<ID3DXBuffer> asmCode, asmErrors;
  // An absolute path that exists on many Linux systems. The error must name it, which shows that
  // the assembler did not read it from disk.
  EXPECT_EQ(D3DXAssembleShader("ps_2_0\n#include \"/etc/hostname\"\nmov oC0, c0\n", 0, nullptr,
                               nullptr, 0, asmCode.out(), asmErrors.out()),
            E_FAIL);
  EXPECT_NE(TextOf(asmErrors.object).find("/etc/hostname"), std::string::npos);
}

TEST(D3DXShader, ContainerRoundTripsAndRefusesDamage) {
  platform::shader::Program program;
  program.stage = platform::shader::Stage::Pixel;
  program.profile = "ps_3_0";
  // The 0xFF bytes here and the words 0x0000FFFF and 0xFFFFFFFF in the SPIR-V are the hard cases:
  // stored as they are, some would read as the end token.
  program.glsl = std::string("#version 410\n") + std::string(300, '\xFF');
  program.spirv = {0x07230203u, 0x0000FFFFu, 0xFFFFFFFFu};
  program.floatRegisters = 12;
  // The last four bytes, FF FF 00 00, form 0x0000FFFF when read as a little-endian token, so the
  // table needs the same protection as the program.
  const std::vector<uint8_t> table = {1, 2, 3, 4, 0xFF, 0xFF, 0, 0};
  std::vector<uint32_t> tokens = d3dx::WriteShaderContainer(program, table);
  // No token inside reads as the end token.
  for (size_t i = 0; i + 1 < tokens.size(); ++i) EXPECT_NE(tokens[i], 0x0000FFFFu) << i;
  // Only a pointer goes in, so the size must come from the tokens themselves. It is in bytes,
  // hence the factor of 4.
  EXPECT_EQ(d3dx::ShaderFunctionBytes(tokens.data()), tokens.size() * 4);
  platform::shader::Program read;
  std::vector<uint8_t> readTable;
  const auto* bytes = reinterpret_cast<const uint8_t*>(tokens.data());
  ASSERT_TRUE(d3dx::ReadShaderContainer(bytes, tokens.size() * 4, read, readTable));
  EXPECT_EQ(read.glsl, program.glsl);
  EXPECT_EQ(read.spirv, program.spirv);
  EXPECT_EQ(read.profile, program.profile);
  EXPECT_EQ(read.floatRegisters, 12);
  EXPECT_EQ(readTable, table);
  // Dropping just the final token is enough for a refusal; the reader does not accept a container
  // without its end.
  EXPECT_FALSE(d3dx::ReadShaderContainer(bytes, tokens.size() * 4 - 4, read, readTable));
  // A length past the container stops at its end token.
  std::vector<uint32_t> longer = tokens;
  longer[1] += 30;
  // Zero means that no size could be found. It can't be a real size, since even the end token
  // takes four bytes.
  EXPECT_EQ(d3dx::ShaderFunctionBytes(longer.data()), 0u);
  // The bytes pointer looks into this same vector, so the next read sees the change. A token with
  // its top bit set can never equal 0x0000FFFF; clearing that bit makes the reader refuse the
  // container.
  tokens[3] &= 0x7FFFFFFFu;
  EXPECT_FALSE(d3dx::ReadShaderContainer(bytes, tokens.size() * 4, read, readTable));
}

TEST(D3DXShader, BytecodeSizeSkipsCommentsThatHoldTheEndToken) {
  // The second token opens a comment of two tokens, and both look like the end token. The fifth is
  // the real end, giving 5 * 4 = 20 bytes; stopping at the first match would give 12.
  const DWORD tokens[] = {0xFFFF0200, 0x0002FFFE, 0x0000FFFF, 0x0000FFFF, 0x0000FFFF};
  EXPECT_EQ(d3dx::ShaderFunctionBytes(tokens), 20u);
}

// Builds a table blob for the refusal cases from a written one.
std::vector<uint8_t> WrittenTable() {
  // Holds one matrix and one sampler, in that order. The read-back test indexes them by position
  // and the damage offsets count on two records, so a change here moves both.
  d3dx::ConstantTableData data;
  data.creator = "test";
  data.version = 0xFFFE0300;
  platform::shader::Constant matrix;
  matrix.name = "Matrix";
  matrix.registerIndex = 4;
  matrix.registerCount = 4;
  matrix.constantClass = platform::shader::ConstantClass::MatrixColumns;
  matrix.rows = 4;
  matrix.columns = 4;
  platform::shader::Constant sampler;
  sampler.name = "Map";
  sampler.set = platform::shader::RegisterSet::Sampler;
  sampler.registerIndex = 2;
  sampler.constantClass = platform::shader::ConstantClass::Object;
  sampler.type = platform::shader::ConstantType::SamplerCube;
  data.constants = {matrix, sampler};
  return d3dx::WriteConstantTable(data);
}

TEST(D3DXShader, ConstantTableReadsBackWhatWasWritten) {
  const std::vector<uint8_t> blob = WrittenTable();
  d3dx::ConstantTableData read;
  ASSERT_TRUE(d3dx::ReadConstantTable(blob.data(), blob.size(), read));
  EXPECT_EQ(read.creator, "test");
  EXPECT_EQ(read.version, 0xFFFE0300u);
  // Stops the test on a wrong count, because the lines below index both entries.
  ASSERT_EQ(read.constants.size(), 2u);
  EXPECT_EQ(read.constants[0].name, "Matrix");
  EXPECT_EQ(read.constants[0].registerIndex, 4);
  EXPECT_EQ(read.constants[0].constantClass, platform::shader::ConstantClass::MatrixColumns);
  EXPECT_EQ(read.constants[1].set, platform::shader::RegisterSet::Sampler);
  EXPECT_EQ(read.constants[1].type, platform::shader::ConstantType::SamplerCube);
}

// One overwrite of a valid table: the first width bytes of value are copied to offset.
struct TableDamage {
  const char* label;
  size_t offset;  // where a 32-bit or 16-bit value is overwritten
  uint32_t value;
  int width;
};

TEST(D3DXShader, ConstantTableRefusesWhatLiesOutside) {
  const std::vector<uint8_t> blob = WrittenTable();
  const uint32_t size = static_cast<uint32_t>(blob.size());
  // The offsets follow the table's layout: a 28-byte header with the count at 12 and the records'
  // offset at 16, then 20-byte records with the name at +0, register set at +4 and type offset at
  // +12. Two records end at 28 + 40 = 68, where the first type begins with its class, followed by
  // its type at +2. A type at size - 8 starts inside the blob but runs past its end.
  const TableDamage damages[] = {
      {"count past the end", 12, 1000, 4}, {"records past the end", 16, size, 4},
      {"name past the end", 28, size, 4},  {"type past the end", 28 + 12, size - 8, 4},
      {"register set 4", 28 + 4, 4, 2},    {"a texture type", 28 + 40 + 2, 7, 2},
      {"class 6", 28 + 40, 6, 2},
  };
  for (const TableDamage& damage : damages) {
    // A fresh copy for each case, so that a refusal comes from this one change.
    std::vector<uint8_t> damaged = blob;
    // On a little-endian machine the low bytes of value come first, so a width of 2 writes the
    // whole small number and leaves the neighbouring field alone.
    std::memcpy(damaged.data() + damage.offset, &damage.value, damage.width);
    d3dx::ConstantTableData read;
    EXPECT_FALSE(d3dx::ReadConstantTable(damaged.data(), damaged.size(), read)) << damage.label;
  }
  // A name that runs to the end without its NUL.
  std::vector<uint8_t> cut = blob;
  d3dx::ConstantTableData read;
  uint32_t creator;
  // Bytes 4 to 7 of the header hold the offset of the creator string. Keeping creator - 1 bytes
  // drops that string and the byte just before it.
  std::memcpy(&creator, blob.data() + 4, 4);
  cut.resize(creator - 1);
  EXPECT_FALSE(d3dx::ReadConstantTable(cut.data(), cut.size(), read));
}

}  // namespace
