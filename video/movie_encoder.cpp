/*
 * Encodes BGRA frames into an MP4 with H.264 or a WebM with VP9, kept in memory. The constructor
 * sets up the container, encoder, frame and scaler, then writes the header. AddFrame converts each
 * picture to YUV 4:2:0, sends it, and drains ready packets into the container. Finish flushes the
 * encoder, writes the trailer and returns the bytes. Each of these calls creates a
 * LibraryMessages, so failures carry the libraries' own words. Parts owns every FFmpeg object and
 * is freed even when the constructor throws.
 */
#include "video/movie_encoder.h"

#include "video/library_messages.h"
#include "video/memory_output.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

// Quality settings: marks of two pixels on black survive the 4:2:0 planes with a
// difference to the drawn frame far below what the eye sees.
constexpr const char* H264Quality = "18";
constexpr const char* Vp9Quality = "20";
constexpr int KeyFrameSeconds = 2;

std::string LibraryMessage(int err) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  // Zero-initialising the buffer keeps it terminated even if no text is written.
  av_strerror(err, text, sizeof text);
  return text;
}

// The first line the libraries said, to go with their error code.
std::string FirstLine(const std::string& text) {
  // Leading spaces and newlines are skipped. For example, "\n  x264 error\nmore" gives "x264
  // error". With no later newline, substr runs to the end.
  const auto start = text.find_first_not_of(" \n");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find('\n', start) - start);
}

// A failure that the libraries explain by memory they could not have becomes a
// MovieMemoryError: neither x264 nor libvpx returns ENOMEM for it.
void Check(int result, const char* what, LibraryMessages& said) {
  // An ordinary failure reads as "encoder: <error text> (first line)". The parentheses are left
  // out when nothing was said.
  if (result >= 0) return;
  if (result == AVERROR(ENOMEM) || said.TellOfNoMemory())
    throw MovieMemoryError(std::string(what) + ": not enough memory");
  const std::string line = FirstLine(said.Text());
  throw MovieError(std::string(what) + ": " + LibraryMessage(result) +
                   (line.empty() ? "" : " (" + line + ")"));
}

const AVCodec* FindEncoder(MovieFormat format) {
  const bool h264 = format == MovieFormat::Mp4H264;
  // The named library encoders are preferred, with any encoder for the codec ID as a fallback.
  const AVCodec* codec = avcodec_find_encoder_by_name(h264 ? "libx264" : "libvpx-vp9");
  if (!codec) codec = avcodec_find_encoder(h264 ? AV_CODEC_ID_H264 : AV_CODEC_ID_VP9);
  if (!codec)
    throw MovieError(std::string("this FFmpeg has no ") + (h264 ? "H.264" : "VP9") + " encoder");
  return codec;
}

void SetQuality(AVCodecContext* context, MovieFormat format) {
  if (format == MovieFormat::Mp4H264) {
    av_opt_set(context->priv_data, "crf", H264Quality, 0);
    av_opt_set(context->priv_data, "preset", "medium", 0);
  } else {
    // Constant quality in VP9 needs the bit rate at 0.
    context->bit_rate = 0;
    av_opt_set(context->priv_data, "crf", Vp9Quality, 0);
    av_opt_set(context->priv_data, "deadline", "good", 0);
    av_opt_set(context->priv_data, "cpu-used", "4", 0);
    av_opt_set(context->priv_data, "row-mt", "1", 0);
  }
}

}  // namespace

struct MovieEncoder::Parts {
  MemoryOutput output;
  AVFormatContext* container = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  bool headerWritten = false;
  bool finished = false;

  // Every free function here accepts null, so a Parts object that was only partly built frees
  // cleanly.
  ~Parts() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (container) container->pb = nullptr;  // the memory output frees its own context
    avformat_free_context(container);
  }
};

std::string MovieEncoderName(MovieFormat format) {
  return FindEncoder(format)->name;
}

