// FFmpeg is opened with dlopen the first time a sound needs it, never at start-up: its four libraries
// pull in well over a hundred others (video codecs, network protocols), which cost about 50 ms of
// loading before main() and some 25 MB of resident memory in a run that may never play an .m4a.
#include "platform/desktop/AudioDecoder.h"

#include <dlfcn.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <string_view>

#include "engine/base/Log.h"

namespace eng::desktop {

namespace {

// Every FFmpeg call the decoder makes, with the library it comes from.
#define ENG_FFMPEG_CALLS(X)                   \
    X(avutil, av_strerror)                    \
    X(avutil, av_log_set_level)               \
    X(avutil, av_channel_layout_default)      \
    X(avutil, av_channel_layout_copy)         \
    X(avutil, av_channel_layout_uninit)       \
    X(avutil, av_frame_alloc)                 \
    X(avutil, av_frame_free)                  \
    X(avutil, av_frame_unref)                 \
    X(avcodec, av_packet_alloc)               \
    X(avcodec, av_packet_free)                \
    X(avcodec, av_packet_unref)               \
    X(avcodec, avcodec_find_decoder)          \
    X(avcodec, avcodec_alloc_context3)        \
    X(avcodec, avcodec_free_context)          \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_open2)                 \
    X(avcodec, avcodec_send_packet)           \
    X(avcodec, avcodec_receive_frame)         \
    X(avformat, avformat_open_input)          \
    X(avformat, avformat_find_stream_info)    \
    X(avformat, avformat_close_input)         \
    X(avformat, av_find_best_stream)          \
    X(avformat, av_read_frame)                \
    X(swresample, swr_alloc_set_opts2)        \
    X(swresample, swr_init)                   \
    X(swresample, swr_free)                   \
    X(swresample, swr_get_out_samples)        \
    X(swresample, swr_convert)

// One pointer for each call in the list above, typed from FFmpeg's own headers, so a call with the
// wrong arguments still fails to compile. Code here must go through this table: a direct call
// would tie the program to the libraries at link time.
struct Ffmpeg {
#define ENG_FFMPEG_POINTER(lib, name) decltype(&::name) name = nullptr;
    ENG_FFMPEG_CALLS(ENG_FFMPEG_POINTER)
#undef ENG_FFMPEG_POINTER
    bool loaded = false;
};

// The libraries of the major versions we were built against; they stay loaded for the rest of the run.
Ffmpeg loadFfmpeg() {
    // The sonames carry the major version of the headers, because struct layouts are compiled in
    // and may differ in another major version. With major 60, for example, the second row reads
    // libavcodec.so.60.
    Ffmpeg f;
    const struct {
        const char* name;
        const char* soname;
    } libraries[] = {
        {"avutil", "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)},
        {"avcodec", "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)},
        {"avformat", "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)},
        {"swresample", "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR)},
    };
    void* handles[4] = {};
    for (int i = 0; i < 4; ++i) {
        // RTLD_NOW makes a library with unresolvable symbols fail here instead of in the middle of
        // a sound. RTLD_LOCAL keeps its symbols out of the global scope, so they are looked up
        // through the handles kept here.
        handles[i] = dlopen(libraries[i].soname, RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) {
            log("AUDIO: cannot load %s (%s); sounds that need it stay silent", libraries[i].soname,
                dlerror());
            return f;
        }
    }
    // Finds the handle by the short name that the call list uses, so each library named in that
    // list needs a row in the table above.
    const auto handle = [&](const char* lib) {
        for (int i = 0; i < 4; ++i)
            if (std::string_view(libraries[i].name) == lib) return handles[i];
        return static_cast<void*>(nullptr);
    };
    // The lookup carries on after a missing function, so one run logs all that are absent. A
    // single gap then discards the whole table: callers test only loaded, not individual pointers.
    bool complete = true;
#define ENG_FFMPEG_RESOLVE(lib, name)                                             \
    f.name = reinterpret_cast<decltype(f.name)>(dlsym(handle(#lib), #name));      \
    if (!f.name) {                                                                \
        log("AUDIO: %s has no %s; sounds that need it stay silent", #lib, #name); \
        complete = false;                                                         \
    }
    ENG_FFMPEG_CALLS(ENG_FFMPEG_RESOLVE)
#undef ENG_FFMPEG_RESOLVE
    if (!complete) return Ffmpeg{};
    // Our own log line says what went wrong; FFmpeg's would repeat it in its own words.
    f.av_log_set_level(AV_LOG_QUIET);
    f.loaded = true;
    return f;
}

// Loaded once, on the first sound that needs it (from whichever thread asks first).
const Ffmpeg& ff() {
    // C++ runs this initialiser once, even when threads arrive together; the others wait for it. A
    // failed load is kept too, so it is neither retried nor logged again for the next sound.
    static const Ffmpeg f = loadFfmpeg();
    return f;
}

// Needs a loaded table, since the message itself comes from FFmpeg.
std::string errorText(int err) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff().av_strerror(err, text, sizeof text);
    return text;
}

// Everything one decoding needs, freed in one place.
struct Decoding {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    // Index into format->streams, negative until openInput has found an audio stream.
    int stream = -1;

    // Runs on every way out, including half-finished set-ups: FFmpeg's free functions take the
    // pointer's address and accept a null pointer in it.
    ~Decoding() {
        // Without the libraries these function pointers are null, and nothing can have been
        // allocated.
        if (!ff().loaded) return;
        ff().av_frame_free(&frame);
        ff().av_packet_free(&packet);
        ff().swr_free(&resampler);
        ff().avcodec_free_context(&codec);
        ff().avformat_close_input(&format);
    }
};

// Fills d.format and d.stream, which openDecoder and probeDuration rely on. On failure it only
// sets why; whatever was opened is left to d's destructor.
bool openInput(Decoding& d, const std::string& path, std::string& why) {
    if (!ff().loaded) {
        why = "FFmpeg is not available";
        return false;
    }
    int err = ff().avformat_open_input(&d.format, path.c_str(), nullptr, nullptr);
    if (err < 0) {
        why = errorText(err);
        return false;
    }
    // Reads a little way into the file, because some formats give codec details or a length only
    // there.
    if ((err = ff().avformat_find_stream_info(d.format, nullptr)) < 0) {
        why = errorText(err);
        return false;
    }
    d.stream = ff().av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (d.stream < 0) {
        why = "no audio stream";
        return false;
    }
    return true;
}

// Call only after openInput has succeeded. It prepares the decoder, a resampler to the requested
// output, and the packet and frame that the decoding loop reuses.
bool openDecoder(Decoding& d, int sampleRate, int channels, std::string& why) {
    const AVCodecParameters* params = d.format->streams[d.stream]->codecpar;
    const AVCodec* decoder = ff().avcodec_find_decoder(params->codec_id);
    if (!decoder) {
        why = "no decoder for its codec";
        return false;
    }
    d.codec = ff().avcodec_alloc_context3(decoder);
    // A failed allocation becomes an error code, so all three steps share the check below.
    int err = d.codec ? ff().avcodec_parameters_to_context(d.codec, params) : AVERROR(ENOMEM);
    if (err >= 0) err = ff().avcodec_open2(d.codec, decoder, nullptr);
    if (err < 0) {
        why = errorText(err);
        return false;
    }
    // The resampler needs a definite speaker layout. A stream that gives only a count gets the
    // default for it (2 becomes stereo), and one without a count is taken as mono.
    AVChannelLayout inLayout{};
    if (d.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || d.codec->ch_layout.nb_channels <= 0)
        ff().av_channel_layout_default(
            &inLayout, d.codec->ch_layout.nb_channels > 0 ? d.codec->ch_layout.nb_channels : 1);
    else
        ff().av_channel_layout_copy(&inLayout, &d.codec->ch_layout);
    AVChannelLayout outLayout{};
    ff().av_channel_layout_default(&outLayout, channels);
    // AV_SAMPLE_FMT_S16 is the interleaved form, so the output has a single plane; appendConverted
    // depends on that when it passes one target pointer.
    err = ff().swr_alloc_set_opts2(&d.resampler, &outLayout, AV_SAMPLE_FMT_S16, sampleRate, &inLayout,
                                   d.codec->sample_fmt, d.codec->sample_rate, 0, nullptr);
    // The resampler has its own copies of both layouts by now.
    ff().av_channel_layout_uninit(&inLayout);
    ff().av_channel_layout_uninit(&outLayout);
    if (err >= 0) err = ff().swr_init(d.resampler);
    if (err < 0) {
        why = errorText(err);
        return false;
    }
    d.packet = ff().av_packet_alloc();
    d.frame = ff().av_frame_alloc();
    if (!d.packet || !d.frame) {
        why = "out of memory";
        return false;
    }
    return true;
}

// Converts one decoded frame (or, with a null frame, what the resampler still holds) and appends it.
bool appendConverted(Decoding& d, const AVFrame* frame, int sampleRate, int channels,
                     std::vector<int16_t>& out) {
    int inSamples = frame ? frame->nb_samples : 0;
    // An upper bound in samples per channel, counting what the resampler still holds from earlier
    // frames.
    int room = ff().swr_get_out_samples(d.resampler, inSamples);
    if (room <= 0) return true;
    size_t used = out.size();
    out.resize(used + size_t(room) * size_t(channels));
    // Taken after the resize, which may have moved the buffer.
    auto* target = reinterpret_cast<uint8_t*>(out.data() + used);
    int made =
        ff().swr_convert(d.resampler, &target, room,
                         frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inSamples);
    if (made < 0) {
        out.resize(used);
        return false;
    }
    // Cuts the unused room off again. With room 1200, made 1114 and two channels, 2400 values were
    // added and 2228 stay.
    out.resize(used + size_t(made) * size_t(channels));
    return true;
}

// A packet can yield no frame or several, so this reads until the decoder asks for more input
// (EAGAIN) or has been flushed (EOF). Leaving frames behind could make it refuse the next packet.
bool drainFrames(Decoding& d, int sampleRate, int channels, std::vector<int16_t>& out) {
    for (;;) {
        int err = ff().avcodec_receive_frame(d.codec, d.frame);
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return true;
        if (err < 0) return false;
        bool ok = appendConverted(d, d.frame, sampleRate, channels, out);
        ff().av_frame_unref(d.frame);
        if (!ok) return false;
    }
}

}  // namespace

std::optional<std::vector<int16_t>> decodeToPcm(const std::string& path, int sampleRate, int channels) {
    Decoding d;
    std::string why;
    if (!openInput(d, path, why) || !openDecoder(d, sampleRate, channels, why)) {
        log("AUDIO: cannot decode %s: %s", path.c_str(), why.c_str());
        return std::nullopt;
    }
    std::vector<int16_t> pcm;
    bool ok = true;
    // End of file and a read error both end the loop, and the samples decoded so far are kept.
    while (ok && ff().av_read_frame(d.format, d.packet) >= 0) {
        if (d.packet->stream_index == d.stream) {
            // A damaged packet is skipped; the rest of the sound still plays.
            if (ff().avcodec_send_packet(d.codec, d.packet) >= 0)
                ok = drainFrames(d, sampleRate, channels, pcm);
        }
        // Done for skipped packets of other streams too, as each read hands over a new reference.
        ff().av_packet_unref(d.packet);
    }
    // A null packet tells the decoder that no more input follows, so it gives up its delayed
    // frames. They must pass through the resampler before the next line empties that as well.
    if (ok && ff().avcodec_send_packet(d.codec, nullptr) >= 0) ok = drainFrames(d, sampleRate, channels, pcm);
    if (ok) ok = appendConverted(d, nullptr, sampleRate, channels, pcm);
    if (!ok || pcm.empty()) {
        log("AUDIO: cannot decode %s: %s", path.c_str(), ok ? "no samples" : "decoder error");
        return std::nullopt;
    }
    return pcm;
}

// Opens no decoder and decodes no samples to PCM. The stream's own length is preferred, then the
// container's.
double probeDuration(const std::string& path) {
    Decoding d;
    std::string why;
    if (!openInput(d, path, why)) return -1;
    const AVStream* stream = d.format->streams[d.stream];
    // Stream lengths count in the stream's time base: 441000 units of 1/44100 s make 10 seconds.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return double(stream->duration) * av_q2d(stream->time_base);
    // The container's length counts in microseconds, so 2500000 gives 2.5 seconds.
    if (d.format->duration != AV_NOPTS_VALUE && d.format->duration > 0)
        return double(d.format->duration) / AV_TIME_BASE;
    return -1;
}

}  // namespace eng::desktop
