/*
 * Encodes a sound held in memory into one Ogg Vorbis file. Samples pass through libvorbis in
 * chunks and come out as blocks, then packets; libogg gathers the packets into pages, which are
 * written as they fill. The headers must go in before any audio, and the page with the end mark
 * stops the loop.
 */
#include "OggWrite.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace sndgen {

void writeOgg(const std::filesystem::path& file, const Audio& audio, int serial, float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, audio.channels, RATE, quality) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("vorbis encoder refused its settings");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "veltmark_sndgen");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  ogg_page page;
  // A page only points into the stream's own buffers, so it is written before the next call on the
  // stream.
  auto writePage = [&]() {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  };

  // The headers are flushed, not left to fill a page, because Vorbis audio must start on a fresh
  // page.
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page) != 0) writePage();

  const std::size_t chunk = 1024;
  bool ended = false;
  std::size_t offset = 0;
  while (!ended) {
    const std::size_t n = std::min(chunk, audio.frames() - offset);
    // Zero frames tell the encoder that the input is over, so it marks its last packet: 2500
    // frames go in as 1024, 1024, 452, then 0.
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      const auto channels = static_cast<std::size_t>(audio.channels);
      for (std::size_t c = 0; c < channels; ++c)
        for (std::size_t i = 0; i < n; ++i) buffer[c][i] = audio.samples[(offset + i) * channels + c];
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      offset += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          writePage();
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
  }

  // The info goes last, since the encoder state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace sndgen
