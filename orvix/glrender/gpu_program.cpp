// GPU program resources: the script's constant declarations, the register
// files of the profiles, and the register blocks.
#include "orvix/glrender/gpu_program.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file_stream.h"

namespace orvix::glrender {

namespace {

constexpr uint32_t kPathBuffer = 260;

// One hook for the whole process. While it is null, loadToDevice still succeeds but leaves the
// program without constants.
GPUProgramScriptStep scriptStep = nullptr;

// A register range [index, index + count) inside a file of `size`.
bool InFile(int64_t index, int64_t count, int64_t size) {
  // The 64-bit parameters keep index + count from overflowing for any pair of 32-bit values. Index
  // 250 with count 8 ends at 258 and is refused in a file of 256; a count of zero is refused too.
  return index >= 0 && count > 0 && index + count <= size;
}

int32_t FileOf(const GPURegisterFiles& files, int32_t set) {
  switch (set) {
    case 0: return files.bools;
    case 1: return files.ints;
    case 2: return files.floats;
    default: return files.samplers;
  }
}

}  // namespace

GPURegisterFiles RegisterFilesOf(const std::string& profile, int32_t type) {
  GPURegisterFiles files;
  // The profile's first letter decides when there is one; only an empty profile falls back to
  // type, where 0 means vertex.
  const bool vertex = profile.empty() ? type == 0 : profile[0] == 'v';
  if (vertex) {
    files.floats = 256;
    files.samplers = 4;
    return files;
  }
  // rfind with position 0 can match only at the start, so it is a prefix test: "ps_2_0" gets 32
  // float registers.
  if (profile.rfind("ps_1_", 0) == 0)
    files.floats = 8;
  else if (profile.rfind("ps_2_", 0) == 0)
    files.floats = 32;
  else
    files.floats = 224;  // ps_3_0, and the largest for a name not known
  return files;
}

void SetGPUProgramScriptStep(GPUProgramScriptStep step) { scriptStep = step; }

bool GPUProgram2::loadFromSource() {
  if (!q5Resource::loadFromSource()) return false;
  scriptBytes_.clear();
  if (orvix::kernel::FileStream* stream = getSourceStream()) {
    const uint8_t* bytes = stream->getBuffer();
    // The text is copied because the script step runs later, in loadToDevice. A stream without a
    // buffer leaves the text empty, and the load still succeeds.
    if (bytes != nullptr) scriptBytes_.assign(reinterpret_cast<const char*>(bytes), stream->size());
  }
  return true;
}

bool GPUProgram2::loadToDevice() {
  q5Resource::loadToDevice();
  // Cleared first, so that loading again does not append a second set of the same constants.
  clearConstants();
  if (scriptStep != nullptr && !scriptBytes_.empty()) scriptStep(*this, scriptBytes_);
  // The text serves one run: another loadToDevice needs loadFromSource before it, or it ends with
  // no constants.
  scriptBytes_.clear();
  return true;
}

// Makes a relative name complete with the resource's path, then prefers a compiled twin:
// "fx/water.lua" opens "fx/water.le" when that file exists. An extension in capitals matches as
// well.
bool GPUProgram2::openSource() {
  std::string name = getFileName();
  if (name.empty()) return true;
  if (name[0] != '/') {
    char joined[kPathBuffer];
    if (CombinePath(name.c_str(), getPath(), joined, sizeof joined) != nullptr) name = joined;
  }
  const size_t dot = name.rfind('.');
  // A dot followed by a slash belongs to a directory, so "fx.d/water" counts as having no
  // extension.
  if (dot != std::string::npos && name.find('/', dot) == std::string::npos) {
    std::string extension = name.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "lua") {
      const std::string twin = name.substr(0, dot + 1) + "le";
      if (q5Kernel_IsFileExist(twin.c_str())) name = twin;
    }
  }
  setFileName(name.c_str());
  return q5Resource::openSource();
}

void GPUProgram2::addConstant(const char* name, int32_t tag) {
  // Each change to the list raises the revision, which lets a holder of derived data notice it.
  // Adding may also move the vector's elements, so pointers from getConstant do not outlive it.
  ++constantsRevision_;
  GPUProgramConstant constant;
  constant.name = name != nullptr ? name : "";
  constant.tag = tag;
  constants_.push_back(std::move(constant));
}

void GPUProgram2::addConstantDef(const char* name, int32_t tag, const char* defText,
                                 int32_t count) {
  addConstant(name, tag);
  constants_.back().defText = defText != nullptr ? defText : "";
  constants_.back().registerIndex = count;
}

void GPUProgram2::addConstantAsm(const char* name, int32_t tag, int32_t reg) {
  addConstant(name, tag);
  constants_.back().registerIndex = reg;
  constants_.back().registerCount = 1;
}

