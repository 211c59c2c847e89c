// libsndfile and libebur128, loaded when the program first measures a media file. libsndfile
// brings the decoders of half a dozen formats (FLAC, Vorbis, Opus, mpg123, LAME) with it, and
// only the podcast check uses them, so neither is linked: as with libcurl, these definitions
// of the functions the program calls open the libraries on the first call and pass every call
// on unchanged.
//
// A function the program starts to use gets its line below (the link fails until it has one).
// When a library cannot be loaded, its functions answer as they do for a file they cannot read.

#include "core/common/LoadedLibrary.h"

#include <ebur128.h>
#include <sndfile.h>

namespace {

const LoadedLibrary &sndfileLibrary()
{
    static const LoadedLibrary library = LoadedLibrary::open("libsndfile.so.1");
    return library;
}

const LoadedLibrary &ebur128Library()
{
    static const LoadedLibrary library = LoadedLibrary::open("libebur128.so.1");
    return library;
}

} // namespace

extern "C" {

SNDFILE *sf_open(const char *path, int mode, SF_INFO *sfinfo)
{
    TALLOWMERE_REAL_IN(sndfileLibrary, sf_open);
    return real ? real(path, mode, sfinfo) : nullptr;
}

sf_count_t sf_readf_float(SNDFILE *sndfile, float *ptr, sf_count_t frames)
{
    TALLOWMERE_REAL_IN(sndfileLibrary, sf_readf_float);
    return real ? real(sndfile, ptr, frames) : 0;
}

int sf_close(SNDFILE *sndfile)
{
    TALLOWMERE_REAL_IN(sndfileLibrary, sf_close);
    return real ? real(sndfile) : 0;
}

const char *sf_strerror(SNDFILE *sndfile)
{
    TALLOWMERE_REAL_IN(sndfileLibrary, sf_strerror);
    return real ? real(sndfile) : "libsndfile.so.1 could not be loaded";
}

ebur128_state *ebur128_init(unsigned int channels, unsigned long samplerate, int mode)
{
    TALLOWMERE_REAL_IN(ebur128Library, ebur128_init);
    return real ? real(channels, samplerate, mode) : nullptr;
}

void ebur128_destroy(ebur128_state **st)
{
    TALLOWMERE_REAL_IN(ebur128Library, ebur128_destroy);
    if (real)
        real(st);
}

int ebur128_add_frames_float(ebur128_state *st, const float *src, size_t frames)
{
    TALLOWMERE_REAL_IN(ebur128Library, ebur128_add_frames_float);
    return real ? real(st, src, frames) : EBUR128_ERROR_NOMEM;
}

int ebur128_loudness_global(ebur128_state *st, double *out)
{
    TALLOWMERE_REAL_IN(ebur128Library, ebur128_loudness_global);
    return real ? real(st, out) : EBUR128_ERROR_NOMEM;
}

int ebur128_true_peak(ebur128_state *st, unsigned int channel_number, double *out)
{
    TALLOWMERE_REAL_IN(ebur128Library, ebur128_true_peak);
    return real ? real(st, channel_number, out) : EBUR128_ERROR_NOMEM;
}

} // extern "C"
