// The texture merger's job queue and worker, and the merged-texture pool.
#include "orvix/engine/character/texture_merger.h"

#include <algorithm>
#include <memory>

#include "orvix/basic/pixel_format.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/character_render.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

using orvix::glrender::ITexture;
using orvix::kernel::AutorefObject;
using orvix::utils::AutoRef;

TextureMerger& TextureMerger::getInstance() {
  static TextureMerger instance;
  return instance;
}

// The worker is joined first. left is declared before guard, so it is destroyed after the unlock
// and the jobs' references are dropped outside the lock.
TextureMerger::~TextureMerger() {
  stop();
  std::list<MergeJob> left;
  std::lock_guard<std::mutex> guard(lock_);
  left.swap(queue_);
}

void TextureMerger::addJob(Character* owner, uint32_t slot, uint32_t layer, ITexture* source,
                           const float* colour) {
  if (!worker_.joinable()) worker_ = std::jthread([this](std::stop_token stop) { run(stop); });
  if (source == nullptr || owner == nullptr) return;
  CharacterRender* renderer = owner->getRenderer();
  if (renderer == nullptr) return;
  MergeJob job;
  // Weak, so a waiting job does not keep its character alive; the source texture is held until the
  // job is gone.
  job.owner = orvix::kernel::WeakObjectRef(AutorefObject(owner));
  job.renderer = renderer;
  job.slot = slot;
  job.layer = layer;
  job.source = AutoRef<ITexture>(source);
  if (colour != nullptr) std::copy(colour, colour + 4, job.colour.begin());
  // Collects what the loop lets go of and outlives the locked block. Dropping a last reference can
  // run destructors, and one that reached cancel() would lock the same non-recursive mutex again.
  LetGo letGo;
  {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto it = queue_.begin(); it != queue_.end();) {
      AutorefObject alive = it->owner.lock();
      const bool gone = dynamic_cast<Character*>(alive.get()) == nullptr;
      // A newer job for the same owner, slot and layer makes the waiting one pointless. It is
      // taken out and the new one joins the end, so a pendingMerges_ of 1 goes to 0 and back to 1.
      const bool replaced = !gone && alive.get() == owner && it->slot == slot && it->layer == layer;
      letGo.owners.push_back(std::move(alive));
      if (!gone && !replaced) {
        ++it;
        continue;
      }
      // Not done for a vanished owner, because the job's renderer pointer may have gone with it.
      if (replaced) --it->renderer->pendingMerges_;
      letGo.jobs.splice(letGo.jobs.end(), queue_, it++);
    }
    ++renderer->pendingMerges_;
    queue_.push_back(std::move(job));
    ++changes_;
  }
  wake_.notify_one();
}

// Call with lock_ held. Removes jobs whose character is gone on the way and passes over those
// whose renderer is busy, which keep their place. The strong references it takes go to letGo, for
// the caller to drop after unlocking.
std::list<TextureMerger::MergeJob>::iterator TextureMerger::firstRunnable(LetGo& letGo) {
  for (auto it = queue_.begin(); it != queue_.end();) {
    AutorefObject alive = it->owner.lock();
    const bool gone = dynamic_cast<Character*>(alive.get()) == nullptr;
    letGo.owners.push_back(std::move(alive));
    if (gone) {
      letGo.jobs.splice(letGo.jobs.end(), queue_, it++);
      continue;
    }
    if (!it->renderer->busy_) return it;
    ++it;
  }
  return queue_.end();
}

void TextureMerger::run(std::stop_token stop) {
  while (!stop.stop_requested()) {
    MergeJob job;
    AutorefObject owner;
    LetGo letGo;
    {
      std::unique_lock<std::mutex> guard(lock_);
      auto found = held_ ? queue_.end() : firstRunnable(letGo);
      if (found == queue_.end()) {
        idle_.notify_all();
        // The look's references go outside the lock; a job added or a hold
        // changed meanwhile counts as a change, so no wake-up is lost.
        const uint64_t seen = changes_;
        guard.unlock();
        letGo = LetGo();
        guard.lock();
        wake_.wait(guard, stop, [&] { return changes_ != seen; });
        continue;
      }
      // The job's renderer is the one it counts on, resolved here once.
      owner = found->owner.lock();
      // The reference in owner is kept past setTex(), so the character cannot vanish during the
      // copy. It cannot be empty here: letGo still has the one firstRunnable() took.
      job = std::move(*found);
      queue_.erase(found);
      // Set in the same locked block that takes the job off the queue, so cancel() finds it either
      // in queue_ or through busyOn_, never in between.
      job.renderer->busy_ = true;
      busyOn_ = job.renderer;
    }
    job.renderer->setTex(static_cast<int32_t>(job.slot), static_cast<int32_t>(job.layer),
                         job.source.get(), job.colour.data());
    {
      std::lock_guard<std::mutex> guard(lock_);
      --job.renderer->pendingMerges_;
      job.renderer->busy_ = false;
      busyOn_ = nullptr;
    }
    ++copies_;
    idle_.notify_all();
    // The character may go with this reference; its renderer's shutdown
    // then finds the worker copying nothing.
    job.source.reset();
    owner.reset();
  }
}

