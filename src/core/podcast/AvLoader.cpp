// FFmpeg's libavformat, libavcodec, libavutil and libswresample, loaded when the program first
// reads a file libsndfile and TagLib cannot (AAC in MP4, MP4 chapters). They bring a few dozen
// codec libraries with them, so none is linked: as with libcurl, these definitions of the
// functions the program calls open the libraries on the first call and pass every call on
// unchanged. Only the major versions the headers were built for are opened (their ABI).
//
// A function the program starts to use gets its line below (the link fails until it has one).
// When a library cannot be loaded, its functions fail as they do on a file they cannot read.

#include "core/podcast/AvLibraries.h"

#include "core/common/LoadedLibrary.h"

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

#include <QByteArray>

namespace {

// The library name is put in quotes as written, while the version macro is expanded to its number
// first: avcodec with major 59 gives "libavcodec.so.59".
#define TALLOWMERE_SONAME(lib, major) "lib" #lib ".so." AV_STRINGIFY(major)

// The local static opens the library on the first call and keeps the result, a failure included: a
// library missing then is not tried again while the program runs. The other three accessors work
// alike.
const LoadedLibrary &avutil()
{
    static const LoadedLibrary library = LoadedLibrary::open(TALLOWMERE_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR));
    return library;
}

const LoadedLibrary &avcodec()
{
    static const LoadedLibrary library = LoadedLibrary::open(TALLOWMERE_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR));
    return library;
}

const LoadedLibrary &avformat()
{
    static const LoadedLibrary library = LoadedLibrary::open(TALLOWMERE_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR));
    return library;
}

const LoadedLibrary &swresample()
{
    static const LoadedLibrary library =
        LoadedLibrary::open(TALLOWMERE_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR));
    return library;
}

} // namespace

QString AvLibraries::unavailable()
{
    // Building the list calls all four accessors, so all four libraries are opened before the
    // first is checked; the order of the list decides which failure is named.
    for (const LoadedLibrary *library : {&avutil(), &avcodec(), &avformat(), &swresample()}) {
        if (!library->handle)
            return library->error;
    }
    return QString();
}

