/*
 * Turns a media file into loudness figures by feeding decoded float blocks to a LoudnessMeter.
 * measure() tries libsndfile and passes the path on to measureWithFfmpeg() when libsndfile cannot
 * open it. Both keep the same order: start the meter, add the blocks, call finish(), and only then
 * set `measured`. An early return leaves `measured` false and puts the reason in `error`.
 */
#include "core/podcast/MediaLoudness.h"

#include "core/podcast/AvLibraries.h"
#include "core/podcast/AvMediaFile.h"
#include "core/podcast/LoudnessMeter.h"

#include <QDir>
#include <QFile>

#include <sndfile.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Lets unique_ptr close the handle on every return path; unique_ptr does not call it for a null
// handle.
struct SndfileCloser
{
    void operator()(SNDFILE *file) const { sf_close(file); }
};

// Amplitude 1.0 gives 0 dB and 0.5 about -6.02 dB. Zero has no logarithm and is mapped to -inf,
// the value that stands for silence.
double decibels(double amplitude)
{
    return amplitude > 0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

// Fills the loudness and true peak of `facts`; false when libebur128 failed.
bool finish(LoudnessMeter &meter, LoudnessFacts &facts)
{
    // The meter gives the peak as an amplitude while the facts hold decibels, so it passes through
    // a local first.
    double peak = 0;
    if (!meter.finish(&facts.integrated, &peak))
        return false;
    facts.truePeak = decibels(peak);
    return true;
}

} // namespace

LoudnessFacts MediaLoudness::measure(const QString &path)
{
    LoudnessFacts facts;
    const QString shown = QDir::toNativeSeparators(path);
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(QFile::encodeName(path).constData(), SFM_READ, &info));
    // With no handle to ask, sf_strerror(nullptr) gives the reason of the failed open; it is
    // passed along in case FFmpeg is unavailable too.
    if (!file)
        return measureWithFfmpeg(path, QString::fromUtf8(sf_strerror(nullptr)));
    if (info.channels <= 0 || info.samplerate <= 0) {
        facts.error = tr("The sound of %1 cannot be read: it has no channels.").arg(shown);
        return facts;
    }
    LoudnessMeter meter(info.channels, info.samplerate);
    if (!meter.started()) {
        facts.error = tr("The loudness of %1 cannot be measured: libebur128 could not start.").arg(shown);
        return facts;
    }
    constexpr sf_count_t kBlockFrames = 16384;
    // sf_readf_float counts frames, each with one sample per channel, so the buffer needs frames
    // times channels: 16384 stereo frames are 32768 floats, or 128 KiB.
    std::vector<float> block(size_t(kBlockFrames) * size_t(info.channels));
    for (;;) {
        const sf_count_t frames = sf_readf_float(file.get(), block.data(), kBlockFrames);
        if (frames <= 0)
            break;
        if (!meter.add(block.data(), size_t(frames))) {
            facts.error = tr("The loudness of %1 cannot be measured: libebur128 failed.").arg(shown);
            return facts;
        }
    }
    if (!finish(meter, facts)) {
        facts.error = tr("The loudness of %1 cannot be measured: libebur128 failed.").arg(shown);
        return facts;
    }
    facts.measured = true;
    facts.channels = info.channels;
    facts.sampleRate = info.samplerate;
    return facts;
}

LoudnessFacts MediaLoudness::measureWithFfmpeg(const QString &path, const QString &sndfileError)
{
    LoudnessFacts facts;
    const QString shown = QDir::toNativeSeparators(path);
    AvMediaFile file;
    QString error;
    // openSound() runs only after open() succeeded, so `error` belongs to the step that failed.
    if (!file.open(path, &error) || !file.openSound(&error)) {
        // Without FFmpeg, both reasons: libsndfile's says why it was needed.
        const QString missing = AvLibraries::unavailable();
        // The reason is placed inside parentheses in the message, so its closing full stop is
        // dropped: "bad header." becomes "(bad header)".
        QString sndfileReason = sndfileError.trimmed();
        if (sndfileReason.endsWith(QLatin1Char('.')))
            sndfileReason.chop(1);
        facts.error = missing.isEmpty() ? error
                                        : tr("The sound of %1 cannot be read: libsndfile cannot (%2) and FFmpeg's "
                                             "libraries could not be loaded (%3).")
                                              .arg(shown, sndfileReason, missing);
        return facts;
    }
    LoudnessMeter meter(file.channels(), file.sampleRate());
    if (!meter.started()) {
        facts.error = tr("The loudness of %1 cannot be measured: libebur128 could not start.").arg(shown);
        return facts;
    }
    // The lambda returns add()'s result to decode() and also keeps it in `metered`, so that a
    // meter failure is still known once decode() has returned.
    bool metered = true;
    if (!file.decode([&](const float *frames, size_t count) { return metered = meter.add(frames, count); }, &error)) {
        facts.error = error;
        return facts;
    }
    // The test of `metered` comes first, so finish() is not called on a meter that already failed.
    if (!metered || !finish(meter, facts)) {
        facts.error = tr("The loudness of %1 cannot be measured: libebur128 failed.").arg(shown);
        return facts;
    }
    facts.measured = true;
    facts.channels = file.channels();
    facts.sampleRate = file.sampleRate();
    return facts;
}