// Lets a running copy finish and leaves queued jobs where they are. The empty jthread makes
// joinable() false, so the next addJob() starts a worker again. Must not be called on the worker
// thread, which cannot join itself.
void TextureMerger::stop() {
  if (!worker_.joinable()) return;
  worker_.request_stop();
  worker_.join();
  worker_ = std::jthread();
}

void TextureMerger::cancel(CharacterRender* renderer) {
  std::list<MergeJob> cancelled;
  std::unique_lock<std::mutex> guard(lock_);
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->renderer == renderer) {
      --renderer->pendingMerges_;
      cancelled.splice(cancelled.end(), queue_, it++);
    } else {
      ++it;
    }
  }
  // Waits only when the worker is copying for this very renderer. On return neither the queue nor
  // the worker uses it, as long as no new job is added. Called on the worker during such a copy,
  // the wait would never end.
  if (busyOn_ != renderer) return;
  ++cancelsWaiting_;
  idle_.wait(guard, [&] { return busyOn_ != renderer; });
  --cancelsWaiting_;
}

// A copy under way is not interrupted. changes_ must move here, as the worker's wait ends only on
// a new value or a stop request.
void TextureMerger::holdWorker(bool hold) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    held_ = hold;
    ++changes_;
  }
  wake_.notify_all();
}

size_t TextureMerger::queuedJobs() {
  std::lock_guard<std::mutex> guard(lock_);
  return queue_.size();
}

bool TextureMerger::running() { return worker_.joinable(); }

void TextureMerger::waitIdle() {
  LetGo letGo;
  std::unique_lock<std::mutex> guard(lock_);
  // Idle does not mean an empty queue: with the worker held or not started, waiting jobs do not
  // count and the call returns once no copy is running.
  idle_.wait(guard, [&] {
    if (busyOn_ != nullptr) return false;
    if (held_ || !worker_.joinable()) return true;
    return firstRunnable(letGo) == queue_.end();
  });
}

namespace {

std::atomic<int32_t> g_textureShift{0};

orvix::glrender::IRenderDevice* renderDevice(AutorefObject& holder) {
  holder = q5Kernel_FindObject("$RenderDevice");
  return dynamic_cast<orvix::glrender::IRenderDevice*>(holder.get());
}

constexpr uint32_t kMergedTextureFlags = 0x90;
constexpr size_t kFreeKept = 8;

// Hands the pool's reference of a texture to the device's free, where the
// device keeps its texture lists: a device job while a render thread
// draws, at once otherwise. The job holds that one reference until the
// device has taken the texture, so the device sees it held by the pool
// alone.
void freeOnDevice(AutoRef<ITexture> texture) {
  // Shared so that copies of the job still stand for one reference to the texture, dropped by the
  // reset() below.
  auto held = std::make_shared<AutoRef<ITexture>>(std::move(texture));
  View::DeviceJob job = [held](orvix::glrender::IRenderDevice*) {
    AutorefObject holder;
    if (orvix::glrender::IRenderDevice* device = renderDevice(holder))
      device->FreeTexture(held->get());
    held->reset();
  };
  if (!PostRenderThreadJob(job)) job(nullptr);
}

}  // namespace

int32_t GetCharacterTextureShift() { return g_textureShift.load(); }
void SetCharacterTextureShift(int32_t shift) { g_textureShift = std::clamp(shift, 0, 15); }

CharacterTexturePool& CharacterTexturePool::instance() {
  static CharacterTexturePool pool;
  return pool;
}

