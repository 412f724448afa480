#pragma once
// What the buffers of one GL target (vertex data or indices) share: the
// buffer-object entry points from the capability table, the name last bound
// to the target (binding it again issues no call), and the names of finished
// buffers that wait for deletion until the driver is surely done with them.
#include <cstddef>
#include <cstdint>
#include <map>

namespace orvix::glrender {

struct GLBufferCalls {
  void (*bindBuffer)(uint32_t target, uint32_t name) = nullptr;
  void (*deleteBuffers)(int count, const uint32_t* names) = nullptr;
  void (*genBuffers)(int count, uint32_t* names) = nullptr;
  void (*bufferData)(uint32_t target, ptrdiff_t bytes, const void* data, uint32_t usage) = nullptr;
  void (*bufferSubData)(uint32_t target, ptrdiff_t offset, ptrdiff_t bytes,
                        const void* data) = nullptr;
  void* (*mapBuffer)(uint32_t target, uint32_t access) = nullptr;
  uint8_t (*unmapBuffer)(uint32_t target) = nullptr;

  // The entry points of GL_ARB_vertex_buffer_object from the process's
  // capability table; all null while the extension is absent.
  static GLBufferCalls FromCapabilities();
  bool present() const { return bindBuffer != nullptr; }
};

class GLBufferTarget {
 public:
  static constexpr uint32_t kArrayBuffer = 0x8892;
  static constexpr uint32_t kElementArrayBuffer = 0x8893;
  // A released name is deleted once it is older than this.
  static constexpr uint32_t kDeleteAfterMs = 100;
  using TickSource = uint32_t (*)();

  // owner names the manager in the log lines ("IVBManager", "IIBManager").
  GLBufferTarget(uint32_t target, const char* owner, const GLBufferCalls& calls);
  // Deletes every waiting name.
  ~GLBufferTarget();
  GLBufferTarget(const GLBufferTarget&) = delete;
  GLBufferTarget& operator=(const GLBufferTarget&) = delete;

  uint32_t target() const { return target_; }
  const GLBufferCalls& calls() const { return calls_; }
  bool hasBufferObjects() const { return calls_.present(); }

  // Binds the name unless it is the one last bound.
  void bind(uint32_t name);
  // Binds no buffer object (with buffer objects only).
  void unbind();
  // The name is going away: the target no longer remembers it as bound.
  void forget(uint32_t name);
  uint32_t lastBound() const { return lastBound_; }

  // Records a finished buffer's name with the time of its release; when
  // that fails the name is deleted at once (with a line).
  void dirtyVBO(uint32_t name);
  // Deletes the names released more than kDeleteAfterMs ago.
  void sweep();
  // Deletes every waiting name.
  void flush();
  size_t waiting() const { return waiting_.size(); }

  // The millisecond clock of the deletion times (null: the kernel clock).
  void setTickSource(TickSource source) { tickSource_ = source; }

 private:
  uint32_t now() const;
  void deleteName(uint32_t name);

  uint32_t target_;
  const char* owner_;
  GLBufferCalls calls_;
  uint32_t lastBound_ = 0;
  // Name to its release tick. Ages are unsigned tick differences, so the
  // clock's wrap after 49 days neither keeps a name forever nor deletes one
  // early.
  std::map<uint32_t, uint32_t> waiting_;
  TickSource tickSource_ = nullptr;
};

}  // namespace orvix::glrender