void GPUProgram2::addConstantAsmDef(const char* name, int32_t tag, const char* defText,
                                    int32_t count, int32_t reg) {
  addConstantDef(name, tag, defText, 0);
  constants_.back().registerIndex = reg;
  // A count of zero or less still takes one register, as InFile would otherwise refuse the
  // constant.
  constants_.back().registerCount = count > 0 ? count : 1;
}

// Of several constants with the same name the first declared is returned.
const GPUProgramConstant* GPUProgram2::getConstant(const char* name) const {
  if (name == nullptr) return nullptr;
  for (const GPUProgramConstant& constant : constants_)
    if (constant.name == name) return &constant;
  return nullptr;
}

void GPUProgram2::clearConstants() {
  ++constantsRevision_;
  constants_.clear();
  registerBlocks_.clear();
  floatRegisterCount_ = 0;
}

// Drops each constant whose registers do not fit the profile's file, with an Error line, and then
// builds the blocks from those left. It must run after the registers are resolved, since
// buildRegisterBlocks does no range check of its own.
void GPUProgram2::finishConstants() {
  const GPURegisterFiles files = RegisterFilesOf(profile, type);
  for (auto it = constants_.begin(); it != constants_.end();) {
    const int32_t size = FileOf(files, it->registerSet);
    if (InFile(it->registerIndex, it->registerCount, size)) {
      ++it;
      continue;
    }
    orvix::kernel::LogError(
        "[GPUProgram2::loadToDevice](%s) constant %s: registers %d to %d outside the %d of set "
        "%d.\r\n",
        getFileName(), it->name.c_str(), it->registerIndex,
        static_cast<int32_t>(static_cast<int64_t>(it->registerIndex) + it->registerCount - 1), size,
        it->registerSet);
    // erase returns the next element, so the iterator is not advanced on this path.
    it = constants_.erase(it);
  }
  buildRegisterBlocks();
}

// Joins the float constants' registers into contiguous blocks and gives each constant the index of
// its block. Constants at 0 to 3, 4 to 7 and 10 to 11 give the blocks [0, 8) and [10, 12) and a
// floatRegisterCount_ of 12. Constants of other sets keep block -1.
void GPUProgram2::buildRegisterBlocks() {
  ++constantsRevision_;
  registerBlocks_.clear();
  floatRegisterCount_ = 0;
  if (constants_.empty()) return;
  struct Range {
    int32_t start, end;
  };
  std::vector<Range> ranges;
  for (GPUProgramConstant& constant : constants_) {
    constant.block = -1;
    if (constant.registerSet != 2) continue;
    const int32_t end = constant.registerIndex + constant.registerCount;
    floatRegisterCount_ = std::max(floatRegisterCount_, end);
    ranges.push_back({constant.registerIndex, end});
  }
  // Only ranges that touch end to start merge; overlapping or equal ranges
  // stay apart, and an empty one disappears into its neighbour.
  bool merged = true;
  // A merge can make a range touch one that was already passed over, so passes repeat until one
  // merges nothing.
  while (merged && ranges.size() >= 2) {
    merged = false;
    for (size_t r = 0; r < ranges.size(); ++r) {
      const Range range = ranges[r];
      for (size_t q = 0; q < ranges.size(); ++q) {
        Range& other = ranges[q];
        if (other.end == range.start) {
          other.end = range.end;
        } else if (other.start == range.end && other.start != range.start) {
          other.start = range.start;
        } else {
          continue;
        }
        ranges.erase(ranges.begin() + static_cast<long>(r));
        merged = true;
        // The erase moved the next range into slot r, so r steps back to visit it. At 0 the
        // unsigned value wraps, and the loop's ++r brings it back to 0.
        --r;
        break;
      }
    }
  }
  // Blocks share their index with ranges. Of two equal ranges the first takes both constants, and
  // the second's block stays empty with no values.
  registerBlocks_.resize(ranges.size());
  for (GPUProgramConstant& constant : constants_) {
    if (constant.registerSet != 2) continue;
    // The first range that holds the constant whole: one that holds only
    // its first register (an overlapping neighbour) would leave its last
    // registers outside the block's values.
    const int32_t end = constant.registerIndex + constant.registerCount;
    for (size_t i = 0; i < ranges.size(); ++i) {
      if (constant.registerIndex < ranges[i].start || end > ranges[i].end) continue;
      GPURegisterBlock& block = registerBlocks_[i];
      if (block.values.empty()) {
        block.startRegister = ranges[i].start;
        block.registerCount = ranges[i].end - ranges[i].start;
        block.values.assign(static_cast<size_t>(block.registerCount) * 4, 0.0f);
      }
      constant.block = static_cast<int32_t>(i);
      break;
    }
  }
}

}  // namespace orvix::glrender
