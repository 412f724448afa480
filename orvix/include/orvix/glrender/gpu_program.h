#pragma once
// A GPU program resource: a vertex or pixel program whose script sets its
// kind, source syntax ("hlsl" or "asm"), profile, entry point and text and
// declares the constants that render code sets by name. Each device has its
// form; the compile resolves the constants to registers, refuses those
// outside the profile's register files and gathers the float ones into
// blocks of touching registers.
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/kernel/resource.h"

namespace orvix::glrender {

// A declared constant. Register sets: 0 boolean, 1 integer vector, 2 float
// vector, 3 sampler.
struct GPUProgramConstant {
  int32_t tag = 0;  // the automatic-constant code
  std::string name;
  std::string defText;  // argument text of the "Def" forms
  int32_t registerSet = 2;
  int32_t registerIndex = 0;
  int32_t registerCount = -1;
  // The register block holding a float constant's registers; -1 for a
  // constant of another set.
  int32_t block = -1;

  // The light slot or texture unit an indexed automatic code addresses: the
  // first character of the argument text when it is a decimal digit, else
  // 0 ("12" gives 1, "x3" 0).
  int32_t argumentIndex() const {
    return !defText.empty() && defText[0] >= '0' && defText[0] <= '9' ? defText[0] - '0' : 0;
  }
};

// A run of touching float registers and their values.
struct GPURegisterBlock {
  int32_t startRegister = 0;
  int32_t registerCount = 0;
  std::vector<float> values;  // 4 floats a register
};

// How many registers of each set a profile has ("vs_2_0", "ps_3_0", ...);
// for a profile not known, the largest files of the program's kind.
struct GPURegisterFiles {
  int32_t floats = 0;
  int32_t ints = 16;
  int32_t bools = 16;
  int32_t samplers = 16;
};
GPURegisterFiles RegisterFilesOf(const std::string& profile, int32_t type);

class GPUProgram2;

// The script functions "AddShaderInclude" and "AddShaderMacro": texts kept
// for the whole process under their names (a later one replaces), given to
// every later compile. A null name is ignored, a null text stored as empty.
void AddShaderInclude(const char* name, const char* text);
void AddShaderMacro(const char* name, const char* definition);

// The program's script step: the script's bytes (a ".le" container or
// plain text) run with the program in "orvix_load".gpuprogram2, filling its
// fields and constants. The script runtime's layer installs it; until then
// programs keep the fields their makers set.
using GPUProgramScriptStep = void (*)(GPUProgram2& program, const std::string& scriptBytes);
void SetGPUProgramScriptStep(GPUProgramScriptStep step);

class GPUProgram2 : public orvix::kernel::q5Resource {
 public:
  ~GPUProgram2() override = default;
  // A number that no other program of the process has had. The devices'
  // constant buffers know the bound program by it: a freed program's
  // address may come back as the next program's.
  uint64_t programSerial() const { return serial_; }

  // The resolved file name: a relative one joined to the directory, and a
  // ".lua" script replaced by its encoded ".le" twin when that exists.
  bool openSource() override;
  // On the loader's thread: the script's bytes only.
  bool loadFromSource() override;
  // On the thread that owns the device, in its device step: the script
  // runs (the one script state is the main thread's); the device forms
  // then compile.
  bool loadToDevice() override;

  // The four forms a script declares a constant with.
  void addConstant(const char* name, int32_t tag);
  void addConstantDef(const char* name, int32_t tag, const char* defText, int32_t count);
  void addConstantAsm(const char* name, int32_t tag, int32_t reg);
  void addConstantAsmDef(const char* name, int32_t tag, const char* defText, int32_t count,
                         int32_t reg);
  virtual void useMacro(const char* name) {}

  // The first constant of that exact name, or null.
  const GPUProgramConstant* getConstant(const char* name) const;
  const std::vector<GPUProgramConstant>& constants() const { return constants_; }
  // The list to change: taking it counts as a change of the list (take it
  // again for each change rather than keeping the reference).
  std::vector<GPUProgramConstant>& mutableConstants() {
    ++constantsRevision_;
    return constants_;
  }
  // Changes whenever the constant list may have changed; what is made from
  // the list is made again when it differs.
  uint64_t constantsRevision() const { return constantsRevision_; }
  const std::vector<GPURegisterBlock>& registerBlocks() const { return registerBlocks_; }
  // One past the highest float register a constant uses.
  int32_t floatRegisterCount() const { return floatRegisterCount_; }

  // Once the constants have their registers: drops, with an Error line,
  // every constant whose range does not lie in the profile's register file
  // of its set, then builds the register blocks.
  void finishConstants();

  // What the script sets ("_nType", "_sSyntaxCode", "_sProfile", "_sEntry",
  // "_sSource").
  int32_t type = 0;  // 0 vertex program, other values pixel program
  std::string syntaxCode;
  std::string profile;
  std::string entry;
  std::string source;

 protected:
  void clearConstants();
  const std::string& scriptBytes() const { return scriptBytes_; }
  // Contiguous float ranges merged where one ends where another starts;
  // each float constant points to the first block that holds all of its
  // registers.
  void buildRegisterBlocks();

 private:
  static uint64_t nextProgramSerial();
  const uint64_t serial_ = nextProgramSerial();
  std::string scriptBytes_;
  std::vector<GPUProgramConstant> constants_;
  uint64_t constantsRevision_ = 0;
  std::vector<GPURegisterBlock> registerBlocks_;
  int32_t floatRegisterCount_ = 0;
};

}  // namespace orvix::glrender
