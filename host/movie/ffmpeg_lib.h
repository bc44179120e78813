// FFmpeg, loaded on first use. Only HD movies and the movie-file writer of
// the tools need it, and its libraries with their own dependencies are a
// hundred-odd shared objects: linked directly, every start of the game, of a
// tool or of a test program would load them all.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

// The functions the program calls, by library.
#define KS_FFMPEG_FUNCTIONS(X)                                                                              \
  X(avutil, av_channel_layout_default)                                                                      \
  X(avutil, av_dict_free)                                                                                   \
  X(avutil, av_dict_set)                                                                                    \
  X(avutil, av_frame_alloc)                                                                                 \
  X(avutil, av_frame_free)                                                                                  \
  X(avutil, av_frame_get_buffer)                                                                            \
  X(avutil, av_frame_unref)                                                                                 \
  X(avutil, av_free)                                                                                        \
  X(avutil, av_freep)                                                                                       \
  X(avutil, av_log_set_level)                                                                               \
  X(avutil, av_malloc)                                                                                      \
  X(avcodec, av_new_packet)                                                                                 \
  X(avcodec, av_packet_alloc)                                                                               \
  X(avcodec, av_packet_free)                                                                                \
  X(avcodec, av_packet_rescale_ts)                                                                          \
  X(avcodec, av_packet_unref)                                                                               \
  X(avcodec, avcodec_alloc_context3)                                                                        \
  X(avcodec, avcodec_find_encoder_by_name)                                                                  \
  X(avcodec, avcodec_free_context)                                                                          \
  X(avcodec, avcodec_open2)                                                                                 \
  X(avcodec, avcodec_parameters_from_context)                                                               \
  X(avcodec, avcodec_parameters_to_context)                                                                 \
  X(avcodec, avcodec_receive_frame)                                                                         \
  X(avcodec, avcodec_receive_packet)                                                                        \
  X(avcodec, avcodec_send_frame)                                                                            \
  X(avcodec, avcodec_send_packet)                                                                           \
  X(avformat, av_find_best_stream)                                                                          \
  X(avformat, av_interleaved_write_frame)                                                                   \
  X(avformat, av_read_frame)                                                                                \
  X(avformat, av_write_trailer)                                                                             \
  X(avformat, avformat_alloc_context)                                                                       \
  X(avformat, avformat_alloc_output_context2)                                                               \
  X(avformat, avformat_close_input)                                                                         \
  X(avformat, avformat_find_stream_info)                                                                    \
  X(avformat, avformat_free_context)                                                                        \
  X(avformat, avformat_new_stream)                                                                          \
  X(avformat, avformat_open_input)                                                                          \
  X(avformat, avformat_write_header)                                                                        \
  X(avformat, avio_alloc_context)                                                                           \
  X(avformat, avio_context_free)                                                                            \
  X(swscale, sws_freeContext)                                                                               \
  X(swscale, sws_getContext)                                                                                \
  X(swscale, sws_scale)

// Holds one function pointer per KS_FFMPEG_FUNCTIONS entry, named after the FFmpeg function and
// typed from its declaration in the headers included above. A call such as lib->avcodec_open2(...)
// is therefore checked against the same headers whose major versions choose the shared objects the
// loader opens. A new function needs only a new X line: the member and its lookup both come from
// the list.
struct FfmpegLib {
// The leading :: makes the name refer to the global FFmpeg function rather than to the member of
// the same name being declared.
#define KS_FFMPEG_MEMBER(library, name) decltype(&::name) name;
  // Expands to one member declaration per listed function, in list order.
  KS_FFMPEG_FUNCTIONS(KS_FFMPEG_MEMBER)
#undef KS_FFMPEG_MEMBER
};

// The functions, loaded at the first call (from any thread); null when a
// library or a function is missing, with one line on standard error the
// first time ("[FFmpeg] ..."). Loaded libraries stay for the process.
const FfmpegLib* PC_Ffmpeg();
