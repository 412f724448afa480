#include "sample_audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>

#include "support/ogg_writer.h"
#include "support/wav_writer.h"

namespace orvix::sample {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRate = static_cast<double>(kSampleAudioRate);

// The notes a melody picks from: a major pentatonic scale over two
// octaves, in semitones above the piece's root.
constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
constexpr int kScaleSize = static_cast<int>(sizeof kScale / sizeof kScale[0]);
constexpr int kBeatsPerBar = 4;

// A piece's melody and bass, a character a beat (the melody) or a bar (the
// bass): a digit starts a note of that degree of the scale, "-" holds the
// note a beat longer.
struct Piece {
  const char* name;
  int root;  // semitones above 220 Hz
  double beatsPerMinute;
  const char* melody;
  const char* bass;  // an octave below the root
  int serial;        // the Ogg stream's serial number
};

constexpr Piece kPieces[] = {
    {"login", 0, 80.0, "4-542-0-1-242---", "0340", 0x53410001},
    {"select", 3, 96.0, "02457-5-45421-0-", "0430", 0x53410002},
    {"valley", 5, 84.0, "2-4-5--47-542---1-210---", "034300", 0x53410003},
};

// How a tone sounds: its harmonics' weights, an attack, a decay towards
// the sustain level while the note is held, then a release.
struct Timbre {
  double amplitude;
  double attack;   // seconds
  double decay;    // time constant towards the sustain level
  double sustain;  // level held, of the peak
  double release;  // time constant after the note
  double harmonics[3];
};

constexpr Timbre kMelody = {0.28, 0.015, 0.25, 0.55, 0.08, {1.0, 0.35, 0.12}};
constexpr Timbre kBass = {0.18, 0.05, 1.2, 0.4, 0.3, {1.0, 0.2, 0.0}};

double frequencyOf(int root, int degree, int octaveShift) {
  const int semitones = root + kScale[std::clamp(degree, 0, kScaleSize - 1)] + 12 * octaveShift;
  return 220.0 * std::pow(2.0, semitones / 12.0);
}

// One tone added into the samples from the start, held for the gate.
void addTone(std::vector<float>& samples, const Timbre& timbre, double frequency, double start,
             double gate) {
  const double end = start + gate + 6.0 * timbre.release;
  const auto first = static_cast<size_t>(start * kRate);
  const size_t last = std::min(samples.size(), static_cast<size_t>(end * kRate));
  for (size_t i = first; i < last; ++i) {
    const double t = static_cast<double>(i) / kRate - start;
    const double held = std::min(t, gate);
    double level = held < timbre.attack
                       ? held / timbre.attack
                       : timbre.sustain + (1.0 - timbre.sustain) *
                                              std::exp(-(held - timbre.attack) / timbre.decay);
    if (t > gate) level *= std::exp(-(t - gate) / timbre.release);
    double tone = 0.0;
    for (int h = 0; h < 3; ++h)
      tone += timbre.harmonics[h] * std::sin(kTwoPi * frequency * (h + 1) * t);
    samples[i] += static_cast<float>(timbre.amplitude * level * tone);
  }
}

// The notes of a line of the piece, each step the given seconds: the
// notes' degrees, starts and lengths.
struct Played {
  int degree;
  double start;
  double length;
};
std::vector<Played> notesOf(const char* line, double step) {
  std::vector<Played> notes;
  for (size_t i = 0; line[i] != '\0'; ++i) {
    if (line[i] == '-' && !notes.empty())
      notes.back().length += step;
    else if (line[i] >= '0' && line[i] <= '9')
      notes.push_back({line[i] - '0', static_cast<double>(i) * step, step});
  }
  return notes;
}

std::vector<float> renderPiece(const Piece& piece) {
  const double beat = 60.0 / piece.beatsPerMinute;
  const double length = static_cast<double>(std::strlen(piece.melody)) * beat;
  // The last note rings out for a second after the melody.
  std::vector<float> samples(static_cast<size_t>((length + 1.0) * kRate), 0.0f);
  for (const Played& note : notesOf(piece.melody, beat))
    addTone(samples, kMelody, frequencyOf(piece.root, note.degree, 0), note.start,
            note.length * 0.9);
  for (const Played& note : notesOf(piece.bass, kBeatsPerBar * beat))
    if (note.start < length)
      addTone(samples, kBass, frequencyOf(piece.root, note.degree, -1), note.start,
              note.length * 0.95);
  // A short fade at either end, so that the piece starts and stops without
  // a click.
  const auto fade = static_cast<size_t>(0.02 * kRate);
  for (size_t i = 0; i < fade && i < samples.size(); ++i) {
    const auto weight = static_cast<float>(i) / static_cast<float>(fade);
    samples[i] *= weight;
    samples[samples.size() - 1 - i] *= weight;
  }
  return samples;
}

// The generator's own noise: a 32-bit xorshift from a fixed seed, as
// numbers from -1 to 1.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  double value() { return static_cast<int32_t>(next()) / 2147483648.0; }
  // True with the chance per call.
  bool chance(double p) { return next() < static_cast<uint32_t>(p * 4294967295.0); }

 private:
  uint32_t state_;
};

