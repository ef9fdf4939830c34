/*
 * Opens a movie with FFmpeg, picks its best video stream and takes size, average frame rate, codec
 * name and demuxer names from the container before decoding. Each packet of that stream goes to
 * the decoder and TakeFrames drains the frames that are ready, converting each to tightly packed
 * BGRA at the stream's size; a last empty packet flushes what the decoder still holds. Decoder
 * owns the FFmpeg objects, so its destructor frees them whether decoding ends or a Check throws.
 */
#include "tests/video/movie_reader.h"

#include <cmath>
#include <memory>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

// Negative FFmpeg results become exceptions with the library's message; zero and positive ones,
// such as a stream index, pass.
void Check(int result, const std::string& what) {
  if (result < 0) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, text, sizeof text);
    throw std::runtime_error(what + ": " + text);
  }
}

struct Decoder {
  AVFormatContext* container = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  ~Decoder() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_close_input(&container);
  }
};

void TakeFrames(Decoder& d, DecodedMovie& movie) {
  for (;;) {
    const int result = avcodec_receive_frame(d.codec, d.frame);
    // EAGAIN means the decoder wants another packet and EOF that a flush has emptied it; both end
    // this drain without error.
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
    Check(result, "decoding");
    d.scaler = sws_getCachedContext(d.scaler, d.frame->width, d.frame->height,
                                    static_cast<AVPixelFormat>(d.frame->format), movie.width,
                                    movie.height, AV_PIX_FMT_BGRA, SWS_BICUBIC | SWS_ACCURATE_RND,
                                    nullptr, nullptr, nullptr);
    // Casting before the multiply keeps the byte count out of int arithmetic.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(movie.width) * movie.height * 4);
    std::uint8_t* target[] = {pixels.data()};
    const int strides[] = {movie.width * 4};
    sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, d.frame->height, target, strides);
    movie.frames.push_back(std::move(pixels));
  }
}

}  // namespace

DecodedMovie DecodeMovie(const std::string& fileName) {
  Decoder d;
  Check(avformat_open_input(&d.container, fileName.c_str(), nullptr, nullptr), "opening");
  Check(avformat_find_stream_info(d.container, nullptr), "stream info");
  const AVCodec* codec = nullptr;
  const int index = av_find_best_stream(d.container, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  Check(index, "video stream");
  const AVStream* stream = d.container->streams[index];
  DecodedMovie movie;
  movie.width = stream->codecpar->width;
  movie.height = stream->codecpar->height;
  movie.rateNumerator = stream->avg_frame_rate.num;
  movie.rateDenominator = stream->avg_frame_rate.den;
  movie.codec = avcodec_get_name(stream->codecpar->codec_id);
  movie.container = d.container->iformat->name;

  d.codec = avcodec_alloc_context3(codec);
  Check(avcodec_parameters_to_context(d.codec, stream->codecpar), "decoder");
  Check(avcodec_open2(d.codec, codec, nullptr), "decoder");
  d.frame = av_frame_alloc();
  d.packet = av_packet_alloc();
  while (av_read_frame(d.container, d.packet) >= 0) {
    if (d.packet->stream_index == index) {
      Check(avcodec_send_packet(d.codec, d.packet), "decoding");
      TakeFrames(d, movie);
    }
    av_packet_unref(d.packet);
  }
  // The null packet starts draining, so frames the decoder still buffers reach the list too.
  Check(avcodec_send_packet(d.codec, nullptr), "decoding");
  TakeFrames(d, movie);
  return movie;
}

double PeakSignalToNoise(const std::uint8_t* a, int strideA, const std::uint8_t* b, int strideB,
                         int width, int height) {
  double sum = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) {
        const double d = double(a[y * strideA + x * 4 + c]) - double(b[y * strideB + x * 4 + c]);
        sum += d * d;
      }
    }
  }
  // Mean over the three colour bytes of every pixel; if each is off by 5, mse is 25 and the result
  // is 10 * log10(2601), about 34.2 dB, just under the encoder test's 35.
  const double mse = sum / (3.0 * width * height);
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}