MovieEncoder::MovieEncoder(const MovieShape& shape)
    : shape_(shape), parts_(std::make_unique<Parts>()) {
  // The encoders' statistics say nothing to a user; their errors reach MovieError.
  av_log_set_level(AV_LOG_QUIET);
  LibraryMessages said;
  // 4:2:0 halves the chroma planes in both directions, so 640x480 passes and 641x480 throws.
  if (shape.width <= 0 || shape.height <= 0 || shape.width % 2 || shape.height % 2)
    throw MovieError("a movie needs an even width and height");
  Parts& p = *parts_;
  const char* container = shape.format == MovieFormat::Mp4H264 ? "mp4" : "webm";
  Check(avformat_alloc_output_context2(&p.container, nullptr, container, nullptr), "container",
        said);
  p.container->pb = p.output.Context();
  // The same frames make the same file: no random segment identifier in WebM.
  p.container->flags |= AVFMT_FLAG_BITEXACT;

  const AVCodec* codec = FindEncoder(shape.format);
  p.stream = avformat_new_stream(p.container, nullptr);
  p.codec = avcodec_alloc_context3(codec);
  if (!p.stream || !p.codec) throw MovieMemoryError("encoder: not enough memory");
  p.codec->width = shape.width;
  p.codec->height = shape.height;
  // A time base of 1/fps makes pts count frames. At 25 fps, frame 50 is at 2 s, and the key-frame
  // interval is also 50.
  p.codec->time_base = AVRational{1, shape.framesPerSecond};
  p.codec->framerate = AVRational{shape.framesPerSecond, 1};
  p.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  p.codec->gop_size = KeyFrameSeconds * shape.framesPerSecond;
  // The scaler's conversion: BT.601 in the limited range, and the movie says so.
  p.codec->color_range = AVCOL_RANGE_MPEG;
  p.codec->colorspace = AVCOL_SPC_SMPTE170M;
  p.codec->color_primaries = AVCOL_PRI_SMPTE170M;
  p.codec->color_trc = AVCOL_TRC_SMPTE170M;
  // Containers that keep codec headers separately need the encoder to output them as extradata.
  if (p.container->oformat->flags & AVFMT_GLOBALHEADER)
    p.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  SetQuality(p.codec, shape.format);
  Check(avcodec_open2(p.codec, codec, nullptr), "encoder", said);
  Check(avcodec_parameters_from_context(p.stream->codecpar, p.codec), "stream", said);
  p.stream->time_base = p.codec->time_base;
  p.stream->avg_frame_rate = p.codec->framerate;
  AVDictionary* muxing = nullptr;
  // Gives a fragmented MP4: an empty moov at the start, a fragment at each keyframe, and offsets
  // relative to each fragment.
  if (shape.stream && shape.format == MovieFormat::Mp4H264)
    av_dict_set(&muxing, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
  const int header = avformat_write_header(p.container, &muxing);
  // The dictionary is freed whether or not writing the header succeeded.
  av_dict_free(&muxing);
  Check(header, "container header", said);
  p.headerWritten = true;

  p.frame = av_frame_alloc();
  p.packet = av_packet_alloc();
  if (!p.frame || !p.packet) throw MovieMemoryError("frame: not enough memory");
  p.frame->format = AV_PIX_FMT_YUV420P;
  p.frame->width = shape.width;
  p.frame->height = shape.height;
  Check(av_frame_get_buffer(p.frame, 0), "frame", said);
  // Same size in and out, so the scaler only converts colour. Accurate rounding limits the
  // conversion error.
  p.scaler =
      sws_getContext(shape.width, shape.height, AV_PIX_FMT_BGRA, shape.width, shape.height,
                     AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  if (!p.scaler) throw MovieError("no colour conversion to YUV 4:2:0");
}

MovieEncoder::~MovieEncoder() = default;

void MovieEncoder::AddFrame(const std::uint8_t* pixels, int stride) {
  Parts& p = *parts_;
  if (p.finished) throw MovieError("the movie is finished");
  LibraryMessages said;
  // The encoder may still hold a reference to the frame's buffer, so a fresh one is taken before
  // overwriting.
  Check(av_frame_make_writable(p.frame), "frame", said);
  const std::uint8_t* source[] = {pixels};
  const int strides[] = {stride};
  sws_scale(p.scaler, source, strides, 0, shape_.height, p.frame->data, p.frame->linesize);
  // frames_ gives consecutive timestamps in the 1/fps time base.
  p.frame->pts = frames_++;
  Check(avcodec_send_frame(p.codec, p.frame), "encoding", said);
  Drain(false, said);
}

void MovieEncoder::Drain(bool flushing, LibraryMessages& said) {
  Parts& p = *parts_;
  for (;;) {
    const int result = avcodec_receive_packet(p.codec, p.packet);
    // While frames are still coming, EAGAIN means the encoder needs more input. During flushing
    // only EOF ends the loop, and any other negative result is thrown.
    if (result == AVERROR(EAGAIN) && !flushing) return;
    if (result == AVERROR_EOF) return;
    Check(result, "encoding", said);
    // The muxer may have changed the stream's time base when it wrote the header, so timestamps
    // are converted from the encoder's base.
    av_packet_rescale_ts(p.packet, p.codec->time_base, p.stream->time_base);
    p.packet->stream_index = p.stream->index;
    Check(av_interleaved_write_frame(p.container, p.packet), "writing", said);
  }
}

const std::vector<std::uint8_t>& MovieEncoder::Finish() {
  Parts& p = *parts_;
  // Repeated calls skip encoding and return the same bytes.
  if (!p.finished) {
    LibraryMessages said;
    // A null frame tells the encoder that input has ended, so it releases the packets it held
    // back.
    Check(avcodec_send_frame(p.codec, nullptr), "encoding", said);
    Drain(true, said);
    Check(av_write_trailer(p.container), "container trailer", said);
    // Flushing moves the last buffered bytes into the vector before Bytes is read.
    avio_flush(p.output.Context());
    p.finished = true;
  }
  return p.output.Bytes();
}
