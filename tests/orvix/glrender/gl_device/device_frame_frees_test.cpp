// Arrays freed beside a frame: while a frame is in progress, an array that
// another thread frees stays alive and drawable until the frame's end, when
// the drawing thread destroys it; the drawing thread's own frees and frees
// with no frame in progress are immediate; and a thread that frees while it
// holds a lock the drawing thread needs to finish its frame never waits.
#include <barrier>
#include <chrono>
#include <mutex>
#include <thread>

#include "arrays/array_managers.h"
#include "device_fixture.h"
#include "support/hang_watchdog.h"

namespace orvix::test {
namespace {

constexpr uint32_t kFreesBlue = 0xFFFF0000u;  // abgr

// The two kinds of array a frame draws from.
struct ArrayKind {
  const char* name;
  bool vertices;  // else indices
};
constexpr ArrayKind kArrayKinds[] = {{"vertex array", true}, {"index array", false}};

class FramesFrees : public GLDeviceTest {
 protected:
  // A free that waited for the frame would hang the test: reported and
  // aborted instead.
  HangWatchdog watchdog_{std::chrono::seconds(30)};

  // A window-filling quad as the stream, and the array of the kind: that
  // quad, or the indices of its two triangles.
  void* make(const ArrayKind& kind) {
    IVertexArray* vertices = quad(-1, -1, 1, 1, 0, kFreesBlue);
    device->SetStreamSource(vertices, 0);
    if (kind.vertices) return vertices;
    IIndexArray* indices = device->AllocIndexArray(BUFFER_STATIC, 6);
    const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
    EXPECT_TRUE(indices->UpdateData(triangles, sizeof triangles));
    return indices;
  }
  void free(const ArrayKind& kind, void* array) {
    if (kind.vertices)
      device->FreeVertexArray(static_cast<IVertexArray*>(array));
    else
      device->FreeIndexArray(static_cast<IIndexArray*>(array));
  }
  void freeOnAnotherThread(const ArrayKind& kind, void* array) {
    std::thread([&] { free(kind, array); }).join();
  }
  size_t count(const ArrayKind& kind) {
    return kind.vertices ? device->VertexArrays()->arrayCount()
                         : device->IndexArrays()->arrayCount();
  }
  // Clears to black, draws from the array (its vertices or its indices) and
  // answers whether that filled the window.
  bool drawsFrom(const ArrayKind& kind, void* array) {
    device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device->Clear(true, false, false);
    device->SetGlobalColorub(0, 0, 255, 255);
    if (kind.vertices) {
      device->SetStreamSource(static_cast<IVertexArray*>(array), 0);
      device->RenderStreams(PRIMITIVE_QUADS, 1, 0);
    } else {
      device->RenderStreamsIndexed(static_cast<IIndexArray*>(array), PRIMITIVE_TRIANGLES, 2, 0, 0);
    }
    return near(pixel(32, 32), {0, 0, 255, 255});
  }
};

TEST_F(FramesFrees, AnotherThreadsFreeWaitsForTheEndOfTheFrame) {
  for (const ArrayKind& kind : kArrayKinds) {
    SCOPED_TRACE(kind.name);
    void* array = make(kind);
    const size_t made = count(kind);
    device->BeginFrame();  // this thread draws the frame
    freeOnAnotherThread(kind, array);
    EXPECT_EQ(count(kind), made) << "destroyed while the frame may draw from it";
    EXPECT_EQ(device->PendingFrees(), 1u);
    EXPECT_TRUE(drawsFrom(kind, array)) << "the frame still draws from it";
    device->EndFrame();
    EXPECT_EQ(count(kind), made - 1) << "destroyed at the frame's end";
    EXPECT_EQ(device->PendingFrees(), 0u);
  }
}

// The frame handed over to a drawing thread is in progress before that
// thread begins it: what the handing thread frees then waits too. A frame
// that never ends leaves its frees to the device's shutdown.
TEST_F(FramesFrees, AHandedOverFrameIsInProgressBeforeItBegins) {
  for (const ArrayKind& kind : kArrayKinds) {
    SCOPED_TRACE(kind.name);
    void* array = make(kind);
    const size_t made = count(kind);
    std::thread([&] {
      device->HandOverFrame();
      free(kind, array);
    }).join();
    EXPECT_EQ(count(kind), made);
    device->BeginFrame();
    EXPECT_TRUE(drawsFrom(kind, array));
    EXPECT_EQ(count(kind), made);
    device->EndFrame();
    EXPECT_EQ(count(kind), made - 1);
  }
  device->HandOverFrame();
  free(kArrayKinds[0], make(kArrayKinds[0]));
  EXPECT_EQ(device->PendingFrees(), 1u);
  device->Shutdown();
  EXPECT_EQ(device->PendingFrees(), 0u);
}

TEST_F(FramesFrees, FreesOutsideAnotherThreadsFrameAreImmediate) {
  struct Case {
    const char* name;
    bool inFrame;
    bool onOtherThread;
  };
  const Case cases[] = {
      {"the drawing thread inside its frame", true, false},
      {"another thread with no frame in progress", false, true},
      {"this thread with no frame in progress", false, false},
  };
  for (const ArrayKind& kind : kArrayKinds)
    for (const Case& one : cases) {
      SCOPED_TRACE(std::string(kind.name) + ", " + one.name);
      device->BeginFrame();
      device->EndFrame();  // a frame came and went
      void* array = make(kind);
      const size_t made = count(kind);
      if (one.inFrame) device->BeginFrame();
      if (one.onOtherThread)
        freeOnAnotherThread(kind, array);
      else
        free(kind, array);
      EXPECT_EQ(count(kind), made - 1);
      EXPECT_EQ(device->PendingFrees(), 0u);
      if (one.inFrame) device->EndFrame();
    }
}

// The freeing thread holds a lock that the drawing thread takes before it
// ends its frame, as the last release of a kernel object frees its arrays
// under the object lock: a free that waited for the frame's end would never
// return (the watchdog ends the test).
TEST_F(FramesFrees, AFreeUnderALockTheFrameNeedsDoesNotWaitForTheFrame) {
  for (const ArrayKind& kind : kArrayKinds) {
    SCOPED_TRACE(kind.name);
    void* array = make(kind);
    const size_t made = count(kind);
    std::mutex neededToEnd;
    std::barrier lockHeld(2);
    device->BeginFrame();
    std::thread freer([&] {
      std::lock_guard<std::mutex> hold(neededToEnd);
      lockHeld.arrive_and_wait();
      free(kind, array);
    });
    lockHeld.arrive_and_wait();
    { std::lock_guard<std::mutex> finishing(neededToEnd); }  // after the freer let go
    EXPECT_TRUE(drawsFrom(kind, array));
    device->EndFrame();
    freer.join();
    EXPECT_EQ(count(kind), made - 1);
  }
}

}  // namespace
}  // namespace orvix::test
