/*
 * The stubs installed in the capability table are static functions that carry no object, so they
 * find the living fake through one static pointer. The constructor sets that pointer before it
 * fills the table, and the destructor empties the table before clearing it. A stub counts its
 * call, then works on the buffer whose name is bound to the given target.
 */
#pragma once
// Buffer objects in plain memory behind the entry points of the capability
// table, with a count of every call. Installing one gives the array code a
// driver with GL_ARB_vertex_buffer_object and no context; removing it
// empties the table again. One at a time per process.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "orvix/glrender/gl_capabilities.h"

namespace orvix::test {

class FakeGLBuffers {
 public:
  struct Buffer {
    std::vector<uint8_t> data;
    uint32_t usage = 0;
    bool mapped = false;
    uint32_t access = 0;
  };

  FakeGLBuffers() {
    current() = this;
    auto* caps = glrender::GetGLCapabilities();
    caps->reset();
    caps->setFlag("GL_ARB_vertex_buffer_object", true);
    caps->setEntryPoint("glBindBufferARB", reinterpret_cast<void*>(&bind));
    caps->setEntryPoint("glDeleteBuffersARB", reinterpret_cast<void*>(&remove));
    caps->setEntryPoint("glGenBuffersARB", reinterpret_cast<void*>(&generate));
    caps->setEntryPoint("glBufferDataARB", reinterpret_cast<void*>(&bufferData));
    caps->setEntryPoint("glBufferSubDataARB", reinterpret_cast<void*>(&bufferSubData));
    caps->setEntryPoint("glMapBufferARB", reinterpret_cast<void*>(&map));
    caps->setEntryPoint("glUnmapBufferARB", reinterpret_cast<void*>(&unmap));
  }
  ~FakeGLBuffers() {
    glrender::GetGLCapabilities()->reset();
    current() = nullptr;
  }
  FakeGLBuffers(const FakeGLBuffers&) = delete;
  FakeGLBuffers& operator=(const FakeGLBuffers&) = delete;

  // Calls by entry-point name ("glBindBufferARB" ...).
  std::map<std::string, int> calls;
  std::map<uint32_t, Buffer> buffers;  // live names
  std::vector<uint32_t> deleted;       // in deletion order
  std::map<uint32_t, uint32_t> bound;  // target to name
  bool failUnmap = false;
  bool failMap = false;

  int count(const std::string& name) const {
    auto found = calls.find(name);
    return found == calls.end() ? 0 : found->second;
  }
  // Looking up a target that was never bound stores name 0 for it. Generated names start at 1, so
  // that lookup gives null, as does a name already deleted.
  Buffer* boundBuffer(uint32_t target) {
    auto found = buffers.find(bound[target]);
    return found == buffers.end() ? nullptr : &found->second;
  }

 private:
  static FakeGLBuffers*& current() {
    static FakeGLBuffers* fake = nullptr;
    return fake;
  }
  // Counts before the stub checks anything, so refused calls are counted too. Needs a living fake,
  // since the pointer is used unchecked.
  static FakeGLBuffers& self(const char* call) {
    ++current()->calls[call];
    return *current();
  }
  static void bind(uint32_t target, uint32_t name) { self("glBindBufferARB").bound[target] = name; }
  // Bindings stay as they are, so a target still bound to a deleted name has no buffer afterwards.
  static void remove(int count, const uint32_t* names) {
    FakeGLBuffers& gl = self("glDeleteBuffersARB");
    for (int i = 0; i < count; ++i) {
      gl.buffers.erase(names[i]);
      gl.deleted.push_back(names[i]);
    }
  }
  static void generate(int count, uint32_t* names) {
    FakeGLBuffers& gl = self("glGenBuffersARB");
    for (int i = 0; i < count; ++i) {
      // Deleting does not lower the counter: after 1 and 2 are made and 2 is deleted, the next
      // name is 3.
      names[i] = ++gl.nextName_;
      gl.buffers[names[i]];
    }
  }
  static void bufferData(uint32_t target, ptrdiff_t bytes, const void* data, uint32_t usage) {
    Buffer* buffer = self("glBufferDataARB").boundBuffer(target);
    if (buffer == nullptr) return;
    // Zero filling first means null data still gives a buffer of the asked size.
    buffer->data.assign(static_cast<size_t>(bytes), 0);
    if (data != nullptr) std::memcpy(buffer->data.data(), data, static_cast<size_t>(bytes));
    buffer->usage = usage;
  }
  static void bufferSubData(uint32_t target, ptrdiff_t offset, ptrdiff_t bytes, const void* data) {
    Buffer* buffer = self("glBufferSubDataARB").boundBuffer(target);
    // A write past the end is dropped whole: with 16 bytes held, 8 at offset 12 would reach 20 and
    // change nothing, while 4 fit.
    if (buffer == nullptr || size_t(offset + bytes) > buffer->data.size()) return;
    std::memcpy(buffer->data.data() + offset, data, static_cast<size_t>(bytes));
  }
  static void* map(uint32_t target, uint32_t access) {
    FakeGLBuffers& gl = self("glMapBufferARB");
    Buffer* buffer = gl.boundBuffer(target);
    if (buffer == nullptr || buffer->mapped || gl.failMap) return nullptr;
    buffer->mapped = true;
    buffer->access = access;
    // The pointer leads into the vector itself, so writes through it need no copy back on
    // unmapping.
    return buffer->data.data();
  }
  static uint8_t unmap(uint32_t target) {
    FakeGLBuffers& gl = self("glUnmapBufferARB");
    Buffer* buffer = gl.boundBuffer(target);
    if (buffer == nullptr || !buffer->mapped) return 0;
    // Cleared even when failUnmap makes the answer 0, so the buffer can be mapped again.
    buffer->mapped = false;
    return gl.failUnmap ? 0 : 1;
  }

  uint32_t nextName_ = 0;
};

}  // namespace orvix::test
