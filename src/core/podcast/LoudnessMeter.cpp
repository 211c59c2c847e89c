#include "core/podcast/LoudnessMeter.h"

#include <ebur128.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Blocks on their way to the threads: the decoder fills one while the meters read the others.
constexpr size_t kBuffers = 4;
// Above this many channels (rare in episodes) one meter measures everything on the caller's
// thread rather than starting a thread a channel.
constexpr int kMaxThreadedChannels = 8;

struct MeterDestroyer
{
    void operator()(ebur128_state *state) const { ebur128_destroy(&state); }
};
using Meter = std::unique_ptr<ebur128_state, MeterDestroyer>;

} // namespace

struct LoudnessMeter::State
{
    int channels = 0;
    // Threaded: `loudness` (mode I, all channels) and one true-peak meter a channel, each fed
    // by its own thread. Unthreaded: `loudness` does both, fed by the caller.
    Meter loudness;
    std::vector<Meter> peaks;
    std::vector<std::thread> threads;

    std::mutex mutex;
    std::condition_variable published; // a block is ready, or the stream ended
    std::condition_variable released;  // a buffer is free again
    std::vector<float> buffers[kBuffers];
    size_t counts[kBuffers] = {};
    int readers[kBuffers] = {}; // threads yet to read each buffer
    uint64_t produced = 0;      // blocks handed over so far
    bool closed = false;
    bool failed = false;

    // What thread `index` (0: loudness, 1 + c: channel c's true peak) does with a block.
    bool measure(size_t index, const float *frames, size_t count, std::vector<float> &channel)
    {
        if (index == 0)
            return ebur128_add_frames_float(loudness.get(), frames, count) == EBUR128_SUCCESS;
        const size_t c = index - 1;
        const size_t stride = size_t(channels);
        channel.resize(count);
        for (size_t i = 0; i < count; ++i)
            channel[i] = frames[i * stride + c];
        return ebur128_add_frames_float(peaks[c].get(), channel.data(), count) == EBUR128_SUCCESS;
    }

    void run(size_t index)
    {
        std::vector<float> channel;
        for (uint64_t next = 0;; ++next) {
            const size_t slot = size_t(next % kBuffers);
            {
                std::unique_lock lock(mutex);
                published.wait(lock, [&] { return produced > next || closed; });
                if (produced <= next)
                    return;
            }
            // The caller leaves the buffer alone until every thread has read it.
            const bool ok = measure(index, buffers[slot].data(), counts[slot], channel);
            {
                std::lock_guard lock(mutex);
                failed = failed || !ok;
                --readers[slot];
            }
            released.notify_one();
        }
    }

    void close()
    {
        {
            std::lock_guard lock(mutex);
            closed = true;
        }
        published.notify_all();
        for (std::thread &thread : threads)
            thread.join();
        threads.clear();
    }
};

LoudnessMeter::LoudnessMeter(int channels, int sampleRate) : m_state(std::make_unique<State>())
{
    State &state = *m_state;
    state.channels = channels;
    const bool threaded = channels <= kMaxThreadedChannels && std::thread::hardware_concurrency() > 1;
    state.loudness.reset(ebur128_init(unsigned(channels), unsigned(sampleRate),
                                      threaded ? EBUR128_MODE_I : EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (!state.loudness || !threaded)
        return;
    for (int c = 0; c < channels; ++c) {
        state.peaks.emplace_back(ebur128_init(1, unsigned(sampleRate), EBUR128_MODE_TRUE_PEAK));
        if (!state.peaks.back()) {
            state.loudness.reset();
            return;
        }
    }
    for (size_t index = 0; index <= size_t(channels); ++index)
        state.threads.emplace_back([&state, index] { state.run(index); });
}

LoudnessMeter::~LoudnessMeter()
{
    m_state->close();
}

bool LoudnessMeter::started() const
{
    return m_state->loudness != nullptr;
}

bool LoudnessMeter::add(const float *frames, size_t count)
{
    State &state = *m_state;
    if (state.threads.empty())
        return ebur128_add_frames_float(state.loudness.get(), frames, count) == EBUR128_SUCCESS;
    const size_t slot = size_t(state.produced % kBuffers);
    {
        std::unique_lock lock(state.mutex);
        state.released.wait(lock, [&] { return state.readers[slot] == 0; });
        if (state.failed)
            return false;
    }
    state.buffers[slot].assign(frames, frames + count * size_t(state.channels));
    state.counts[slot] = count;
    {
        std::lock_guard lock(state.mutex);
        state.readers[slot] = int(state.threads.size());
        ++state.produced;
    }
    state.published.notify_all();
    return true;
}

bool LoudnessMeter::finish(double *integrated, double *truePeak)
{
    State &state = *m_state;
    state.close();
    if (state.failed || ebur128_loudness_global(state.loudness.get(), integrated) != EBUR128_SUCCESS)
        return false;
    double peak = 0;
    const auto highest = [&peak](ebur128_state *meter, unsigned channel) {
        double value = 0;
        if (ebur128_true_peak(meter, channel, &value) == EBUR128_SUCCESS)
            peak = std::max(peak, value);
    };
    if (state.peaks.empty()) {
        for (int c = 0; c < state.channels; ++c)
            highest(state.loudness.get(), unsigned(c));
    } else {
        for (const Meter &meter : state.peaks)
            highest(meter.get(), 0);
    }
    *truePeak = peak;
    return true;
}
