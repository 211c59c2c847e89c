#pragma once

#include <cstddef>
#include <memory>

// Integrated loudness (EBU R128) and true peak of a stream of interleaved float frames,
// measured by libebur128. True peak (four times oversampled) costs three quarters of the
// time, and each channel's is independent: the integrated loudness and every channel's true
// peak are measured side by side on threads of their own, while the caller decodes the next
// block. Blocks are handed over through a few buffers, so memory stays flat.
class LoudnessMeter
{
public:
    LoudnessMeter(int channels, int sampleRate);
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter &) = delete;
    LoudnessMeter &operator=(const LoudnessMeter &) = delete;

    // False when libebur128 could not start (or is missing).
    bool started() const;
    // Adds `count` frames (copied: `frames` may be reused at once); false once the meter failed.
    bool add(const float *frames, size_t count);
    // Waits for what was added; the integrated loudness in LUFS (-inf for silence) and the
    // highest true peak over all channels as an amplitude (1.0 = full scale). False when
    // libebur128 failed.
    bool finish(double *integrated, double *truePeak);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
