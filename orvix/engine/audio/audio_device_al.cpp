// The audio device over OpenAL Soft: the device and its context, and one
// library call per operation behind the id checks.
#include "orvix/engine/audio/audio_device_al.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstring>

#include "orvix/kernel/logger.h"

namespace orvix::engine {

// Wraps OpenAL so that callers deal in integer ids and plain results. initialize() opens a device
// and makes its context current; the al calls act on the current context, so it must come before
// them and shutdown() after them. Most source operations take one path: the id check, which also
// resets the library's error state, then one library call, then the error state read back as the
// result. Consecutive calls share that error state, which is why the checks stay in front.
// sourceCount_ is one count for all device objects.
std::atomic<int32_t> AudioDevice_al::sourceCount_{0};

namespace {

// The library's error state, read and reset: true when it was clear.
bool clear() { return alGetError() == AL_NO_ERROR; }

// An invalid id: the error the failed check raised is read and discarded
// first, so that it does not turn up in the next operation's result.
bool invalid(const char* operation) {
  alGetError();
  orvix::kernel::LogError("[AudioDevice_al::%s]: Invalid params.\r\n", operation);
  return false;
}

// The system names of the audio drivers the client asks for have no device
// of that name here: they, the empty and the null name open the default.
const char* libraryDeviceName(const char* name) {
  if (name == nullptr || name[0] == '\0') return nullptr;
  for (const char* system : {"DirectSound3D", "DirectSound", "MMSYSTEM"})
    if (std::strcmp(name, system) == 0) return nullptr;
  return name;
}

// The format is used as an index without a check, so updateBuffer() tests the range first. The
// table must keep the order of the basic::AUDIO_ constants, counted from 0.
ALenum libraryFormat(int32_t format) {
  static constexpr ALenum kFormats[] = {AL_FORMAT_MONO8, AL_FORMAT_MONO16, AL_FORMAT_STEREO8,
                                        AL_FORMAT_STEREO16};
  return kFormats[format];
}

}  // namespace

AudioDevice_al::~AudioDevice_al() { shutdown(); }

// The caller hands whatever is left in contextAttributes to alcCreateContext, where null asks for
// the default settings.
ALCdevice* AudioDevice_al::openDevice(const char* name, const int** contextAttributes) {
  *contextAttributes = nullptr;
  return alcOpenDevice(name);
}

bool AudioDevice_al::initialize(const char* deviceName) {
  // A second initialize replaces the first device; without this the old device and context would
  // be lost when the members are overwritten.
  shutdown();
  const int* attributes = nullptr;
  ALCdevice* device = openDevice(libraryDeviceName(deviceName), &attributes);
  const ALCchar* specifier = alcGetString(device, ALC_DEVICE_SPECIFIER);
  orvix::kernel::LogInfo("q5Info[AudioDevice_al::initialize]: Using device '%s'.\r\n",
                         specifier != nullptr ? specifier : "");
  // A device that did not open gets no context call.
  if (device == nullptr) return false;
  ALCcontext* context = alcCreateContext(device, attributes);
  if (context != nullptr) alcMakeContextCurrent(context);
  // The device's error also covers making the context current, so a context that was created but
  // could not be made current is a failure too.
  if (alcGetError(device) != ALC_NO_ERROR || context == nullptr) {
    // Nothing that failed stays open.
    if (context != nullptr) {
      // A context must not be current when it is destroyed, and it must be gone before its device
      // closes.
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    alcCloseDevice(device);
    return false;
  }
  // Drops any older error, so that the check below speaks for the distance model alone.
  alGetError();
  // Gain falls as ref / (ref + rolloff * (distance - ref)): with reference 1 and rolloff 1, a
  // sound at distance 100 plays at 1/100. The distance is clamped between reference and maximum,
  // so beyond the maximum a sound gets no quieter but does not fall silent either; Nsnd stops it
  // by its own range test. A refusal of the model is logged and is no failure.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  if (alGetError() != AL_NO_ERROR)
    orvix::kernel::LogInfo(
        "q5Info[AudioDevice_al::initialize]:AL_INVERSE_DISTANCE_CLAMPED not supported.\r\n");
  // The members are set after everything has succeeded, so a null device_ means not initialized.
  device_ = device;
  context_ = context;
  return true;
}

void AudioDevice_al::shutdown() {
  // Makes repeated calls harmless: the destructor and initialize() both call this whatever the
  // state.
  if (device_ == nullptr) return;
  // Another device's context may have become current since; it is left alone.
  if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
  context_ = nullptr;
  device_ = nullptr;
}

bool AudioDevice_al::setListenerPos(const float position[3]) {
  alListener3f(AL_POSITION, position[0], position[1], position[2]);
  return clear();
}

bool AudioDevice_al::setListenerSpeed(const float velocity[3]) {
  alListenerfv(AL_VELOCITY, velocity);
  return clear();
}

bool AudioDevice_al::setListenerOrientation(const float at[3], const float up[3]) {
  // The library takes both vectors as one array of six floats, the viewing direction first and
  // then the up vector.
  const ALfloat orientation[6] = {at[0], at[1], at[2], up[0], up[1], up[2]};
  alListenerfv(AL_ORIENTATION, orientation);
  return clear();
}

bool AudioDevice_al::setListenerGain(float gain) {
  alListenerf(AL_GAIN, gain);
  return clear();
}

bool AudioDevice_al::isBuffer(uint32_t bufferId) {
  const bool is = alIsBuffer(bufferId) == AL_TRUE;
  // Reading the error away leaves a clear state, so that the result of the operation that follows
  // the check is its own.
  alGetError();
  return is;
}

// Returns the new id, or -1 on failure; callers compare with -1 before they cast the id back to
// unsigned.
int32_t AudioDevice_al::createBuffer(int32_t format, const void* data, uint32_t size,
                                     uint32_t frequency) {
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (!clear()) return -1;
  return updateBuffer(id, format, data, size, frequency) ? static_cast<int32_t>(id) : -1;
}

bool AudioDevice_al::updateBuffer(uint32_t bufferId, int32_t format, const void* data,
                                  uint32_t size, uint32_t frequency) {
  if (data == nullptr) {
    alGetError();
    orvix::kernel::LogError("[AudioDevice_al::updateBuffer]: Invalid params.pData is NULL.\r\n");
    return false;
  }
  if (format < basic::AUDIO_MONO8 || format > basic::AUDIO_STEREO16) {
    alGetError();
    orvix::kernel::LogError(
        "[AudioDevice_al::updateBuffer]: Invalid params. nFormat is not supported.\r\n");
    return false;
  }
  // The library copies the samples, so the caller may reuse its memory at once. It refuses a
  // buffer that is still attached to a source, so a streamed buffer has to be unqueued before it
  // is refilled.
  alBufferData(bufferId, libraryFormat(format), data, static_cast<ALsizei>(size),
               static_cast<ALsizei>(frequency));
  return clear();
}

// Returns the library's error code, where 0 is success, the reverse of the bool operations.
int32_t AudioDevice_al::deleteBuffer(uint32_t bufferId) {
  const ALuint id = bufferId;
  alDeleteBuffers(1, &id);
  const ALenum error = alGetError();
  if (error != AL_NO_ERROR)
    orvix::kernel::LogError("[AudioDevice_al::deleteBuffer] failed error = %d\r\n", error);
  return error;
}

bool AudioDevice_al::isSource(uint32_t sourceId) {
  const bool is = alIsSource(sourceId) == AL_TRUE;
  alGetError();
  return is;
}

int32_t AudioDevice_al::createSource() {
  ALuint id = 0;
  alGenSources(1, &id);
  const ALenum error = alGetError();
  if (error != AL_NO_ERROR) {
    orvix::kernel::LogError(
        "[AudioDevice_al::createSource]: Create failed. error=%d, total sound source count = "
        "%d.\r\n",
        error, sourceCount());
    return -1;
  }
  if (!isSource(id)) return -1;
  // Counted once the id has proved to be a source, so failed creations leave the count as it was.
  sourceCount_.fetch_add(1, std::memory_order_relaxed);
  return static_cast<int32_t>(id);
}

int32_t AudioDevice_al::deleteSource(uint32_t sourceId) {
  const ALuint id = sourceId;
  alDeleteSources(1, &id);
  sourceCount_.fetch_sub(1, std::memory_order_relaxed);
  return alGetError();
}

bool AudioDevice_al::setSourceBuffer(uint32_t sourceId, uint32_t bufferId) {
  if (!isBuffer(bufferId) || !isSource(sourceId)) return invalid("setSourceBuffer");
  alSourcei(sourceId, AL_BUFFER, static_cast<ALint>(bufferId));
  return clear();
}

bool AudioDevice_al::setSourcePosRelated(uint32_t sourceId, uint8_t relative) {
  if (!isSource(sourceId)) return invalid("setSourcePosRelated");
  // With 1 the source's position is read as an offset from the listener, with 0 as a place in the
  // world.
  alSourcei(sourceId, AL_SOURCE_RELATIVE, relative);
  return clear();
}

bool AudioDevice_al::setSourcePos(uint32_t sourceId, const float position[3]) {
  if (!isSource(sourceId)) return invalid("setSourcePos");
  // Moving sounds set this every frame: no error query.
  alSourcefv(sourceId, AL_POSITION, position);
  // An error from the call above stays pending until the next check or query reads it.
  return true;
}

bool AudioDevice_al::setSourceDir(uint32_t sourceId, const float direction[3]) {
  if (!isSource(sourceId)) return invalid("setSourceDir");
  alSourcefv(sourceId, AL_DIRECTION, direction);
  return clear();
}

bool AudioDevice_al::setSourceSpeed(uint32_t sourceId, const float velocity[3]) {
  if (!isSource(sourceId)) return invalid("setSourceSpeed");
  alSourcefv(sourceId, AL_VELOCITY, velocity);
  return clear();
}

// The float setters: one parameter each.
#define ORVIX_AL_SOURCE_FLOAT(operation, parameter)                \
  bool AudioDevice_al::operation(uint32_t sourceId, float value) { \
    if (!isSource(sourceId)) return invalid(#operation);           \
    alSourcef(sourceId, parameter, value);                         \
    return clear();                                                \
  }
// Each line defines a whole method, whose name also goes into the Error line. The value is not
// tested here: one that the library rejects, such as a negative gain, raises an error and gives
// false.
ORVIX_AL_SOURCE_FLOAT(setSourcePitch, AL_PITCH)
ORVIX_AL_SOURCE_FLOAT(setSourceRolloffFactor, AL_ROLLOFF_FACTOR)
ORVIX_AL_SOURCE_FLOAT(setSourceGain, AL_GAIN)
ORVIX_AL_SOURCE_FLOAT(setSourceMinGain, AL_MIN_GAIN)
ORVIX_AL_SOURCE_FLOAT(setSourceMaxGain, AL_MAX_GAIN)
ORVIX_AL_SOURCE_FLOAT(setSourceRefrenceDistance, AL_REFERENCE_DISTANCE)
ORVIX_AL_SOURCE_FLOAT(setSourceMaxDistance, AL_MAX_DISTANCE)
ORVIX_AL_SOURCE_FLOAT(setSourceConeInnerAngle, AL_CONE_INNER_ANGLE)
ORVIX_AL_SOURCE_FLOAT(setSourceConeOuterAngle, AL_CONE_OUTER_ANGLE)
ORVIX_AL_SOURCE_FLOAT(setSourceConeOuterGain, AL_CONE_OUTER_GAIN)
#undef ORVIX_AL_SOURCE_FLOAT

bool AudioDevice_al::setSourceLoop(uint32_t sourceId, uint8_t loop) {
  if (!isSource(sourceId)) return invalid("setSourceLoop");
  // The library accepts just its two constants, so any nonzero value, say 2, is turned into
  // AL_TRUE.
  alSourcei(sourceId, AL_LOOPING, loop != 0 ? AL_TRUE : AL_FALSE);
  return clear();
}

// False covers a paused, a stopped and a never started source as well as an invalid id.
bool AudioDevice_al::isSourcePlaying(uint32_t sourceId) {
  if (!isSource(sourceId)) return invalid("isSourcePlaying");
  ALint state = AL_INITIAL;
  alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

namespace {

// The checks of a queue operation; false after its Error line.
template <class Device>
bool checkQueue(Device& device, const char* operation, uint32_t sourceId, const uint32_t* bufferIds,
                int32_t count) {
  if (!device.isSource(sourceId)) return invalid(operation);
  const char* error = nullptr;
  if (bufferIds == nullptr || count <= 0) {
    error = "buffer param error.";
  } else {
    // Stops at the first id that is no buffer, before the library has touched the queue.
    for (int32_t i = 0; i < count && error == nullptr; ++i)
      if (!device.isBuffer(bufferIds[i])) error = "not buffer.";
  }
  if (error == nullptr) return true;
  alGetError();
  orvix::kernel::LogError("[AudioDevice_al::%s]: %s\r\n", operation, error);
  return false;
}

}  // namespace

bool AudioDevice_al::queueSourceBuffers(uint32_t sourceId, uint32_t* bufferIds, int32_t count) {
  if (!checkQueue(*this, "queueSourceBuffers", sourceId, bufferIds, count)) return false;
  alSourceQueueBuffers(sourceId, count, bufferIds);
  return clear();
}

bool AudioDevice_al::unqueueSourceBuffers(uint32_t sourceId, uint32_t* bufferIds, int32_t count) {
  if (!checkQueue(*this, "unqueueSourceBuffers", sourceId, bufferIds, count)) return false;
  // The library overwrites bufferIds with the names of the buffers it removed, oldest first. It
  // can remove only buffers already played; asking for more than that raises an error.
  alSourceUnqueueBuffers(sourceId, count, bufferIds);
  return clear();
}

int32_t AudioDevice_al::getSourceProcessedBufferCount(uint32_t sourceId) {
  if (!isSource(sourceId)) {
    invalid("getSourceProcessedBufferCount");
    // Zero lets a caller that loops over the count simply do nothing.
    return 0;
  }
  ALint count = 0;
  alGetSourcei(sourceId, AL_BUFFERS_PROCESSED, &count);
  if (!clear())
    orvix::kernel::LogInfo("[AudioDevice_al::getSourceProcessedBufferCount]: error occurred! \r\n");
  return count;
}

bool AudioDevice_al::play(uint32_t sourceId) {
  if (!isSource(sourceId)) return invalid("play");
  // A paused source goes on from where it was; one that is already playing starts again from its
  // first buffer.
  alSourcePlay(sourceId);
  return clear();
}

bool AudioDevice_al::pause(uint32_t sourceId) {
  if (!isSource(sourceId)) return invalid("pause");
  alSourcePause(sourceId);
  return clear();
}

bool AudioDevice_al::stop(uint32_t sourceId) {
  if (!isSource(sourceId)) return invalid("stop");
  // Stopping marks all queued buffers as processed, so they can then be unqueued.
  alSourceStop(sourceId);
  return clear();
}

}  // namespace orvix::engine
