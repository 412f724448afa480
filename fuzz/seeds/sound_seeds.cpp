// Seeds of the WAV reader: files of every format, with odd, extra,
// truncated and oversized chunks, made by the sound tests' writer; Ogg
// Vorbis pieces and their damaged forms for the music strategy.
#include <string>

#include "seed_output.h"
#include "support/ogg_writer.h"
#include "support/wav_writer.h"

namespace orvix::seeds {

// Writes sample inputs for four targets: WAV files, Ogg Vorbis music, video paths and
// memory-source calls. The WAV and music seeds go from well-formed files to ones whose sizes or
// contents disagree. One 64-byte sample block serves most WAV seeds, so those differ mainly in
// their chunks. The call sequence holds zero bytes, so its string needs the explicit length of 28.
void SoundSeeds() {
  using W = orvix::test::WavWriter;
  const W::Bytes samples = W::pattern(64);
  WriteSeed("fuzz_wav", "stereo16.wav", W::pcm16File(2, 44100, 32));
  WriteSeed("fuzz_wav", "mono8.wav", W().pcm(1, 11025, 8).data(W::pattern(33)).bytes());
  WriteSeed("fuzz_wav", "extra_chunks.wav",
            W().chunk("LIST", W::pattern(5))
                .format(1, 2, 22050, 8, 2)
                .chunk("smpl", W::pattern(36))
                .data(samples)
                .bytes());
  WriteSeed("fuzz_wav", "float.wav", W().format(3, 1, 48000, 32, 2).data(samples).bytes());
  // The second data chunk has 7 bytes, which is three 16-bit samples and half of a fourth.
  WriteSeed("fuzz_wav", "two_data.wav",
            W().pcm(1, 8000, 16).data(samples).data(W::pattern(7)).bytes());
  // Declares 200 bytes but only 64 follow, 16 of the 50 stereo frames promised.
  WriteSeed("fuzz_wav", "truncated.wav",
            W().pcm(2, 44100, 16).chunkDeclaring("data", 200, samples).bytes());
  // The largest 32-bit size: adding even 1 to it in 32 bits wraps to 0.
  WriteSeed("fuzz_wav", "oversized.wav",
            W().pcm(1, 8000, 8).chunkDeclaring("data", 0xFFFFFFFFu, samples).bytes());
  // Ten bytes end the format chunk halfway through its byte rate, short of the 16 that PCM needs.
  WriteSeed("fuzz_wav", "short_format.wav",
            W().chunk("fmt ", W::pattern(10)).data(samples).bytes());
  WriteSeed("fuzz_wav", "riff_beyond.wav",
            W().pcm(2, 8000, 8).data(samples).riffSize(0xFFFFFFF0u).bytes());

  using O = orvix::test::OggWriter;
  WriteSeed("fuzz_music_ogg", "mono.ogg", O::vorbisFile(1, 8000, 800));
  WriteSeed("fuzz_music_ogg", "stereo.ogg", O::vorbisFile(2, 22050, 2205));
  O::Bytes links = O::vorbisFile(2, 11025, 1000, 1);
  const O::Bytes second = O::vorbisFile(1, 8000, 500, 2);
  // Ogg allows whole streams end to end, so the second link changes both channel count and rate
  // mid-file.
  links.insert(links.end(), second.begin(), second.end());
  WriteSeed("fuzz_music_ogg", "two_links.ogg", links);
  WriteSeed("fuzz_music_ogg", "cut_header.ogg", O::cutHeader());
  WriteSeed("fuzz_music_ogg", "foreign_page.ogg", O::foreignFirstPage());
  O::Bytes garbage = O::garbageAfterHeaders(7);
  garbage.resize(O::headerBytes(garbage) + 600);
  WriteSeed("fuzz_music_ogg", "garbage_after_headers.ogg", garbage);
  int pathSeed = 0;
  for (const char* path : {"/videos/intro.ogv", "/videos/sub/end.ogv", "/videos/../secret.ogv",
                           "/videos/sub/../../secret.ogv", "../a.ogv", "/dir/", "/packed/x.ogv",
                           "//videos//intro.ogv", "/videos/./intro.ogv"})
    WriteSeed("fuzz_video_paths", "path" + std::to_string(pathSeed++) + ".txt", std::string(path));
  // Memory-source call sequences: a size, then reads, seeks and tells.
  WriteSeed("fuzz_music_memory_source", "calls.bin",
            std::string("\x01\x00\x00\x01\x00\x10\x01\xff\xff\xff\xff\xff\xff\xff"
                        "\xf0\x01\x02\x01\x00\x00\x00\x00\x00\x00\x00\x05\x02\x00",
                        28));
}

}  // namespace orvix::seeds
