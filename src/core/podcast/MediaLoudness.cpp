#include "core/podcast/MediaLoudness.h"

#include <QDir>
#include <QFile>

#include <ebur128.h>
#include <sndfile.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct SndfileCloser
{
    void operator()(SNDFILE *file) const { sf_close(file); }
};

struct MeterDestroyer
{
    void operator()(ebur128_state *state) const { ebur128_destroy(&state); }
};

double decibels(double amplitude)
{
    return amplitude > 0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

} // namespace

LoudnessFacts MediaLoudness::measure(const QString &path)
{
    LoudnessFacts facts;
    const QString shown = QDir::toNativeSeparators(path);
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(QFile::encodeName(path).constData(), SFM_READ, &info));
    if (!file) {
        facts.error = tr("The sound of %1 cannot be read: %2.").arg(shown, QString::fromUtf8(sf_strerror(nullptr)));
        return facts;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        facts.error = tr("The sound of %1 cannot be read: it has no channels.").arg(shown);
        return facts;
    }
    std::unique_ptr<ebur128_state, MeterDestroyer> meter(
        ebur128_init(unsigned(info.channels), unsigned(info.samplerate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (!meter) {
        facts.error = tr("The loudness of %1 cannot be measured: libebur128 could not start.").arg(shown);
        return facts;
    }
    constexpr sf_count_t kBlockFrames = 16384;
    std::vector<float> block(size_t(kBlockFrames) * size_t(info.channels));
    for (;;) {
        const sf_count_t frames = sf_readf_float(file.get(), block.data(), kBlockFrames);
        if (frames <= 0)
            break;
        if (ebur128_add_frames_float(meter.get(), block.data(), size_t(frames)) != EBUR128_SUCCESS) {
            facts.error = tr("The loudness of %1 cannot be measured: libebur128 failed.").arg(shown);
            return facts;
        }
    }
    double integrated = 0;
    if (ebur128_loudness_global(meter.get(), &integrated) != EBUR128_SUCCESS) {
        facts.error = tr("The loudness of %1 cannot be measured: libebur128 failed.").arg(shown);
        return facts;
    }
    double peak = 0;
    for (int channel = 0; channel < info.channels; ++channel) {
        double channelPeak = 0;
        if (ebur128_true_peak(meter.get(), unsigned(channel), &channelPeak) == EBUR128_SUCCESS)
            peak = std::max(peak, channelPeak);
    }
    facts.measured = true;
    facts.channels = info.channels;
    facts.sampleRate = info.samplerate;
    facts.integrated = integrated;
    facts.truePeak = decibels(peak);
    return facts;
}
