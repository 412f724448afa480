// Sequences of array operations, read from the input, on one vertex buffer
// in client memory and one index buffer object (in-memory GL), checked
// against a model: which units are in use and what bytes they hold. The
// free ranges must always be exactly the maximal free runs of the model, and
// every allocation must get the first run long enough, cut as the rules say.
// A second part builds shadow chains through a manager and frees them in
// any order; the chain links are walked after every step.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "arrays/array_managers.h"
#include "arrays/index_buffer.h"
#include "arrays/vertex_buffer.h"
#include "quiet_log.h"
#include "support/fake_gl_buffers.h"

namespace {

using namespace orvix::glrender;

// Hands out the input byte by byte. Reads past the end yield 0, so a short input never fails to
// decode; the step loops ask empty() to know when to stop.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ >= size_; }
  uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint32_t u16() { return byte() | uint32_t{byte()} << 8; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Aborting is what makes the fuzzer record the input as a failure, so each mismatch ends the run
// at the step that exposed it.
[[noreturn]] void fail(const char* what) {
  fprintf(stderr, "model mismatch: %s\n", what);
  abort();
}
void check(bool ok, const char* what) {
  if (!ok) fail(what);
}

// The buffer's units: in use or free, and what the model last wrote there.
struct UnitModel {
  std::vector<bool> used;

  // Runs come out in ascending offset order and never touch each other: used = {1,0,0,1,0} gives
  // {1,2} and {4,1}. Comparing this list with the store's own therefore also catches free
  // neighbours that were not merged.
  std::vector<BufferRange> freeRuns() const {
    std::vector<BufferRange> runs;
    for (uint32_t i = 0; i < used.size();) {
      if (used[i]) {
        ++i;
        continue;
      }
      uint32_t end = i;
      while (end < used.size() && !used[end]) ++end;
      runs.push_back({i, end - i});
      i = end;
    }
    return runs;
  }
  // First fit in offset order. A run that would leave fewer than kMinRemainder units behind is
  // handed out whole, so the result can be longer than n; length 0 means that nothing fits.
  // Callers keep n == 0 away, because every run would satisfy it.
  BufferRange expectedTake(uint32_t n) const {
    for (const BufferRange& run : freeRuns())
      if (run.length >= n)
        return run.length - n >= FreeRanges::kMinRemainder ? BufferRange{run.offset, n} : run;
    return {0, 0};
  }
  // Every unit in the range has to change state, so an overlap with a live range or a second free
  // stops here.
  void mark(BufferRange range, bool inUse) {
    for (uint32_t i = range.offset; i < range.offset + range.length; ++i) {
      check(used[i] != inUse, "unit handed out twice or freed twice");
      used[i] = inUse;
    }
  }
};

template <typename Array>
struct Live {
  // The range is the model's, which may be longer than the length asked for, and the array's
  // reported size is held to it.
  Array* array;
  BufferRange range;
};

void runBuffers(Input& in) {
  // Locals are destroyed in reverse order, so the index buffer goes before the target it points
  // to, and both go before the fake GL.
  orvix::test::FakeGLBuffers gl;
  GLBufferTarget target(GLBufferTarget::kElementArrayBuffer, "IIBManager",
                        GLBufferCalls::FromCapabilities());
  // Gives 1 to 4096 units, never an empty buffer.
  const uint32_t size = 1 + in.u16() % 4096;
  IVertexBufferDEFAULT vertices;
  IIndexBufferVBO indices(&target);
  if (!vertices.Init(size, BUFFER_SYSTEM_MEMORY, nullptr)) fail("vertex init");
  if (!indices.Init(size, BUFFER_STATIC, nullptr)) fail("index init");
  UnitModel vertexUnits{std::vector<bool>(size)};
  UnitModel indexUnits{std::vector<bool>(size)};
  // One byte per vertex unit, not cleared on a free: a new array is expected to show what earlier
  // holders of its units last wrote, or zero where nobody wrote.
  std::vector<uint8_t> bytes(size, 0);
  std::vector<Live<IVertexArray>> vertexArrays;
  std::vector<Live<IIndexArray>> indexArrays;

  // The cap of 200 steps bounds the time for one input. An operation that needs a live array when
  // there is none does nothing, and the free lists are still compared.
  for (int step = 0; step < 200 && !in.empty(); ++step) {
    const uint8_t op = in.byte() % 6;
    if (op == 0) {
      // Lengths run from 0 to size + 7, so empty requests and requests larger than the whole
      // buffer are tried too; both must return null.
      const uint32_t n = in.u16() % (size + 8);
      const BufferRange expected = n == 0 ? BufferRange{} : vertexUnits.expectedTake(n);
      IVertexArray* array = vertices.AllocVertexArray(in.byte() % 2 ? 0x80000003 : 0, n);
      check((array != nullptr) == (expected.length != 0), "vertex allocation");
      if (array == nullptr) continue;
      check(array->GetOffset() == expected.offset && array->GetSize() == expected.length,
            "vertex range");
      vertexUnits.mark(expected, true);
      vertexArrays.push_back({array, expected});
    } else if (op == 1 && !vertexArrays.empty()) {
      const size_t which = in.byte() % vertexArrays.size();
      // The model gives up the range first, and the entry is erased last because both calls before
      // it still read it.
      vertexUnits.mark(vertexArrays[which].range, false);
      vertices.FreeVertexArray(vertexArrays[which].array);
      vertexArrays.erase(vertexArrays.begin() + which);
    } else if (op == 2) {
      const uint32_t n = in.u16() % (size + 8);
      const BufferRange expected = n == 0 ? BufferRange{} : indexUnits.expectedTake(n);
      IIndexArray* array = indices.AllocIndexArray(n);
      check((array != nullptr) == (expected.length != 0), "index allocation");
      if (array == nullptr) continue;
      // Index units are 16-bit indices while GetSize counts bytes: a range of 5 units must report
      // 10.
      check(array->GetOffset() == expected.offset && array->GetSize() == expected.length * 2,
            "index range");
      indexUnits.mark(expected, true);
      indexArrays.push_back({array, expected});
    } else if (op == 3 && !indexArrays.empty()) {
      const size_t which = in.byte() % indexArrays.size();
      indexUnits.mark(indexArrays[which].range, false);
      indices.FreeIndexArray(indexArrays[which].array);
      indexArrays.erase(indexArrays.begin() + which);
    } else if (op == 4 && !vertexArrays.empty()) {
      // Writes through UpdateData land inside the array, nowhere else.
      Live<IVertexArray>& live = vertexArrays[in.byte() % vertexArrays.size()];
      // The length is not tied to the array, so it often exceeds it. UpdateData must still succeed
      // and keep only what fits: 1000 bytes into a 16-unit array change 16.
      const uint32_t n = in.u16();
      std::vector<uint8_t> data(n, in.byte());
      check(live.array->UpdateData(data.data(), n), "update");
      const uint32_t written = std::min(n, live.range.length);
      std::memset(bytes.data() + live.range.offset, data.empty() ? 0 : data[0], written);
      // All live arrays are compared, not just the one written, so bytes spilling into a neighbour
      // are noticed.
      for (const auto& other : vertexArrays) {
        const auto* stored = static_cast<uint8_t*>(other.array->Lock(LOCK_READ_ONLY, 0, 0));
        check(std::memcmp(stored, bytes.data() + other.range.offset, other.range.length) == 0,
              "array contents");
        other.array->Unlock();
      }
    } else if (op == 5 && !indexArrays.empty()) {
      Live<IIndexArray>& live = indexArrays[in.byte() % indexArrays.size()];
      uint16_t* mapped = live.array->Lock(LOCK_READ_WRITE, 0, 0);
      check(mapped != nullptr, "index lock");
      // Index 0 exists in every array here, since allocations of length 0 return null and are
      // never listed.
      mapped[0] = static_cast<uint16_t>(step);
      live.array->Unlock();
      // Only one lock is held at a time, so a single Unlock must bring the count back to zero.
      check(indices.store().lockCount() == 0, "lock count");
    }
    check(vertices.store().ranges().ranges() == vertexUnits.freeRuns(), "vertex free ranges");
    check(indices.store().ranges().ranges() == indexUnits.freeRuns(), "index free ranges");
  }
  // The model is not updated for these last frees; the result is compared directly with one run
  // that covers the whole buffer.
  for (const auto& live : vertexArrays) vertices.FreeVertexArray(live.array);
  for (const auto& live : indexArrays) indices.FreeIndexArray(live.array);
  check(vertices.store().ranges().ranges() == std::vector<BufferRange>{{0, size}}, "all back");
  check(indices.store().ranges().ranges() == std::vector<BufferRange>{{0, size}}, "all back");
}

// Each chain, walked from its head, holds exactly the model's members.
void checkChains(const std::vector<std::vector<IVertexArray*>>& chains) {
  for (const auto& members : chains) {
    if (members.empty()) continue;
    // The first member in the model need not be the head of the chain, so the walk goes back to
    // the head before counting.
    IVertexArray* head = members.front();
    while (head->GetPrevShadow() != nullptr) head = head->GetPrevShadow();
    size_t count = 0;
    // A walk that reaches null cannot visit an array twice, so membership of each array plus an
    // equal count proves that the two sets are the same.
    for (IVertexArray* a = head; a != nullptr; a = a->GetNextShadow(), ++count) {
      check(std::find(members.begin(), members.end(), a) != members.end(), "chain member");
      check(a->GetNextShadow() == nullptr || a->GetNextShadow()->GetPrevShadow() == a, "links");
      check(a->GetVertexBuffer() == members.front()->GetVertexBuffer(), "shared buffer");
    }
    check(count == members.size(), "chain length");
  }
}

// Entry i of chains holds the live arrays of one chain. An entry stays, empty, after its last
// array is freed, and arrays left at the end are still allocated when the manager is destroyed.
void runShadowChains(Input& in) {
  IVBManagerDEFAULT manager{GLBufferCalls{}};
  const uint32_t formats[] = {0x3, 0x80000005, 0xC0000000 | 0x1, 0x1, 0x80000000 | 0x4 | 0x8};
  std::vector<std::vector<IVertexArray*>> chains;
  size_t live = 0;
  for (int step = 0; step < 200 && !in.empty(); ++step) {
    const uint8_t op = in.byte() % 3;
    // Read on every step, even for a free that does not use it, so each step takes at least two
    // bytes of input.
    const uint32_t format = formats[in.byte() % 5];
    if (op == 0) {
      IVertexArray* array = manager.AllocVertexArray(format, BUFFER_STATIC, 1 + in.byte());
      check(array != nullptr, "alloc");
      chains.push_back({array});
      ++live;
    } else if (op == 1 && !chains.empty()) {
      auto& chain = chains[in.byte() % chains.size()];
      if (chain.empty()) continue;
      IVertexArray* source = chain[in.byte() % chain.size()];
      IVertexArray* shadow = manager.AllocShadowVertexArray(format, source);
      // A shadow is granted only when its format has the same vertex size as the source; otherwise
      // the chain must stay as it was.
      check((shadow != nullptr) == (VertexSizeOf(format) == source->GetVertexSize()), "shadow");
      if (shadow != nullptr) {
        chain.push_back(shadow);
        ++live;
      }
    } else if (op == 2 && !chains.empty()) {
      auto& chain = chains[in.byte() % chains.size()];
      if (chain.empty()) continue;
      const size_t which = in.byte() % chain.size();
      // Any member may go, including the one the chain began with; the others must remain linked
      // and keep their shared buffer.
      manager.FreeVertexArray(chain[which]);
      chain.erase(chain.begin() + which);
      --live;
    }
    check(manager.arrayCount() == live, "array count");
    checkChains(chains);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  Input in(data, size);
  // An empty input reads as 0 and so takes the buffer path, with one unit, no steps and just the
  // closing checks.
  if (in.byte() % 2 == 0)
    runBuffers(in);
  else
    runShadowChains(in);
  return 0;
}
