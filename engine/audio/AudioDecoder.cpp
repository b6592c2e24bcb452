/*
 * Turns an audio file into interleaved 16-bit samples at a wanted rate and channel count, or tells
 * its length, using FFmpeg. Decoding runs in a fixed order: open the file and pick its audio
 * stream, set up decoder and resampler, then feed packets and collect frames. At the end the
 * decoder is flushed first and the resampler second. One struct owns all FFmpeg objects, so any
 * return releases them.
 */
#include "engine/audio/AudioDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "engine/base/Log.h"

namespace eng::audio {

namespace {

std::string errorText(int err) {
    // av_strerror writes into this buffer, which is zeroed so that it is terminated in any case.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, text, sizeof text);
    return text;
}

// Everything one decoding needs, freed in one place.
struct Decoding {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    // Index of the chosen audio stream, negative until openInput() finds one.
    int stream = -1;

    // These calls accept pointers that are still null, so a decoding that failed half-way is
    // released the same way as a complete one.
    ~Decoding() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

bool openInput(Decoding& d, const std::string& path, std::string& why) {
    // Our own log line says what went wrong; FFmpeg's would repeat it in its own words.
    static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
    (void)quiet;
    int err = avformat_open_input(&d.format, path.c_str(), nullptr, nullptr);
    if (err < 0) {
        why = errorText(err);
        return false;
    }
    // Some formats do not give all stream parameters in the header; this reads ahead to fill them
    // in.
    if ((err = avformat_find_stream_info(d.format, nullptr)) < 0) {
        why = errorText(err);
        return false;
    }
    // Picks by media type, so other streams, such as an embedded cover picture, are left aside.
    d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (d.stream < 0) {
        why = "no audio stream";
        return false;
    }
    return true;
}

bool openDecoder(Decoding& d, int sampleRate, int channels, std::string& why) {
    const AVCodecParameters* params = d.format->streams[d.stream]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(params->codec_id);
    if (!decoder) {
        why = "no decoder for its codec";
        return false;
    }
    d.codec = avcodec_alloc_context3(decoder);
    // A failed allocation becomes an error code, so that one check below covers allocating,
    // copying the parameters and opening.
    int err = d.codec ? avcodec_parameters_to_context(d.codec, params) : AVERROR(ENOMEM);
    if (err >= 0) err = avcodec_open2(d.codec, decoder, nullptr);
    if (err < 0) {
        why = errorText(err);
        return false;
    }
    AVChannelLayout inLayout{};
    // The resampler needs a definite channel layout. When the file gives only a count, the default
    // for it is used, such as stereo for 2, and mono when there is no count either.
    if (d.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || d.codec->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&inLayout,
                                  d.codec->ch_layout.nb_channels > 0 ? d.codec->ch_layout.nb_channels : 1);
    else
        av_channel_layout_copy(&inLayout, &d.codec->ch_layout);
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, channels);
    // AV_SAMPLE_FMT_S16 is the interleaved format, which lets one output vector hold all channels.
    // The layouts are copied, so both can be released right after the call.
    err = swr_alloc_set_opts2(&d.resampler, &outLayout, AV_SAMPLE_FMT_S16, sampleRate, &inLayout,
                              d.codec->sample_fmt, d.codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    if (err >= 0) err = swr_init(d.resampler);
    if (err < 0) {
        why = errorText(err);
        return false;
    }
    d.packet = av_packet_alloc();
    d.frame = av_frame_alloc();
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
    // An upper bound of samples per channel, including those the resampler has kept back.
    int room = swr_get_out_samples(d.resampler, inSamples);
    if (room <= 0) return true;
    size_t used = out.size();
    // Grows to the bound, then is cut to what was made. With room 2050 and 2 channels, 4100 values
    // are added; if 2048 are made, 4096 remain.
    out.resize(used + size_t(room) * size_t(channels));
    // Taken after the resize, which may move the vector's storage.
    auto* target = reinterpret_cast<uint8_t*>(out.data() + used);
    int made = swr_convert(d.resampler, &target, room,
                           frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inSamples);
    if (made < 0) {
        // Drops the unfilled room, leaving only earlier samples.
        out.resize(used);
        return false;
    }
    out.resize(used + size_t(made) * size_t(channels));
    return true;
}

bool drainFrames(Decoding& d, int sampleRate, int channels, std::vector<int16_t>& out) {
    for (;;) {
        int err = avcodec_receive_frame(d.codec, d.frame);
        // Both are normal ends: the decoder wants another packet, or it has been flushed and has
        // no more frames.
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return true;
        if (err < 0) return false;
        bool ok = appendConverted(d, d.frame, sampleRate, channels, out);
        av_frame_unref(d.frame);
        if (!ok) return false;
    }
}

}  // namespace

std::optional<std::vector<int16_t>> decodeToPcm(const std::string& path, int sampleRate, int channels) {
    Decoding d;
    std::string why;
    // The order matters, as openDecoder() reads the stream index that openInput() sets.
    if (!openInput(d, path, why) || !openDecoder(d, sampleRate, channels, why)) {
        log("AUDIO: cannot decode %s: %s", path.c_str(), why.c_str());
        return std::nullopt;
    }
    std::vector<int16_t> pcm;
    bool ok = true;
    // The loop ends on a read error just as at the end of the file, so what was decoded up to
    // there is kept.
    while (ok && av_read_frame(d.format, d.packet) >= 0) {
        if (d.packet->stream_index == d.stream) {
            // A damaged packet is skipped; the rest of the sound still plays.
            if (avcodec_send_packet(d.codec, d.packet) >= 0) ok = drainFrames(d, sampleRate, channels, pcm);
        }
        // The packet is reused, so its data has to be let go after each read, also for packets of
        // other streams.
        av_packet_unref(d.packet);
    }
    // A null packet tells the decoder that the input is over, and it gives out the frames it was
    // holding back.
    if (ok && avcodec_send_packet(d.codec, nullptr) >= 0) ok = drainFrames(d, sampleRate, channels, pcm);
    // Changing the rate leaves a few samples inside the resampler. They come after all frames, so
    // this must be last.
    if (ok) ok = appendConverted(d, nullptr, sampleRate, channels, pcm);
    if (!ok || pcm.empty()) {
        log("AUDIO: cannot decode %s: %s", path.c_str(), ok ? "no samples" : "decoder error");
        return std::nullopt;
    }
    return pcm;
}

// Needs no decoder, only the opened file. The stream's own length comes first, in units of its
// time base: 441000 at 1/44100 is 10 seconds. The container's length is the fallback, in
// microseconds. -1 means unknown.
double probeDuration(const std::string& path) {
    Decoding d;
    std::string why;
    if (!openInput(d, path, why)) return -1;
    const AVStream* stream = d.format->streams[d.stream];
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return double(stream->duration) * av_q2d(stream->time_base);
    if (d.format->duration != AV_NOPTS_VALUE && d.format->duration > 0)
        return double(d.format->duration) / AV_TIME_BASE;
    return -1;
}

}  // namespace eng::audio
