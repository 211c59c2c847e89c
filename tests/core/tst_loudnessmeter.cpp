// The meter on signals whose loudness and true peak are known: a 1 kHz sine at -20 dBFS in
// both channels of a stereo stream measures -20 LUFS; a tone at a quarter of the sample rate
// whose samples all fall at 0.707 of its crest has its true peak at the crest, not at the
// samples. Both ways the meter works (a thread a channel, and one meter for many channels).
#include "core/podcast/LoudnessMeter.h"

#include <QTest>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

double decibels(double amplitude)
{
    return 20.0 * std::log10(amplitude);
}

} // namespace

class TestLoudnessMeter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void knownSignals_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("crestChannel");  // carries the quarter-rate tone at 0.9
        QTest::addColumn<double>("integrated"); // LUFS; NaN: not compared
        QTest::addColumn<double>("truePeak");   // dBTP

        // Channels 0 and 1 carry the -20 dBFS sine, the others silence, and `crestChannel` the
        // quarter-rate tone instead (left out of the loudness by libebur128's default map in the
        // LFE channel and past the sixth).
        QTest::newRow("stereo") << 2 << -1 << -20.0 << -20.0;
        QTest::newRow("stereo, crest in the second channel") << 2 << 1 << qQNaN() << decibels(0.9);
        QTest::newRow("mono") << 1 << -1 << -23.0 << -20.0;
        QTest::newRow("5.1, crest in the LFE channel") << 6 << 3 << -20.0 << decibels(0.9);
        QTest::newRow("nine channels (one meter), crest in the last") << 9 << 8 << -20.0 << decibels(0.9);
    }

    void knownSignals()
    {
        QFETCH(int, channels);
        QFETCH(int, crestChannel);
        QFETCH(double, integrated);
        QFETCH(double, truePeak);
        const int rate = 48000;
        const double sine = std::pow(10.0, -20.0 / 20.0);
        LoudnessMeter meter(channels, rate);
        QVERIFY(meter.started());
        // Ten seconds in blocks of uneven sizes, as decoders hand them over.
        const int sizes[] = {1024, 4096, 16384, 333};
        const long long total = 10LL * rate;
        std::vector<float> block;
        for (long long frame = 0, n = 0; frame < total; ++n) {
            const long long end = std::min<long long>(frame + sizes[n % 4], total);
            block.assign(size_t(end - frame) * size_t(channels), 0.0f);
            for (long long i = frame; i < end; ++i) {
                float *at = &block[size_t(i - frame) * size_t(channels)];
                const double t = double(i) / rate;
                for (int c = 0; c < std::min(channels, 2); ++c)
                    at[c] = float(sine * std::sin(2 * kPi * 1000 * t));
                if (crestChannel >= 0)
                    at[crestChannel] = float(0.9 * std::sin(2 * kPi * (rate / 4.0) * t + kPi / 4));
            }
            QVERIFY(meter.add(block.data(), size_t(end - frame)));
            frame = end;
        }
        double measured = 0;
        double peak = 0;
        QVERIFY(meter.finish(&measured, &peak));
        if (!std::isnan(integrated))
            QVERIFY2(std::abs(measured - integrated) < 0.1, qPrintable(QString::number(measured)));
        QVERIFY2(std::abs(decibels(peak) - truePeak) < 0.2, qPrintable(QString::number(decibels(peak))));
    }

    // A meter dropped before it finished (a decoder failed midway) stops its threads.
    void droppedUnfinished()
    {
        std::vector<float> block(2 * 4800, 0.25f);
        for (int i = 0; i < 20; ++i) {
            LoudnessMeter meter(2, 48000);
            QVERIFY(meter.add(block.data(), 4800));
        }
    }
};

QTEST_GUILESS_MAIN(TestLoudnessMeter)
#include "tst_loudnessmeter.moc"
