// Benchmarks of the music clock on the show's own track:
// - start-up: what loading the song adds before the show can start (opening the file and
//   scanning it for its exact length; decoding then runs in the background), and how long
//   that background decode of the whole track takes. Goal: at most 0.3 s added.
// - mixing: CPU time of the mixer per second of music, in device-sized calls, with a loop
//   installed. Goal: under 1 % of one core, i.e. under 10 ms per second of music.
// - beat lag: while the song plays on the output, the largest distance between the position
//   the frame turns into the beat and the end of the frames handed to the device. Goal: at
//   most one device buffer. Reported with the clock's largest drift from real time.
#include "timeline/Song.h"
#include "timeline/SoundDevice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;

constexpr float beatRate = 0.0023333333f;

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double milliseconds(uint64_t bytes)
{
    return AudioStream::bytesToSeconds(bytes) * 1000.0;
}

void LoadSong(benchmark::State& state)
{
    Ref<SoundDevice> device(new SoundDevice);
    for (auto _ : state) {
        Ref<Song> song = Song::load(SOUNDTRACK_FILE, *device);
        if (!song) {
            state.SkipWithError("the soundtrack cannot be loaded");
            return;
        }
        state.PauseTiming();
        song.reset(); // stops the background decode
        state.ResumeTiming();
    }
}
BENCHMARK(LoadSong)->Unit(benchmark::kMillisecond)->Iterations(10);

void DecodeWholeTrack(benchmark::State& state)
{
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<PcmTrack> track = PcmTrack::decodeFile(SOUNDTRACK_FILE, error);
        if (!track) {
            state.SkipWithError(error.c_str());
            return;
        }
        track->waitDecoded(track->frames());
    }
}
BENCHMARK(DecodeWholeTrack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void MixOneSecondOfMusic(benchmark::State& state)
{
    std::string error;
    std::unique_ptr<PcmTrack> track = PcmTrack::decodeFile(SOUNDTRACK_FILE, error);
    if (!track) {
        state.SkipWithError(error.c_str());
        return;
    }
    track->waitDecoded(track->frames());
    Ref<SoundDevice> device(new SoundDevice); // never opened: mixed here, offline
    Ref<Song> song = Song::fromTrack(std::move(track), *device);
    song->setTempo(beatRate);
    song->play();
    song->setLoop(128, 192);
    const uint32_t buffer = AudioOutput::requestedBufferFrames;
    std::vector<int16_t> out(buffer * 2);
    const double cpuBefore = threadCpuSeconds();
    for (auto _ : state) {
        for (uint32_t done = 0; done < 44100; done += buffer)
            device->output().render(out.data(), buffer);
        benchmark::DoNotOptimize(out.data());
    }
    // Each iteration is one second of music, so its CPU time is the mixer's share of a core.
    state.counters["core_percent"] = (threadCpuSeconds() - cpuBefore) / double(state.iterations()) * 100.0;
}
BENCHMARK(MixOneSecondOfMusic)->Unit(benchmark::kMillisecond);

void BeatLag(benchmark::State& state)
{
    Ref<SoundDevice> device(new SoundDevice);
    Ref<Song> song = device->open() ? Song::load(SOUNDTRACK_FILE, *device) : Ref<Song>();
    if (!song) {
        state.SkipWithError("no output or no soundtrack");
        return;
    }
    song->setTempo(beatRate);
    AudioStream& stream = song->stream();
    double largestLag = 0, largestBeatLag = 0, largestDrift = 0;
    for (auto _ : state) {
        song->play();
        const Clock::time_point begin = Clock::now();
        Clock::time_point moving;
        uint64_t startPosition = 0;
        // Spins like the main loop for three seconds of music.
        while (Clock::now() - begin < std::chrono::seconds(3)) {
            const uint64_t handedBefore = stream.handedEnd();
            const uint64_t position = stream.position();
            const float beat = song->update();
            if (stream.handedEnd() != handedBefore)
                continue; // a mix ran in between: the pair does not belong together
            largestLag = std::max(largestLag, milliseconds(handedBefore - position));
            const double handedBeat = milliseconds(handedBefore) * double(beatRate);
            largestBeatLag = std::max(largestBeatLag, (handedBeat - beat) / double(beatRate));
            if (startPosition == 0 && position != 0) {
                // The clock starts moving with the first mix after play.
                startPosition = position;
                moving = Clock::now();
            } else if (startPosition != 0) {
                const double played = milliseconds(position - startPosition);
                const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - moving).count();
                largestDrift = std::max(largestDrift, std::fabs(elapsed - played));
            }
        }
    }
    const double bufferMilliseconds = device->output().bufferFrames() * 1000.0 / 44100.0;
    state.counters["buffer_ms"] = bufferMilliseconds;
    state.counters["latency_ms"] = device->latencyMilliseconds();
    state.counters["position_lag_ms"] = largestLag;
    state.counters["lag_in_buffers"] = largestLag / bufferMilliseconds;
    state.counters["beat_lag_ms"] = largestBeatLag;
    state.counters["clock_drift_ms"] = largestDrift;
    state.counters["silent"] = device->output().silent() ? 1 : 0;
}
BENCHMARK(BeatLag)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
