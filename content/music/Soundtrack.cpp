/*
 * Turns the ordered note events into 16-bit stereo, 64 frames at a time. A block first starts the
 * voices whose notes begin in it, then renders the live voices and pans them into a drum or a
 * music bus and into two effect sends. Reverb and echo process the sends, and the sum goes through
 * the pump, the fade and the clipper. Voices, effect tails, pump level and each patch's last pitch
 * carry over between blocks, so blocks have to be rendered in order.
 */
#include "content/music/Soundtrack.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int32_t blockFrames = 64;
// Leaves the loudest passages a little headroom below the clipper.
constexpr float masterGain = 0.6f;
// Full scale less 1 dB: MP3 decoding overshoots sharp peaks a little.
constexpr float ceiling = 29200.0f;
// The echo repeats every dotted eighth.
constexpr int64_t echoFrames = framesPerBeat * 3 / 4;

// Equal temperament: note 69 gives 440 Hz, 81 gives 880 Hz and 57 gives 220 Hz.
double noteFrequency(int32_t note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// The seed depends on the event's index alone, so the same list renders to the same noise. The
// final | 1 rules out zero.
uint32_t seedFor(size_t index)
{
    uint32_t x = uint32_t(index) * 2654435761u + 0x9e3779b9u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return x | 1;
}

struct Stereo {
    float left[blockFrames];
    float right[blockFrames];

    void clear()
    {
        std::fill(std::begin(left), std::end(left), 0.0f);
        std::fill(std::begin(right), std::end(right), 0.0f);
    }
    void add(const Stereo& from, float leftGain, float rightGain, int32_t frames)
    {
        if (leftGain == 0 && rightGain == 0)
            return;
        for (int32_t i = 0; i < frames; ++i) {
            left[i] += from.left[i] * leftGain;
            right[i] += from.right[i] * rightGain;
        }
    }
};

struct Playing {
    std::unique_ptr<Voice> voice;
    const Patch* patch;
    int32_t delay; // frames into the block before the note starts
};

// The kick's pump on the music bus: a dip after each kick that recovers over ~120 ms.
class Pump {
public:
    float next(float depth)
    {
        // Covering 5 % of the distance per frame spreads the dip over some dozens of frames;
        // jumping straight to the target would click.
        level += (target - level) * 0.05f;
        target *= recovery;
        return 1 - depth * level;
    }
    void trigger() { target = 1; }

private:
    float level = 0, target = 0;
    const float recovery = float(std::exp(-1.0 / (0.12 * musicSampleRate)));
};

// The curve leaves the knee with slope 1, so there is no kink, and it flattens towards 1: an input
// of 1.1 becomes 0.9 + 0.1 * tanh(2), about 0.996.
float softClip(float x)
{
    const float knee = 0.9f;
    const float magnitude = std::fabs(x);
    if (magnitude <= knee)
        return x;
    const float shaped = knee + (1 - knee) * std::tanh((magnitude - knee) / (1 - knee));
    return std::copysign(shaped, x);
}

// Relies on the sections being contiguous and in order: the first one ending after the frame
// contains it. Frames past the last end fall back to the last section.
const Section& sectionAt(int64_t frame)
{
    for (const Section& section : soundtrackSections())
        if (frame < frameOfBeat(section.endBeat))
            return section;
    return soundtrackSections().back();
}

} // namespace

float fadeGain(int64_t frame)
{
    const int64_t start = frameOfBeat(soundtrackBeats - fadeOutBeats);
    if (frame < start)
        return 1;
    // Squaring makes the gain drop quickly at first and settle gently: halfway through the fade it
    // is 0.25.
    const float remaining = 1 - float(frame - start) / float(soundtrackFrames - start);
    return remaining > 0 ? remaining * remaining : 0;
}

std::vector<int16_t> renderSoundtrack(const std::vector<NoteEvent>& events, int64_t frames)
{
    const std::vector<Patch>& patches = soundtrackPatches();
    std::vector<double> lastFrequency(patches.size(), 0.0);
    std::vector<Playing> playing;
    Reverb reverb;
    Echo echo(echoFrames, 0.4f);
    Pump pump;
    Stereo voiceOut, drums, music, reverbSend, echoSend;
    std::vector<int16_t> out(size_t(frames) * 2);

    size_t next = 0;
    for (int64_t blockStart = 0; blockStart < frames; blockStart += blockFrames) {
        const int32_t count = int32_t(std::min<int64_t>(blockFrames, frames - blockStart));
        std::vector<int64_t> kicks;
        // Stops at the first event beyond this block, which is why events must be sorted by start.
        // Sorting also keeps start - blockStart within 0..count - 1.
        for (; next < events.size() && frameOfBeat(events[next].beat) < blockStart + count; ++next) {
            const NoteEvent& e = events[next];
            const Patch& patch = patches[size_t(e.patch)];
            const int64_t start = frameOfBeat(e.beat);
            const double frequency = noteFrequency(e.note);
            // A previous frequency of 0 means the patch has not played yet, so there is nothing to
            // glide from.
            const NoteStart note{&patch, frequency, lastFrequency[size_t(e.patch)], e.velocity,
                                 frameOfBeat(e.beat + e.length) - start, seedFor(next)};
            lastFrequency[size_t(e.patch)] = frequency;
            playing.push_back({makeVoice(note), &patch, int32_t(start - blockStart)});
            if (patch.pumps)
                kicks.push_back(start - blockStart);
        }

        drums.clear();
        music.clear();
        reverbSend.clear();
        echoSend.clear();
        for (Playing& p : playing) {
            voiceOut.clear();
            const bool sounding = p.voice->render(voiceOut.left + p.delay, voiceOut.right + p.delay, count - p.delay);
            p.delay = 0;
            // Constant-power panning scaled to unity in the centre: pan 0 gives 1 on both sides,
            // pan -1 gives 1.41 left and 0 right.
            const float angle = float((p.patch->pan + 1) * 0.25 * 3.14159265358979);
            const float left = std::cos(angle) * 1.41421356f, right = std::sin(angle) * 1.41421356f;
            (p.patch->ducked ? music : drums).add(voiceOut, left, right, count);
            reverbSend.add(voiceOut, left * p.patch->reverb, right * p.patch->reverb, count);
            echoSend.add(voiceOut, left * p.patch->delay, right * p.patch->delay, count);
            if (!sounding)
                p.voice.reset();
        }
        playing.erase(std::remove_if(playing.begin(), playing.end(), [](const Playing& p) { return !p.voice; }), playing.end());
        // Runs even when no voice is left, so the tails ring on. The sends hold only the wet
        // signal afterwards.
        reverb.process(reverbSend.left, reverbSend.right, count);
        echo.process(echoSend.left, echoSend.right, count);

        const float depth = sectionAt(blockStart).pump;
        for (int32_t i = 0; i < count; ++i) {
            if (std::find(kicks.begin(), kicks.end(), i) != kicks.end())
                pump.trigger();
            const float duck = pump.next(depth);
            const int64_t frame = blockStart + i;
            const float gain = masterGain * fadeGain(frame);
            const float left = (drums.left[i] + music.left[i] * duck + reverbSend.left[i] + echoSend.left[i]) * gain;
            const float right = (drums.right[i] + music.right[i] * duck + reverbSend.right[i] + echoSend.right[i]) * gain;
            // The clipper keeps the value within -1..1, so the product stays inside the int16_t
            // range.
            out[size_t(frame) * 2] = int16_t(std::lrint(softClip(left) * ceiling));
            out[size_t(frame) * 2 + 1] = int16_t(std::lrint(softClip(right) * ceiling));
        }
    }
    return out;
}
