/*
 * Reads media files through FFmpeg: the chapters from the container alone, and the sound as
 * interleaved float blocks handed to a sink. open comes first and is enough for chapters;
 * openSound then picks the stream and sets up the decoder, and decode needs both to have
 * succeeded. Inside decode, packets go to the decoder, its frames through a resampler into one
 * block, and full blocks to the sink. The FFmpeg objects live in a State whose members free
 * themselves, so an early return needs no clean-up for them.
 */
#include "core/podcast/AvMediaFile.h"

#include "core/podcast/AvLibraries.h"

#include <QDir>
#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <vector>

namespace {

// The demuxers of the formats episodes come in ("mov" reads MP4, M4A, M4B and MOV). Left out
// on purpose: those that open further files or addresses named inside the file (HLS, DASH,
// concat, image sequences, playlists).
constexpr char kFormats[] = "mov,mp3,aac,wav,w64,flac,ogg,matroska,aiff,caf,asf";
// Frames handed to the sink at once: few calls into the meter, little memory.
constexpr int kBlockFrames = 16384;
// Damaged frames in a row after which a stream is taken as undecodable rather than skipped.
constexpr int kMaxDamagedInARow = 1000;

QString reason(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// These deleters let unique_ptr own FFmpeg's objects. The free functions take the address of a
// pointer and set it to null; here that is the deleter's own copy.
struct FormatCloser
{
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct CodecFreer
{
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct ResamplerFreer
{
    void operator()(SwrContext *context) const { swr_free(&context); }
};
struct PacketFreer
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
struct FrameFreer
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};

// A layout in custom order owns an allocated channel map, so it is released here and not copied:
// two copies would free the same map.
struct Layout
{
    AVChannelLayout layout{};
    Layout() = default;
    ~Layout() { av_channel_layout_uninit(&layout); }
    Layout(const Layout &) = delete;
    Layout &operator=(const Layout &) = delete;
};

} // namespace

// Members are destroyed from the last to the first, so the decoder goes before the container whose
// stream it was set up from.
struct AvMediaFile::State
{
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    std::unique_ptr<AVCodecContext, CodecFreer> codec;
    std::unique_ptr<SwrContext, ResamplerFreer> resampler;
    int stream = -1;
    int channels = 0;
    int sampleRate = 0;
    Layout output; // what the sink gets: the stream's layout and rate, interleaved float
    // What the resampler was set up for; a stream that changes its format midway gets a new one.
    int inputFormat = -1;
    int inputRate = 0;
    Layout input;
};

AvMediaFile::AvMediaFile() = default;
AvMediaFile::~AvMediaFile() = default;

bool AvMediaFile::open(const QString &path, QString *error)
{
    m_shown = QDir::toNativeSeparators(path);
    // Asked before any other FFmpeg call, so that a missing library is named instead of showing as
    // a puzzling read error.
    const QString missing = AvLibraries::unavailable();
    if (!missing.isEmpty()) {
        *error = tr("%1 cannot be read: FFmpeg's libraries could not be loaded (%2).").arg(m_shown, missing);
        return false;
    }
    av_log_set_level(AV_LOG_QUIET); // failures are reported here, with the file's name
    // Drops the file an earlier open held. Should opening fail below, the empty format makes
    // chapters return an empty list.
    m_state = std::make_unique<State>();
    AVDictionary *options = nullptr;
    // Only local files may be opened, even when the media file names an address inside.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    AVFormatContext *context = nullptr;
    // "file:" first: a name with a colon is never taken for another protocol.
    const QByteArray url = "file:" + QFile::encodeName(path);
    const int opened = avformat_open_input(&context, url.constData(), nullptr, &options);
    // avformat_open_input leaves in the dictionary the options it did not use, so it is freed on
    // success and on failure alike.
    av_dict_free(&options);
    if (opened < 0) {
        *error = tr("%1 cannot be read: %2.").arg(m_shown, reason(opened));
        return false;
    }
    // On failure FFmpeg has already freed the context, so ownership is taken only here.
    m_state->format.reset(context);
    return true;
}

QList<AvMediaFile::ChapterMark> AvMediaFile::chapters() const
{
    QList<ChapterMark> list;
    if (!m_state || !m_state->format)
        return list;
    const AVFormatContext *context = m_state->format.get();
    for (unsigned i = 0; i < context->nb_chapters; ++i) {
        const AVChapter *stored = context->chapters[i];
        // A zero denominator would make the start infinite or not a number, and the sort below
        // needs starts that can be ordered.
        if (stored->time_base.den == 0)
            continue;
        ChapterMark chapter;
        // Working in double from the first factor avoids integer overflow and keeps fractions:
        // 90500 at 1/1000 gives 90.5 seconds.
        chapter.start = double(stored->start) * stored->time_base.num / stored->time_base.den;
        if (const AVDictionaryEntry *title = av_dict_get(stored->metadata, "title", nullptr, 0))
            chapter.title = QString::fromUtf8(title->value).trimmed();
        list.append(chapter);
    }
    // Stable, so chapters with the same start keep the file's order.
    std::stable_sort(list.begin(), list.end(),
                     [](const ChapterMark &a, const ChapterMark &b) { return a.start < b.start; });
    return list;
}

bool AvMediaFile::openSound(QString *error)
{
    AVFormatContext *context = m_state->format.get();
    // Some containers show the sound's parameters only in the packets, so a few are read ahead;
    // FFmpeg keeps them for av_read_frame.
    int found = avformat_find_stream_info(context, nullptr);
    if (found < 0) {
        *error = tr("%1 cannot be read: %2.").arg(m_shown, reason(found));
        return false;
    }
    const AVCodec *decoder = nullptr;
    found = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (found == AVERROR_STREAM_NOT_FOUND) {
        *error = tr("%1 has no sound.").arg(m_shown);
        return false;
    }
    if (found < 0 || !decoder) {
        *error = tr("%1 cannot be decoded: %2.")
                     .arg(m_shown, found < 0 ? reason(found) : tr("FFmpeg has no decoder for its sound"));
        return false;
    }
    m_state->stream = found;
    // Only the sound is read on: a video episode's pictures are skipped unread.
    for (unsigned i = 0; i < context->nb_streams; ++i)
        context->streams[i]->discard = int(i) == found ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    const AVStream *stream = context->streams[found];
    m_state->codec.reset(avcodec_alloc_context3(decoder));
    int started =
        m_state->codec ? avcodec_parameters_to_context(m_state->codec.get(), stream->codecpar) : AVERROR(ENOMEM);
    if (started >= 0) {
        m_state->codec->pkt_timebase = stream->time_base;
        started = avcodec_open2(m_state->codec.get(), decoder, nullptr);
    }
    if (started < 0) {
        *error = tr("%1 cannot be decoded: %2.").arg(m_shown, reason(started));
        return false;
    }
    // Taken after opening, as a decoder may correct what the container stated.
    const AVCodecContext *codec = m_state->codec.get();
    m_state->channels = codec->ch_layout.nb_channels;
    m_state->sampleRate = codec->sample_rate;
    if (m_state->channels <= 0 || m_state->sampleRate <= 0) {
        *error = tr("%1 cannot be decoded: its sound has no channels.").arg(m_shown);
        return false;
    }
    // Some files give a number of channels but not which speakers they are; the default for that
    // number is used, such as stereo for 2.
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC
        || av_channel_layout_copy(&m_state->output.layout, &codec->ch_layout) < 0)
        av_channel_layout_default(&m_state->output.layout, m_state->channels);
    return true;
}

int AvMediaFile::channels() const
{
    return m_state ? m_state->channels : 0;
}

int AvMediaFile::sampleRate() const
{
    return m_state ? m_state->sampleRate : 0;
}

// Returns true as well when the sink asks to stop by returning false; `error` is written only on
// failure. The sink must use the samples during the call, as the block is reused.
bool AvMediaFile::decode(const FrameSink &sink, QString *error)
{
    State &state = *m_state;
    const size_t channels = size_t(state.channels);
    std::vector<float> block(size_t(kBlockFrames) * channels);
    size_t filled = 0; // frames in `block`
    bool stopped = false;
    // Once the sink has refused, frames are dropped but the count still returns to 0, so later
    // conversions have room.
    const auto flush = [&] {
        if (filled > 0 && !stopped)
            stopped = !sink(block.data(), filled);
        filled = 0;
    };
    // Converts `count` frames of `in` (null: what the resampler still holds) into the block,
    // which is flushed first (or grown) so that everything converted fits in one call.
    const auto convert = [&](const uint8_t **in, int count) -> int {
        // An upper bound that includes what the resampler holds back from earlier calls.
        const int needed = swr_get_out_samples(state.resampler.get(), count);
        if (needed < 0)
            return needed;
        // With 16000 frames waiting and up to 1024 to come, 17024 exceed 16384, so the 16000 go
        // out first.
        if (filled + size_t(needed) > block.size() / channels)
            flush();
        if (size_t(needed) > block.size() / channels)
            block.resize(size_t(needed) * channels);
        // Taken after the resize, which may move the block. Interleaved float has one plane, so
        // one pointer is enough.
        uint8_t *out = reinterpret_cast<uint8_t *>(block.data() + filled * channels);
        const int written = swr_convert(state.resampler.get(), &out, int(block.size() / channels - filled), in, count);
        if (written < 0)
            return written;
        filled += size_t(written);
        if (filled == block.size() / channels)
            flush();
        return 0;
    };
    // A resampler for the frame's format; the first one and any change midway.
    const auto ready = [&](const AVFrame *frame) -> int {
        if (state.resampler && frame->format == state.inputFormat && frame->sample_rate == state.inputRate
            && frame->ch_layout.nb_channels == state.input.layout.nb_channels)
            return 0;
        if (state.resampler) {
            // The old resampler's last frames go into the block before those of the new format, or
            // they would be lost.
            const int drained = convert(nullptr, 0);
            if (drained < 0)
                return drained;
        }
        av_channel_layout_uninit(&state.input.layout);
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC
            || av_channel_layout_copy(&state.input.layout, &frame->ch_layout) < 0)
            av_channel_layout_default(&state.input.layout, frame->ch_layout.nb_channels);
        SwrContext *resampler = nullptr;
        int made =
            swr_alloc_set_opts2(&resampler, &state.output.layout, AV_SAMPLE_FMT_FLT, state.sampleRate,
                                &state.input.layout, AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
        // Stored before the check, so that it is freed even when its set-up fails.
        state.resampler.reset(resampler);
        if (made >= 0)
            made = swr_init(resampler);
        state.inputFormat = frame->format;
        state.inputRate = frame->sample_rate;
        return made;
    };

    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!packet || !frame) {
        *error = tr("%1 cannot be decoded: %2.").arg(m_shown, reason(AVERROR(ENOMEM)));
        return false;
    }
    // Frames out of the decoder into the block; false on a failure (with `code`).
    int code = 0;
    int damagedInARow = 0;
    const auto receive = [&]() -> bool {
        for (;;) {
            const int received = avcodec_receive_frame(state.codec.get(), frame.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return true;
            // A damaged frame is skipped, as players do; a decoder that gives nothing else fails.
            if (received == AVERROR_INVALIDDATA && ++damagedInARow < kMaxDamagedInARow)
                continue;
            if (received < 0) {
                code = received;
                return false;
            }
            // One good frame starts the count afresh: only an unbroken run of 1000 damaged ones
            // fails.
            damagedInARow = 0;
            code = ready(frame.get());
            if (code >= 0 && frame->nb_samples > 0)
                code = convert(const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
            av_frame_unref(frame.get());
            if (code < 0)
                return false;
            if (stopped)
                return true;
        }
    };
    bool ok = true;
    for (;;) {
        const int read = av_read_frame(state.format.get(), packet.get());
        if (read == AVERROR_EOF)
            break;
        if (read < 0) {
            code = read;
            ok = false;
            break;
        }
        if (packet->stream_index == state.stream) {
            const int sent = avcodec_send_packet(state.codec.get(), packet.get());
            av_packet_unref(packet.get());
            // A damaged packet is forgiven here; receive still collects the frames that earlier
            // packets gave.
            if (sent < 0 && sent != AVERROR_INVALIDDATA) {
                code = sent;
                ok = false;
                break;
            }
            if (!receive()) {
                ok = false;
                break;
            }
            // The sink has what it wanted: a success, with the rest of the file unread.
            if (stopped)
                return true;
        } else {
            av_packet_unref(packet.get());
        }
    }
    if (ok) {
        // The decoder's and the resampler's last frames.
        const int sent = avcodec_send_packet(state.codec.get(), nullptr);
        // The null packet starts the draining, after which receive runs until end of file. End of
        // file from the send means draining had begun already.
        ok = (sent >= 0 || sent == AVERROR_EOF) && receive();
        // receive sets `code` on its own failures; still 0 means the send failed.
        if (!ok && code == 0)
            code = sent;
        // No resampler exists when not a single frame was decoded.
        if (ok && state.resampler) {
            code = convert(nullptr, 0);
            ok = code >= 0;
        }
    }
    if (!ok) {
        *error = tr("%1 cannot be decoded: %2.").arg(m_shown, reason(code));
        return false;
    }
    // Sends the last, partly filled block; nothing goes out when it is empty or the sink has
    // stopped.
    flush();
    return true;
}