// Width in the upper half, height in the lower: 1024 by 512 with shift 1 gives 512 * 65536 + 256 =
// 33554688. dump() takes the key apart again.
uint32_t CharacterTexturePool::sizeKey(int32_t width, int32_t height, int32_t shift) {
  const auto w = static_cast<uint32_t>(width >> shift), h = static_cast<uint32_t>(height >> shift);
  return w * 65536u + (h & 0xFFFFu);
}

std::string CharacterTexturePool::reserveName() {
  char name[64];
  std::snprintf(name, sizeof name, "$CharacterMergeTexture%u", nameCounter_++);
  return name;
}

AutoRef<ITexture> CharacterTexturePool::get(int32_t width, int32_t height, const char* name) {
  const int32_t shift = GetCharacterTextureShift();
  Entry& found = entry(sizeKey(width, height, shift));
  // Only unnamed requests reuse a free texture, since that one has its name already. free holds
  // plain pointers and the references are in made, so whatever leaves made must not be in free.
  if (name == nullptr && !found.free.empty()) {
    ITexture* texture = found.free.front();
    found.free.pop_front();
    return AutoRef<ITexture>(texture);
  }
  const std::string chosen = name != nullptr ? std::string(name) : reserveName();
  AutorefObject holder;
  orvix::glrender::IRenderDevice* device = renderDevice(holder);
  if (device == nullptr) return nullptr;
  AutoRef<ITexture> made = device->CreateTexture(
      chosen.c_str(), nullptr, static_cast<uint32_t>(width >> shift),
      static_cast<uint32_t>(height >> shift), 0, orvix::basic::PF_DXT1, kMergedTextureFlags);
  if (!made) return nullptr;
  found.made.push_back(made);
  return made;
}

void CharacterTexturePool::release(ITexture* texture) {
  if (texture == nullptr) return;
  // The shift is 0 because a pool texture was created at the shifted size: a request for 1024 by
  // 512 at shift 1 is filed under 512 by 256, and the texture's own size leads back there even if
  // the global shift has changed since.
  Entry& found = entry(sizeKey(static_cast<int32_t>(texture->GetWidth()),
                               static_cast<int32_t>(texture->GetHeight()), 0));
  auto made = std::find_if(found.made.begin(), found.made.end(),
                           [&](const AutoRef<ITexture>& t) { return t.get() == texture; });
  if (made == found.made.end()) return;
  // Listed twice, a texture would be handed to two users.
  if (std::find(found.free.begin(), found.free.end(), texture) != found.free.end()) return;
  // With 8 free textures a ninth is still kept; with 9 the released one goes to the device. The
  // test above showed it is not in free, so erasing it from made leaves no stale pointer there.
  if (found.free.size() > kFreeKept) {
    AutoRef<ITexture> pools = std::move(*made);
    found.made.erase(made);
    freeOnDevice(std::move(pools));
    return;
  }
  found.free.push_back(texture);
}

void CharacterTexturePool::clear() {
  std::map<uint32_t, Entry> entries;
  // The pool is emptied before the first texture is freed. Textures still in use are handed over
  // too, and a later release() of one finds it unknown and does nothing.
  entries.swap(entries_);
  for (auto& [key, found] : entries)
    for (AutoRef<ITexture>& texture : found.made) freeOnDevice(std::move(texture));
}

void CharacterTexturePool::dump() {
  orvix::kernel::LogInfo("Character TexturePool --------------------- \r\n");
  size_t total = 0;
  for (const auto& [key, found] : entries_) {
    orvix::kernel::LogInfo("\t\t(%d*%d) total %d, free %d \r\n", static_cast<int>(key >> 16),
                           static_cast<int>(key & 0xFFFF), static_cast<int>(found.made.size()),
                           static_cast<int>(found.free.size()));
    total += found.made.size();
  }
  orvix::kernel::LogInfo("----------------------------------total %d\r\n", static_cast<int>(total));
}

// Uses find, so asking about an unknown size adds no entry.
size_t CharacterTexturePool::madeCount(uint32_t key) {
  auto found = entries_.find(key);
  return found == entries_.end() ? 0 : found->second.made.size();
}

size_t CharacterTexturePool::freeCount(uint32_t key) {
  auto found = entries_.find(key);
  return found == entries_.end() ? 0 : found->second.free.size();
}

}  // namespace orvix::engine
