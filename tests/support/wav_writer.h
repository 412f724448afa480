#pragma once
// RIFF/WAVE files built chunk by chunk for the sound tests, fuzz seeds and
// benchmarks: "fmt " chunks of any tag and length, "data" and other chunks
// of any size (a pad byte after an odd body), heads that declare more
// bytes than follow, a RIFF size of the writer's choice, and files cut
// short; 16-bit tones of a set frequency and amplitude.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::test {

class WavWriter {
 public:
  using Bytes = std::vector<uint8_t>;

  // A "fmt " chunk of 16 bytes plus extra bytes (zero) behind the fields.
  WavWriter& format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                    uint32_t extra = 0) {
    const uint16_t align = static_cast<uint16_t>(channels * ((bits + 7) / 8));
    Bytes body;
    put16(body, tag);
    put16(body, channels);
    put32(body, rate);
    put32(body, rate * align);
    put16(body, align);
    put16(body, bits);
    body.resize(body.size() + extra, 0);
    return chunk("fmt ", body);
  }
  WavWriter& pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
    return format(1, channels, rate, bits);
  }
  WavWriter& data(const Bytes& samples) { return chunk("data", samples); }
  // Any chunk: the head with the body's size, the body, a pad byte when odd.
  WavWriter& chunk(const std::string& id, const Bytes& body) {
    head(id, static_cast<uint32_t>(body.size()));
    chunks_.insert(chunks_.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) chunks_.push_back(0);
    return *this;
  }
  // A chunk whose head declares size bytes but whose body holds only the
  // given bytes (no pad byte).
  WavWriter& chunkDeclaring(const std::string& id, uint32_t size, const Bytes& body = {}) {
    head(id, size);
    chunks_.insert(chunks_.end(), body.begin(), body.end());
    return *this;
  }
  // Raw bytes behind the chunks so far.
  WavWriter& raw(const Bytes& bytes) {
    chunks_.insert(chunks_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // The RIFF size written instead of the true one (4 + the chunks' bytes).
  WavWriter& riffSize(uint32_t size) {
    riffSize_ = size;
    fixedRiffSize_ = true;
    return *this;
  }

  Bytes bytes() const {
    Bytes out = {'R', 'I', 'F', 'F'};
    put32(out, fixedRiffSize_ ? riffSize_ : static_cast<uint32_t>(4 + chunks_.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), chunks_.begin(), chunks_.end());
    return out;
  }
  // The file's first count bytes.
  Bytes cut(size_t count) const {
    Bytes out = bytes();
    if (count < out.size()) out.resize(count);
    return out;
  }

  // count bytes of a repeating pattern, so that samples are told apart.
  static Bytes pattern(size_t count, uint8_t seed = 1) {
    Bytes out(count);
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(seed + i * 7);
    return out;
  }
  // A complete 16-bit PCM file of frames sample frames (a sawtooth per channel).
  static Bytes pcm16File(uint16_t channels, uint32_t rate, size_t frames) {
    Bytes samples;
    samples.reserve(frames * channels * 2);
    for (size_t i = 0; i < frames; ++i)
      for (uint16_t c = 0; c < channels; ++c)
        put16(samples, static_cast<uint16_t>((i * 97 + c * 4099) & 0xFFFF));
    return WavWriter().pcm(channels, rate, 16).data(samples).bytes();
  }

  // A complete 16-bit PCM file of frames sample frames of a sine at the
  // frequency in Hz, at amplitude times full scale (the same on every
  // channel).
  static Bytes tone16File(uint16_t channels, uint32_t rate, size_t frames, double frequency,
                          double amplitude) {
    Bytes samples;
    samples.reserve(frames * channels * 2);
    constexpr double kTwoPi = 6.283185307179586;
    for (size_t i = 0; i < frames; ++i) {
      const double value =
          amplitude * 32767.0 * std::sin(kTwoPi * frequency * static_cast<double>(i) / rate);
      const auto sample = static_cast<int16_t>(std::lround(value));
      for (uint16_t c = 0; c < channels; ++c) put16(samples, static_cast<uint16_t>(sample));
    }
    return WavWriter().pcm(channels, rate, 16).data(samples).bytes();
  }

 private:
  static void put16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  static void put32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void head(const std::string& id, uint32_t size) {
    for (size_t i = 0; i < 4; ++i) chunks_.push_back(i < id.size() ? id[i] : ' ');
    put32(chunks_, size);
  }

  Bytes chunks_;
  uint32_t riffSize_ = 0;
  bool fixedRiffSize_ = false;
};

}  // namespace orvix::test
