#include "platform/AudioOutput.h"

#include "platform/AudioStream.h"
#include "platform/StartupFailure.h"
#include "platform/ThreadPlacement.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>

namespace {

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...)
{
}

} // namespace

AudioOutput::SilentClock AudioOutput::realTime()
{
    return {AudioStream::steadyNanoseconds, [](int64_t due) {
                std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(due)));
            }};
}

AudioOutput::~AudioOutput()
{
    close();
}

bool AudioOutput::open()
{
    if (opened)
        return false;
    // Without a sound card ALSA prints a screenful of its own diagnostics while SDL probes
    // it; the one line below says what matters.
    snd_lib_error_set_handler(ignoreAlsaMessage);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec wanted{}, granted{};
        wanted.freq = PcmTrack::sampleRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = PcmTrack::channels;
        wanted.samples = requestedBufferFrames;
        wanted.callback = fillDeviceBuffer;
        wanted.userdata = this;
        // Rate, format and channels stay as asked (SDL converts if the hardware differs);
        // the buffer is the device's choice, and the latency follows it.
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        if (device != 0) {
            frames = granted.samples;
            opened = true;
            return true;
        }
        reportStartupWarning("no usable audio output (%s); playing without sound", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        reportStartupWarning("no usable audio output (%s); playing without sound", SDL_GetError());
    }
    usingSilentClock = true;
    frames = requestedBufferFrames;
    opened = true;
    return true;
}

void AudioOutput::start()
{
    if (!opened)
        return;
    if (!usingSilentClock) {
        SDL_PauseAudioDevice(device, 0);
    } else if (!silentRunning.exchange(true)) {
        silentClock = std::thread([this] { runSilentClock(); });
    }
}

void AudioOutput::stop()
{
    if (!opened)
        return;
    if (!usingSilentClock) {
        SDL_PauseAudioDevice(device, 1);
    } else if (silentRunning.exchange(false)) {
        silentClock.join();
    }
}

void AudioOutput::close()
{
    if (!opened)
        return;
    stop();
    if (!usingSilentClock) {
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device = 0;
    }
    std::lock_guard<std::mutex> guard(streamsLock);
    for (AudioStream* stream : streams)
        stream->output = nullptr;
    streams.clear();
    opened = false;
    usingSilentClock = false;
}

uint32_t AudioOutput::latencyMilliseconds() const
{
    return (frames * 1000 + PcmTrack::sampleRate - 1) / PcmTrack::sampleRate;
}

void AudioOutput::attach(AudioStream& stream)
{
    if (stream.output)
        stream.output->detach(stream);
    std::lock_guard<std::mutex> guard(streamsLock);
    streams.push_back(&stream);
    stream.output = this;
}

void AudioOutput::detach(AudioStream& stream)
{
    std::lock_guard<std::mutex> guard(streamsLock);
    streams.erase(std::remove(streams.begin(), streams.end(), &stream), streams.end());
    stream.output = nullptr;
}

void AudioOutput::update(uint32_t milliseconds)
{
    // The list only changes on this thread, so it is read without the mixer's lock, which
    // must stay free while this waits.
    for (AudioStream* stream : streams)
        stream->prepare(milliseconds);
}

void AudioOutput::render(int16_t* out, uint32_t count, int64_t handedAt)
{
    std::lock_guard<std::mutex> guard(streamsLock);
    accumulator.assign(size_t(count) * PcmTrack::channels, 0);
    for (AudioStream* stream : streams)
        stream->mixInto(accumulator.data(), count, handedAt);
    for (size_t i = 0; i < accumulator.size(); ++i)
        out[i] = int16_t(std::clamp(accumulator[i], -32768, 32767));
}

void AudioOutput::fillDeviceBuffer(void* self, uint8_t* bytes, int length)
{
    // Threads inherit the creator's processor mask; the main loop may pin and spin on the
    // first processor, and the mixer must not wait behind it.
    static thread_local bool placed = false;
    if (!placed) {
        allowAllProcessors();
        placed = true;
    }
    static_cast<AudioOutput*>(self)->render(reinterpret_cast<int16_t*>(bytes), uint32_t(length) / AudioStream::bytesPerFrame,
                                            AudioStream::steadyNanoseconds());
}

void AudioOutput::runSilentClock()
{
    allowAllProcessors();
    std::vector<int16_t> discarded(size_t(frames) * PcmTrack::channels);
    // Deadlines are counted from the start, not from the last wake-up, so late wake-ups
    // never add up to a slow clock.
    const int64_t begin = silentTime.now();
    for (uint64_t mixes = 0; silentRunning; ++mixes) {
        const int64_t due = begin + int64_t(mixes * frames * 1000000000ull / PcmTrack::sampleRate);
        silentTime.sleepUntil(due);
        render(discarded.data(), frames, due);
    }
}