extern "C" {

// libavutil

void av_log_set_level(int level)
{
    TALLOWMERE_REAL_IN(avutil, av_log_set_level);
    if (real)
        real(level);
}

// The caller in AvMediaFile prints the buffer whatever this returns, so it is given a text even
// without the library.
int av_strerror(int errnum, char *errbuf, size_t errbuf_size)
{
    TALLOWMERE_REAL_IN(avutil, av_strerror);
    if (real)
        return real(errnum, errbuf, errbuf_size);
    // qstrncpy cuts the text to the buffer and ends it with a null; a null or zero-sized buffer is
    // left alone.
    if (errbuf && errbuf_size > 0)
        qstrncpy(errbuf, "FFmpeg's libavutil could not be loaded", errbuf_size);
    // AVERROR makes the errno negative, the sign by which FFmpeg's callers know a failure.
    return AVERROR(ENOSYS);
}

// Without the library the dictionary pointer stays as it was, so a null one can still go to
// av_dict_free.
int av_dict_set(AVDictionary **pm, const char *key, const char *value, int flags)
{
    TALLOWMERE_REAL_IN(avutil, av_dict_set);
    return real ? real(pm, key, value, flags) : AVERROR(ENOSYS);
}

// Null also means that no entry matches, so a chapter simply gets no title.
AVDictionaryEntry *av_dict_get(const AVDictionary *m, const char *key, const AVDictionaryEntry *prev, int flags)
{
    TALLOWMERE_REAL_IN(avutil, av_dict_get);
    return real ? real(m, key, prev, flags) : nullptr;
}

// Without its library no dictionary can have been made, so there is nothing to free; the same
// reasoning holds for the other freeing functions below.
void av_dict_free(AVDictionary **m)
{
    TALLOWMERE_REAL_IN(avutil, av_dict_free);
    if (real)
        real(m);
}

// Null is what FFmpeg gives when memory runs out, and AvMediaFile::decode reports it as that.
AVFrame *av_frame_alloc(void)
{
    TALLOWMERE_REAL_IN(avutil, av_frame_alloc);
    return real ? real() : nullptr;
}

void av_frame_free(AVFrame **frame)
{
    TALLOWMERE_REAL_IN(avutil, av_frame_free);
    if (real)
        real(frame);
}

void av_frame_unref(AVFrame *frame)
{
    TALLOWMERE_REAL_IN(avutil, av_frame_unref);
    if (real)
        real(frame);
}

// Returns nothing, so a missing library does not show here: the layout keeps what the caller put
// in it.
void av_channel_layout_default(AVChannelLayout *ch_layout, int nb_channels)
{
    TALLOWMERE_REAL_IN(avutil, av_channel_layout_default);
    if (real)
        real(ch_layout, nb_channels);
}

// A negative answer sends AvMediaFile to the default layout for the channel count.
int av_channel_layout_copy(AVChannelLayout *dst, const AVChannelLayout *src)
{
    TALLOWMERE_REAL_IN(avutil, av_channel_layout_copy);
    return real ? real(dst, src) : AVERROR(ENOSYS);
}

void av_channel_layout_uninit(AVChannelLayout *channel_layout)
{
    TALLOWMERE_REAL_IN(avutil, av_channel_layout_uninit);
    if (real)
        real(channel_layout);
}

// libavcodec

AVCodecContext *avcodec_alloc_context3(const AVCodec *codec)
{
    // AvMediaFile::openSound turns the null into an out-of-memory error before using the context.
    TALLOWMERE_REAL_IN(avcodec, avcodec_alloc_context3);
    return real ? real(codec) : nullptr;
}

void avcodec_free_context(AVCodecContext **avctx)
{
    TALLOWMERE_REAL_IN(avcodec, avcodec_free_context);
    if (real)
        real(avctx);
}

int avcodec_parameters_to_context(AVCodecContext *codec, const AVCodecParameters *par)
{
    TALLOWMERE_REAL_IN(avcodec, avcodec_parameters_to_context);
    return real ? real(codec, par) : AVERROR(ENOSYS);
}

int avcodec_open2(AVCodecContext *avctx, const AVCodec *codec, AVDictionary **options)
{
    TALLOWMERE_REAL_IN(avcodec, avcodec_open2);
    return real ? real(avctx, codec, options) : AVERROR(ENOSYS);
}

// The code has to differ from AVERROR_INVALIDDATA, which AvMediaFile::decode forgives packet after
// packet.
int avcodec_send_packet(AVCodecContext *avctx, const AVPacket *avpkt)
{
    TALLOWMERE_REAL_IN(avcodec, avcodec_send_packet);
    return real ? real(avctx, avpkt) : AVERROR(ENOSYS);
}

// Neither EAGAIN nor end of file: AvMediaFile::decode takes both as no more frames for now and
// would go on as if nothing had failed.
int avcodec_receive_frame(AVCodecContext *avctx, AVFrame *frame)
{
    TALLOWMERE_REAL_IN(avcodec, avcodec_receive_frame);
    return real ? real(avctx, frame) : AVERROR(ENOSYS);
}

AVPacket *av_packet_alloc(void)
{
    TALLOWMERE_REAL_IN(avcodec, av_packet_alloc);
    return real ? real() : nullptr;
}

void av_packet_free(AVPacket **pkt)
{
    TALLOWMERE_REAL_IN(avcodec, av_packet_free);
    if (real)
        real(pkt);
}

void av_packet_unref(AVPacket *pkt)
{
    TALLOWMERE_REAL_IN(avcodec, av_packet_unref);
    if (real)
        real(pkt);
}

// libavformat

int avformat_open_input(AVFormatContext **ps, const char *url, const AVInputFormat *fmt, AVDictionary **options)
{
    // The context pointer is left untouched, and AvMediaFile::open gives up before taking it over.
    TALLOWMERE_REAL_IN(avformat, avformat_open_input);
    return real ? real(ps, url, fmt, options) : AVERROR(ENOSYS);
}

int avformat_find_stream_info(AVFormatContext *ic, AVDictionary **options)
{
    TALLOWMERE_REAL_IN(avformat, avformat_find_stream_info);
    return real ? real(ic, options) : AVERROR(ENOSYS);
}

int av_find_best_stream(AVFormatContext *ic, enum AVMediaType type, int wanted_stream_nb, int related_stream,
                        const AVCodec **decoder_ret, int flags)
{
    // Differs from AVERROR_STREAM_NOT_FOUND, so the file is reported as undecodable and not as one
    // without sound.
    TALLOWMERE_REAL_IN(avformat, av_find_best_stream);
    return real ? real(ic, type, wanted_stream_nb, related_stream, decoder_ret, flags) : AVERROR(ENOSYS);
}

int av_read_frame(AVFormatContext *s, AVPacket *pkt)
{
    // Must not be AVERROR_EOF, or a loading failure would pass for the end of the file.
    TALLOWMERE_REAL_IN(avformat, av_read_frame);
    return real ? real(s, pkt) : AVERROR(ENOSYS);
}

void avformat_close_input(AVFormatContext **s)
{
    TALLOWMERE_REAL_IN(avformat, avformat_close_input);
    if (real)
        real(s);
}

// libswresample

int swr_alloc_set_opts2(struct SwrContext **ps, AVChannelLayout *out_ch_layout, enum AVSampleFormat out_sample_fmt,
                        int out_sample_rate, AVChannelLayout *in_ch_layout, enum AVSampleFormat in_sample_fmt,
                        int in_sample_rate, int log_offset, void *log_ctx)
{
    TALLOWMERE_REAL_IN(swresample, swr_alloc_set_opts2);
    return real ? real(ps, out_ch_layout, out_sample_fmt, out_sample_rate, in_ch_layout, in_sample_fmt, in_sample_rate,
                       log_offset, log_ctx)
                : AVERROR(ENOSYS);
}

int swr_init(struct SwrContext *s)
{
    TALLOWMERE_REAL_IN(swresample, swr_init);
    return real ? real(s) : AVERROR(ENOSYS);
}

int swr_get_out_samples(struct SwrContext *s, int in_samples)
{
    // Zero would mean that no output is due; the negative code makes the conversion stop.
    TALLOWMERE_REAL_IN(swresample, swr_get_out_samples);
    return real ? real(s, in_samples) : AVERROR(ENOSYS);
}

int swr_convert(struct SwrContext *s, uint8_t **out, int out_count, const uint8_t **in, int in_count)
{
    // Zero or more is a count of frames, so only a negative value can tell of a failure.
    TALLOWMERE_REAL_IN(swresample, swr_convert);
    return real ? real(s, out, out_count, in, in_count) : AVERROR(ENOSYS);
}

void swr_free(struct SwrContext **s)
{
    TALLOWMERE_REAL_IN(swresample, swr_free);
    if (real)
        real(s);
}

} // extern "C"
