// Seeds of the WAV reader: files of every format, with odd, extra,
// truncated and oversized chunks, made by the sound tests' writer.
#include "seed_output.h"
#include "support/wav_writer.h"

namespace orvix::seeds {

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
  WriteSeed("fuzz_wav", "two_data.wav",
            W().pcm(1, 8000, 16).data(samples).data(W::pattern(7)).bytes());
  WriteSeed("fuzz_wav", "truncated.wav",
            W().pcm(2, 44100, 16).chunkDeclaring("data", 200, samples).bytes());
  WriteSeed("fuzz_wav", "oversized.wav",
            W().pcm(1, 8000, 8).chunkDeclaring("data", 0xFFFFFFFFu, samples).bytes());
  WriteSeed("fuzz_wav", "short_format.wav",
            W().chunk("fmt ", W::pattern(10)).data(samples).bytes());
  WriteSeed("fuzz_wav", "riff_beyond.wav",
            W().pcm(2, 8000, 8).data(samples).riffSize(0xFFFFFFF0u).bytes());
}

}  // namespace orvix::seeds
