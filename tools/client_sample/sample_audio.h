#pragma once
// The sample's sound and music, computed by code: "music" pieces (a melody
// of a fixed note table over a bass line, tones with envelopes) encoded as
// Ogg Vorbis through libvorbisenc, and "sound" effects (noise and tones)
// written as 16-bit PCM WAV files. Everything is mono at 22,050 Hz and
// made from fixed seeds, so the same words give the same bytes.
#include <string>
#include <vector>

#include "sample_makers.h"

namespace orvix::sample {

// The sample rate of every made piece and sound.
constexpr long kSampleAudioRate = 22050;

// The names the makers take: the pieces ("login", "select", "valley") and
// the sounds ("fire", "step", "water").
std::vector<std::string> SampleMusicPieces();
std::vector<std::string> SampleSoundKinds();

// The piece as an Ogg Vorbis file, encoded anew (empty for an unknown
// name).
Bytes EncodeSampleMusic(const std::string& piece);
// "music PIECE": the piece as an Ogg Vorbis file, encoded once a process.
// False for another word or a piece the encoder refuses.
bool MakeSampleMusic(const ManifestEntry& entry, Bytes& bytes, std::string& error);
// "sound KIND": the sound as a WAV file. False for another word.
bool MakeSampleSound(const ManifestEntry& entry, Bytes& bytes, std::string& error);

// Appends the two makers to the table.
void AddAudioMakers(std::vector<SampleMakerRow>& all);

}  // namespace orvix::sample
