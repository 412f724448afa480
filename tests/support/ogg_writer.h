#pragma once
// Ogg Vorbis files made with libvorbisenc (test tones, or any samples the
// caller computes), damaged variants of them, and the reference decode:
// libvorbisfile's own ov_open_callbacks and ov_read loop over a plain
// memory reader, the PCM a player must hand on.
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace orvix::test {

class OggWriter {
 public:
  using Bytes = std::vector<uint8_t>;

  // frames of a tone per channel (each channel its own pitch) at the rate.
  static Bytes vorbisFile(int channels, long rate, long frames, int serial = 1) {
    return encode(channels, rate, frames, 0.3f, serial, [&](int channel, long frame) {
      return 0.4f *
             static_cast<float>(std::sin(2.0 * M_PI * (220.0 * (channel + 1)) * frame / rate));
    });
  }

  // frames per channel of the sample that sample(channel, frame) gives
  // (-1 to 1), encoded at the variable-bitrate quality (-0.1 to 1) into
  // one logical stream of that serial. The same samples, quality and
  // serial give the same bytes.
  template <typename Sample>
  static Bytes encode(int channels, long rate, long frames, float quality, int serial,
                      Sample sample) {
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, quality);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    Bytes out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) append(out, page);

    const long kChunk = 4096;
    for (long done = 0; done <= frames;) {
      const long count = std::min(kChunk, frames - done);
      if (count > 0) {
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (long i = 0; i < count; ++i)
          for (int c = 0; c < channels; ++c) buffer[c][i] = sample(c, done + i);
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        done += count;
      } else {
        vorbis_analysis_wrote(&dsp, 0);
        done = frames + 1;
      }
      while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
          ogg_stream_packetin(&stream, &packet);
          while (ogg_stream_pageout(&stream, &page) != 0) append(out, page);
        }
      }
    }
    while (ogg_stream_flush(&stream, &page) != 0) append(out, page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
  }

  // The file cut inside its identification header's page.
  static Bytes cutHeader() {
    Bytes file = vorbisFile(2, 44100, 4410);
    file.resize(40);
    return file;
  }
  // A first page that carries another codec's packet.
  static Bytes foreignFirstPage() {
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    std::vector<unsigned char> body(64, 0);
    std::memcpy(body.data(), "\x80theora", 7);
    ogg_packet packet{};
    packet.packet = body.data();
    packet.bytes = static_cast<long>(body.size());
    packet.b_o_s = 1;
    ogg_stream_packetin(&stream, &packet);
    Bytes out;
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) append(out, page);
    ogg_stream_clear(&stream);
    return out;
  }
  // The three header pages of a file followed by random bytes.
  static Bytes garbageAfterHeaders(uint32_t seed) {
    Bytes file = vorbisFile(2, 44100, 44100);
    Bytes out(file.begin(), file.begin() + static_cast<long>(headerBytes(file)));
    for (int i = 0; i < 20000; ++i) {
      seed = seed * 1103515245u + 12345u;
      out.push_back(static_cast<uint8_t>(seed >> 16));
    }
    return out;
  }
  // Bytes of the pages that hold the three headers (the pages up to the
  // first whose granule position is not 0).
  static size_t headerBytes(const Bytes& file) {
    size_t at = 0;
    while (at + 27 <= file.size() && std::memcmp(&file[at], "OggS", 4) == 0) {
      int64_t granule = 0;
      std::memcpy(&granule, &file[at + 6], 8);
      if (granule != 0) break;
      const size_t segments = file[at + 26];
      size_t body = 0;
      for (size_t i = 0; i < segments; ++i) body += file[at + 27 + i];
      at += 27 + segments + body;
    }
    return at;
  }

  // libvorbisfile's own decode: the PCM (16-bit little-endian signed) of
  // the whole file, and whether every call succeeded.
  struct Decode {
    bool ok = false;
    int channels = 0;
    long rate = 0;
    Bytes pcm;
  };
  static Decode decode(const Bytes& file) {
    Reader reader{&file, 0};
    OggVorbis_File vf;
    const ov_callbacks callbacks = {&Reader::read, &Reader::seek, nullptr, &Reader::tell};
    Decode out;
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) < 0) {
      ov_clear(&vf);  // whatever a failed open still holds
      return out;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    out.channels = info->channels;
    out.rate = info->rate;
    out.ok = true;
    char chunk[65536];
    for (;;) {
      int section = 0;
      const long got = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section);
      if (got == 0) break;
      if (got < 0) {
        out.ok = false;
        break;
      }
      out.pcm.insert(out.pcm.end(), chunk, chunk + got);
    }
    ov_clear(&vf);
    return out;
  }

 private:
  struct Reader {
    const Bytes* file;
    size_t at;
    static size_t read(void* to, size_t size, size_t count, void* self) {
      auto* r = static_cast<Reader*>(self);
      const size_t n = std::min(size * count, r->file->size() - r->at);
      if (n != 0) std::memcpy(to, r->file->data() + r->at, n);
      r->at += n;
      return n;
    }
    static int seek(void* self, ogg_int64_t offset, int whence) {
      auto* r = static_cast<Reader*>(self);
      const auto size = static_cast<int64_t>(r->file->size());
      int64_t to = whence == SEEK_SET   ? offset
                   : whence == SEEK_CUR ? r->at + offset
                                        : size + offset;
      if (to < 0 || to > size) return -1;
      r->at = static_cast<size_t>(to);
      return 0;
    }
    static long tell(void* self) { return static_cast<long>(static_cast<Reader*>(self)->at); }
  };

  static void append(Bytes& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  }
};

}  // namespace orvix::test