// count samples that loop without a click: the made tail beyond the loop
// is faded into its start.
template <typename Make>
std::vector<float> looped(size_t count, size_t overlap, Make make) {
  std::vector<float> made(count + overlap);
  for (size_t i = 0; i < made.size(); ++i) made[i] = static_cast<float>(make(i));
  for (size_t i = 0; i < overlap; ++i) {
    const double in = static_cast<double>(i) / static_cast<double>(overlap);
    made[i] = static_cast<float>(made[i] * in + made[count + i] * (1.0 - in));
  }
  made.resize(count);
  return made;
}

// Crackling: a low rumble of filtered noise and, about 25 times a second,
// a short burst of bright noise that dies away within milliseconds.
std::vector<float> fire() {
  Noise noise(0x46495245u);
  double rumble = 0.0;
  double crackle = 0.0;
  double crackleFall = 0.0;
  return looped(static_cast<size_t>(2.0 * kRate), static_cast<size_t>(0.2 * kRate), [&](size_t) {
    rumble += 0.04 * (noise.value() - rumble);
    if (noise.chance(25.0 / kRate)) {
      crackle = 0.25 + 0.3 * (noise.value() * 0.5 + 0.5);
      crackleFall = std::exp(-1.0 / ((0.002 + 0.004 * (noise.value() * 0.5 + 0.5)) * kRate));
    }
    const double sample = 1.2 * rumble + crackle * noise.value();
    crackle *= crackleFall;
    return sample;
  });
}

// A thud: a low tone falling from about 115 Hz to 45 Hz within a few
// hundredths of a second, and a soft click of filtered noise at its start.
std::vector<float> step() {
  Noise noise(0x53544550u);
  std::vector<float> samples(static_cast<size_t>(0.2 * kRate));
  double phase = 0.0;
  double click = 0.0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += kTwoPi * (45.0 + 70.0 * std::exp(-t / 0.03)) / kRate;
    click += 0.3 * (noise.value() - click);
    const double body = (1.0 - std::exp(-t / 0.002)) * std::exp(-t / 0.045);
    samples[i] =
        static_cast<float>(0.8 * body * std::sin(phase) + 0.5 * std::exp(-t / 0.008) * click);
  }
  return samples;
}

// A soft noise loop: noise through two gentle low passes, swelling twice
// in its three seconds.
std::vector<float> water() {
  Noise noise(0x57415452u);
  const size_t count = static_cast<size_t>(3.0 * kRate);
  double first = 0.0;
  double second = 0.0;
  return looped(count, static_cast<size_t>(0.25 * kRate), [&](size_t i) {
    first += 0.08 * (noise.value() - first);
    second += 0.08 * (first - second);
    const double swell = 0.75 + 0.25 * std::sin(kTwoPi * 2.0 * static_cast<double>(i) / count);
    return 2.5 * swell * second;
  });
}

Bytes wavFile(const std::vector<float>& samples) {
  Bytes pcm;
  pcm.reserve(samples.size() * 2);
  for (const float value : samples) {
    const auto sample =
        static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
    putU16(pcm, static_cast<uint16_t>(sample));
  }
  return orvix::test::WavWriter().pcm(1, kSampleAudioRate, 16).data(pcm).bytes();
}

// The encoder's work is kept: one process (a test program) makes the set
// many times.
bool remembered(const std::string& key, Bytes& bytes, const std::function<Bytes()>& make) {
  static std::mutex lock;
  static std::map<std::string, Bytes> made;
  std::lock_guard<std::mutex> guard(lock);
  auto found = made.find(key);
  if (found == made.end()) found = made.emplace(key, make()).first;
  bytes = found->second;
  return !bytes.empty();
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

std::vector<std::string> SampleMusicPieces() {
  std::vector<std::string> names;
  for (const Piece& piece : kPieces) names.emplace_back(piece.name);
  return names;
}

std::vector<std::string> SampleSoundKinds() { return {"fire", "step", "water"}; }

Bytes EncodeSampleMusic(const std::string& name) {
  for (const Piece& piece : kPieces) {
    if (name != piece.name) continue;
    const std::vector<float> samples = renderPiece(piece);
    return orvix::test::OggWriter::encode(
        1, kSampleAudioRate, static_cast<long>(samples.size()), 0.2f, piece.serial,
        [&samples](int, long frame) { return samples[static_cast<size_t>(frame)]; });
  }
  return {};
}

bool MakeSampleMusic(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  const std::string name = entry.arguments.size() == 1 ? entry.arguments[0] : "";
  const std::vector<std::string> names = SampleMusicPieces();
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    error = "not one word naming a piece (" + joined(names) + ")";
    return false;
  }
  if (remembered("music " + name, bytes, [&name] { return EncodeSampleMusic(name); })) return true;
  error = "the encoder made nothing of the piece " + name;
  return false;
}

bool MakeSampleSound(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  const std::string kind = entry.arguments.size() == 1 ? entry.arguments[0] : "";
  if (kind == "fire")
    bytes = wavFile(fire());
  else if (kind == "step")
    bytes = wavFile(step());
  else if (kind == "water")
    bytes = wavFile(water());
  else {
    error = "not one word naming a sound (" + joined(SampleSoundKinds()) + ")";
    return false;
  }
  return true;
}

void AddAudioMakers(std::vector<SampleMakerRow>& all) {
  all.push_back({"music", &MakeSampleMusic});
  all.push_back({"sound", &MakeSampleSound});
}

}  // namespace orvix::sample
