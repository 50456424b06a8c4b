/*
 * Makes the sounds: makeVoice picks a voice class by the patch's instrument, and the caller then
 * renders that voice block by block until render returns false. Voices add to the output buffers,
 * while Reverb and Echo replace their buffers with the wet signal alone. The voices are built from
 * shared parts (oscillator, noise, filter, envelope) whose state runs on from one block to the
 * next. Time is counted in frames since the note began, so a voice's blocks must follow one
 * another without gaps.
 */
#include "content/music/Synth.h"
#include "scene/Scalar.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// About -80 dB. Decays only approach zero, so a voice counts as finished once it is below this
// level.
constexpr float silentLevel = 1e-4f;

// The per-frame factor of a fade that loses 60 dB in `seconds`.
float fadePerFrame(float seconds)
{
    // With 0.5 s the level is down to 0.001 after 22050 frames. The lower limit on seconds avoids
    // a division by zero.
    return float(std::exp(std::log(0.001) / (std::max(seconds, 1e-4f) * musicSampleRate)));
}

// The per-frame factor of an exponential with time constant `seconds` (sweeps, not fades).
float followPerFrame(float seconds)
{
    return float(std::exp(-1.0 / (std::max(seconds, 1e-4f) * musicSampleRate)));
}

// A xorshift generator with output in -1..1. A state of zero would stay zero for good, which is
// why the voices seed it with | 1.
struct NoiseSource {
    uint32_t state;
    float next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(int32_t(state)) * (1.0f / 2147483648.0f);
    }
};

// Removes most of the aliasing of the jumps in sawtooth and square waves.
double polyBlep(double t, double dt)
{
    // Bends the frame on either side of the wrap towards the middle of the jump. With dt 0.01 and
    // phase 0.005, t becomes 0.5 and the result is -0.25, so the sawtooth reads -0.74 instead of
    // -0.99.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// sin(2π·phase) for a phase in [0, 1), within about 0.1 %: a refined parabola, much
// cheaper than the library's sine and plenty for an oscillator.
float sineOfPhase(double phase)
{
    const float t = float(phase < 0.5 ? phase : phase - 1) * 2; // -1 .. 1 for -π .. π
    const float y = 4 * t - 4 * t * std::fabs(t);
    // Pulls the parabola towards the true sine while keeping its zeros and peaks: at phase 1/12
    // (30 degrees) y is 0.556 and the result is 0.5.
    return 0.225f * (y * std::fabs(y) - y) + y;
}

// A smooth saturation close to tanh, without the exponentials.
float saturate(float x)
{
    // At 3 the formula gives exactly 1 (108 / 108). Beyond that it would keep growing past 1,
    // hence the clamp.
    x = std::clamp(x, -3.0f, 3.0f);
    return x * (27 + x * x) / (27 + 9 * x * x);
}

struct Oscillator {
    double phase = 0;

    // The wave is a template argument so that the choice costs nothing per frame. The increment is
    // the frequency divided by the sample rate and must not be negative, since only an overflow
    // past 1 is wrapped here.
    template <Wave W>
    float next(double increment)
    {
        double value;
        if (W == Wave::Saw) {
            value = 2 * phase - 1 - polyBlep(phase, increment);
        } else if (W == Wave::Square) {
            // A square wave jumps twice per cycle. Shifting the phase by half a cycle puts the
            // falling edge at 0, so the same correction serves both edges.
            const double half = phase < 0.5 ? phase + 0.5 : phase - 0.5;
            value = (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, increment) - polyBlep(half, increment);
        } else {
            value = sineOfPhase(phase);
        }
        phase += increment;
        if (phase >= 1)
            phase -= std::floor(phase);
        return float(value);
    }
};

// Zero-delay-feedback state-variable filter; coefficients are set once per block.
struct Filter {
    // The two integrator states. They survive set(), so the cutoff can move between blocks without
    // restarting the filter.
    float ic1 = 0, ic2 = 0;
    float a1 = 0, a2 = 0, a3 = 0, k = 2;

    void set(double cutoff, float resonance)
    {
        // The tangent below runs off to infinity at half the sample rate, so the cutoff stops at
        // 45 % of it, 19845 Hz.
        cutoff = std::clamp(cutoff, 20.0, musicSampleRate * 0.45);
        const double g = std::tan(piDouble * cutoff / musicSampleRate);
        // Damping: resonance 0 gives 2, and the cap at 0.98 leaves 0.04. At 0 the filter would
        // ring without end.
        k = 2 - 2 * std::min(resonance, 0.98f);
        a1 = float(1 / (1 + g * (g + k)));
        a2 = float(g) * a1;
        a3 = float(g) * a2;
    }
    // Returns the low-pass output; band and high come out through the pointers.
    float run(float input, float* band = nullptr, float* high = nullptr)
    {
        // Solves the feedback loop for the current frame instead of using last frame's output: v1
        // is the band-pass and v2 the low-pass.
        const float v3 = input - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        if (band)
            *band = v1;
        if (high)
            *high = input - k * v1 - v2;
        return v2;
    }
};

// A linear attack, then exponential decay and release. Sustain lasts until release() is called,
// even at a level of 0, so a voice using this envelope stays alive at least until its gate.
struct Envelope {
    enum Stage { Attack, Decay, Sustain, Release, Done };
    Stage stage = Attack;
    float level = 0;
    float attackStep, decayCoefficient, sustain, releaseCoefficient;

    explicit Envelope(const Patch& p)
        : attackStep(float(1.0 / (std::max(p.attack, 1e-4f) * musicSampleRate))), decayCoefficient(fadePerFrame(p.decay)),
          sustain(p.sustain), releaseCoefficient(fadePerFrame(p.release))
    {
    }
    // Can interrupt the attack or the decay: the release fades from whatever level was reached. A
    // finished envelope is not revived.
    void release()
    {
        if (stage != Done)
            stage = Release;
    }
    float next()
    {
        switch (stage) {
        case Attack:
            level += attackStep;
            if (level >= 1) {
                level = 1;
                stage = Decay;
            }
            break;
        case Decay:
            level = sustain + (level - sustain) * decayCoefficient;
            // The decay only creeps towards the sustain level, so it is cut off within 0.001 of
            // it, too small a step to hear.
            if (level - sustain < 1e-3f)
                stage = Sustain;
            break;
        case Sustain: level = sustain; break;
        case Release:
            level *= releaseCoefficient;
            if (level < silentLevel)
                stage = Done;
            break;
        case Done: level = 0; break;
        }
        return level;
    }
};

// Kick, snare, clap, hats and cymbals: a pitch-swept sine body and filtered noise under
// exponential decays.
class DrumVoice : public Voice {
public:
    // Keeps a reference to the patch, which must outlive the voice. The right noise seed is
    // scrambled so that the two sides differ. The gate length is not used: drums ring for as long
    // as their decays last.
    explicit DrumVoice(const NoteStart& n)
        : p(*n.patch), velocity(n.velocity), bodyDecay(fadePerFrame(p.decay)), noiseDecay(fadePerFrame(p.release)),
          pitchDecay(followPerFrame(p.pitchDecay)), left{n.seed | 1}, right{n.seed * 2654435761u | 1}
    {
        leftFilter.set(p.noiseCutoff, 0.2f);
        rightFilter.set(p.noiseCutoff, 0.2f);
        leftTone.set(p.cutoff, 0);
        rightTone.set(p.cutoff, 0);
    }

    bool render(float* outLeft, float* outRight, int32_t frames) override
    {
        const bool stereo = p.instrument == Instrument::Crash;
        for (int32_t i = 0; i < frames; ++i, ++age) {
            float body = 0;
            if (p.pitchStart > 0) {
                // The sweep starts at pitchStart and closes in on pitchEnd: from 200 to 50 Hz, a
                // pitchLevel of 0.5 gives 125 Hz.
                const double frequency = p.pitchEnd + (p.pitchStart - p.pitchEnd) * pitchLevel;
                pitchLevel *= pitchDecay;
                body = oscillator.next<Wave::Sine>(frequency / musicSampleRate) * bodyLevel;
                // Driving after the decay is applied makes the loud start distort more than the
                // tail.
                if (p.drive > 0)
                    body = saturate(body * p.drive);
                bodyLevel *= bodyDecay;
            }
            float noiseLeft = 0, noiseRight = 0;
            if (p.noise > 0) {
                float high = 0;
                // Noise passes a high-pass at noiseCutoff and then a low-pass at cutoff, leaving
                // the band between them.
                leftFilter.run(left.next(), nullptr, &high);
                noiseLeft = leftTone.run(high) * noiseLevel * clapBursts();
                if (stereo) {
                    rightFilter.run(right.next(), nullptr, &high);
                    // No clapBursts() here: this branch runs for the crash alone, for which the
                    // factor would be 1.
                    noiseRight = rightTone.run(high) * noiseLevel;
                } else {
                    noiseRight = noiseLeft;
                }
                noiseLevel *= noiseDecay;
            }
            const float gain = velocity * p.gain;
            // noise is a mix ratio: 0.3 means 70 % body and 30 % noise.
            outLeft[i] += (body * (1 - p.noise) + noiseLeft * p.noise) * gain;
            outRight[i] += (body * (1 - p.noise) + noiseRight * p.noise) * gain;
        }
        // A layer the patch doesn't use must not keep the voice alive, as its level stays at 1.
        // Reaching -80 dB takes 4/3 of the 60 dB fade time: 0.4 s for a decay of 0.3 s.
        return (p.pitchStart > 0 && bodyLevel > silentLevel) || (p.noise > 0 && noiseLevel > silentLevel);
    }

private:
    // A clap is three quick bursts before its tail.
    float clapBursts() const
    {
        if (p.instrument != Instrument::Clap)
            return 1;
        // 485 frames, so the bursts cover the first 1455. Each starts at 1.6 and has fallen to
        // about 0.02 when the next begins; after the third the factor stays at 1.
        const int64_t burst = int64_t(0.011 * musicSampleRate);
        if (age >= 3 * burst)
            return 1;
        return float(std::exp(-double(age % burst) / (0.0025 * musicSampleRate))) * 1.6f;
    }

    const Patch& p;
    float velocity;
    float bodyDecay, noiseDecay, pitchDecay;
    float bodyLevel = 1, noiseLevel = 1, pitchLevel = 1;
    Oscillator oscillator;
    NoiseSource left, right;
    Filter leftFilter, rightFilter, leftTone, rightTone;
    int64_t age = 0;
};

// Bass, pads, plucks and leads: detuned oscillators spread across the stereo field, a sub
// oscillator, vibrato and glide, a driven low-pass with its own envelope, and an ADSR.
// Pitch and filter move once per block, which is far finer than the ear follows.
class SubtractiveVoice : public Voice {
public:
    // Without a previous note the glide starts at the note's own frequency, which means no glide.
    // A patch asking for no oscillators still gets one.
    explicit SubtractiveVoice(const NoteStart& n)
        : p(*n.patch), frequency(n.frequency), startFrequency(n.previousFrequency > 0 ? n.previousFrequency : n.frequency),
          velocity(n.velocity), gate(n.gateFrames), amplitude(p), oscillators(size_t(std::max(p.oscillators, 1)))
    {
        NoiseSource phases{n.seed | 1};
        const size_t count = oscillators.size();
        for (size_t i = 0; i < count; ++i) {
            // Spreads the oscillators evenly from -1 to 1, for pitch and stereo place alike. Three
            // with a detune of 20 sit at -10, 0 and +10 cents, at the left, centre and right. A
            // single one is treated apart to avoid dividing by zero.
            const double position = count == 1 ? 0.0 : double(i) / double(count - 1) * 2 - 1;
            oscillators[i].detune = std::pow(2.0, position * p.detune * 0.5 / 1200.0);
            oscillators[i].leftGain = float(1 - position) * 0.5f;
            oscillators[i].rightGain = float(1 + position) * 0.5f;
            // Free-running phases make detuned stacks sound wide from the first frame.
            oscillators[i].oscillator.phase = count == 1 ? 0.0 : (phases.next() + 1) * 0.5;
        }
        // Oscillators with unrelated phases add up roughly as the square root of their number, so
        // four are scaled by 0.5.
        normalisation = 1.0f / std::sqrt(float(count));
    }

    bool render(float* outLeft, float* outRight, int32_t frames) override
    {
        const double seconds = double(age) / musicSampleRate;
        const double filterEnvelope = std::exp(-seconds / std::max(p.envelopeDecay, 1e-3f));
        // The envelope is in octaves and harder notes open the filter further: at the start,
        // envelope 2 lifts 500 Hz to 2000 Hz at velocity 1, but to about 1516 Hz at velocity 0.5.
        const double cutoff = p.cutoff * std::pow(2.0, p.envelope * filterEnvelope * (0.6 + 0.4 * velocity));
        leftFilter.set(cutoff, p.resonance);
        rightFilter.set(cutoff, p.resonance);
        // Choosing the wave once per block keeps the switch out of the frame loop.
        switch (p.wave) {
        case Wave::Saw: renderFrames<Wave::Saw>(outLeft, outRight, frames); break;
        case Wave::Square: renderFrames<Wave::Square>(outLeft, outRight, frames); break;
        case Wave::Sine: renderFrames<Wave::Sine>(outLeft, outRight, frames); break;
        }
        return amplitude.stage != Envelope::Done;
    }

private:
    struct Detuned {
        Oscillator oscillator;
        double detune = 1;
        float leftGain = 0.5f, rightGain = 0.5f;
    };

    template <Wave W>
    void renderFrames(float* outLeft, float* outRight, int32_t frames)
    {
        const bool stereo = oscillators.size() > 1;
        const double step = currentFrequency() / musicSampleRate;
        for (int32_t i = 0; i < frames; ++i, ++age) {
            // Compared frame by frame so that the release falls on the exact frame, not on a block
            // edge. The age passes each value once, so this fires once.
            if (age == gate)
                amplitude.release();
            float left = 0, right = 0;
            for (Detuned& o : oscillators) {
                const float value = o.oscillator.next<W>(step * o.detune);
                left += value * o.leftGain;
                right += value * o.rightGain;
            }
            // A lone oscillator puts half its value on each side, so the sum restores full level.
            // The right channel can then copy the left and skip its own saturation and filter.
            if (!stereo)
                left = right = left + right;
            left *= normalisation;
            right *= normalisation;
            if (p.sub > 0) {
                // Half the step is one octave down. Added before the drive, the sub is saturated
                // and filtered along with the rest.
                const float sub = subOscillator.next<Wave::Sine>(step * 0.5) * p.sub;
                left += sub;
                right += sub;
            }
            if (p.drive > 0) {
                left = saturate(left * p.drive);
                right = stereo ? saturate(right * p.drive) : left;
            }
            // Filtering after the drive lets the low-pass tame the harmonics that saturation adds.
            left = leftFilter.run(left);
            right = stereo ? rightFilter.run(right) : left;
            const float level = amplitude.next() * velocity * p.gain;
            outLeft[i] += left * level;
            outRight[i] += right * level;
        }
    }

    double currentFrequency() const
    {
        const double seconds = double(age) / musicSampleRate;
        double pitch = frequency;
        // Glides evenly in pitch rather than in Hz: the exponent falls from 1 to 0. From 220 to
        // 440 Hz, after p.glide seconds the pitch is about 341 Hz.
        if (p.glide > 0 && startFrequency != frequency)
            pitch = frequency * std::pow(startFrequency / frequency, std::exp(-seconds / p.glide));
        // Vibrato waits 0.25 s, then grows to its full depth, given in semitones, by 0.75 s.
        if (p.vibrato > 0 && seconds > 0.25)
            pitch *= std::pow(2.0, p.vibrato / 12.0 * std::sin(2 * piDouble * 5.5 * seconds) * std::min(1.0, (seconds - 0.25) * 2));
        return pitch;
    }

    const Patch& p;
    double frequency, startFrequency;
    float velocity;
    int64_t gate;
    Envelope amplitude;
    std::vector<Detuned> oscillators;
    Oscillator subOscillator;
    Filter leftFilter, rightFilter;
    float normalisation;
    int64_t age = 0;
};

// Two-operator FM: bells, glassy keys and electric-piano tones.
class BellVoice : public Voice {
public:
    explicit BellVoice(const NoteStart& n)
        : p(*n.patch), frequency(n.frequency), velocity(n.velocity), gate(n.gateFrames), amplitude(p),
          indexDecay(followPerFrame(p.envelopeDecay))
    {
    }

    bool render(float* outLeft, float* outRight, int32_t frames) override
    {
        const double carrierStep = frequency / musicSampleRate;
        const double modulatorStep = carrierStep * p.fmRatio;
        for (int32_t i = 0; i < frames; ++i, ++age) {
            if (age == gate)
                amplitude.release();
            // The modulator's depth falls from full to 30 % as index decays, so the tone starts
            // bright and mellows without turning into a plain sine.
            const float modulation = modulator.next<Wave::Sine>(modulatorStep) * p.fmIndex * (0.3f + 0.7f * index);
            index *= indexDecay;
            // Converts radians to turns. The shift stays in the carrier's running phase, so
            // successive shifts accumulate.
            carrier.phase += double(modulation) / (2 * piDouble);
            // Modulation can push the phase below 0 as well as past 1, and the sine needs it in
            // [0, 1). Subtracting the floor handles both: -0.2 becomes 0.8.
            carrier.phase -= std::floor(carrier.phase);
            const float value = carrier.next<Wave::Sine>(carrierStep) * amplitude.next() * velocity * p.gain;
            outLeft[i] += value;
            outRight[i] += value;
        }
        return amplitude.stage != Envelope::Done;
    }

private:
    const Patch& p;
    double frequency;
    float velocity;
    int64_t gate;
    Envelope amplitude;
    float indexDecay;
    float index = 1;
    Oscillator carrier, modulator;
    int64_t age = 0;
};

// Noise swelling through a rising band-pass over the note: the build-up before a drop.
class RiserVoice : public Voice {
public:
    // The gate is at least 1 because the rise divides by it.
    explicit RiserVoice(const NoteStart& n)
        : p(*n.patch), velocity(n.velocity), gate(std::max<int64_t>(n.gateFrames, 1)), left{n.seed | 1},
          right{n.seed * 747796405u | 1}
    {
    }

    bool render(float* outLeft, float* outRight, int32_t frames) override
    {
        const double progress = std::min(1.0, double(age) / double(gate));
        // The sweep is in octaves over the note's length: envelope 4 takes 200 Hz up to 3200 Hz.
        // Progress stops at 1, so the cutoff holds still during the fade.
        const double cutoff = p.cutoff * std::pow(2.0, p.envelope * progress);
        leftFilter.set(cutoff, p.resonance);
        rightFilter.set(cutoff, p.resonance);
        for (int32_t i = 0; i < frames; ++i, ++age) {
            float level;
            if (age < gate) {
                // Squaring holds the swell back: halfway through the note the level is only 0.25.
                const float rise = float(age) / float(gate);
                level = rise * rise;
            } else {
                // Continues from the top of the rise without a jump and takes about 18400 frames,
                // 0.42 s, to reach silentLevel.
                fade *= 0.9995f;
                level = fade;
            }
            float bandLeft = 0, bandRight = 0;
            leftFilter.run(left.next(), &bandLeft);
            rightFilter.run(right.next(), &bandRight);
            const float gain = level * velocity * p.gain;
            outLeft[i] += bandLeft * gain;
            outRight[i] += bandRight * gain;
        }
        return age < gate || fade > silentLevel;
    }

private:
    const Patch& p;
    float velocity;
    int64_t gate;
    NoiseSource left, right;
    Filter leftFilter, rightFilter;
    float fade = 1;
    int64_t age = 0;
};

} // namespace

// Instruments not named here get the subtractive voice. The voice copies what it needs from the
// note but refers to its patch, so the note may be temporary and the patch may not.
std::unique_ptr<Voice> makeVoice(const NoteStart& note)
{
    switch (note.patch->instrument) {
    case Instrument::Kick:
    case Instrument::Snare:
    case Instrument::Clap:
    case Instrument::Hat:
    case Instrument::Crash: return std::make_unique<DrumVoice>(note);
    case Instrument::Bell: return std::make_unique<BellVoice>(note);
    case Instrument::Riser: return std::make_unique<RiserVoice>(note);
    default: return std::make_unique<SubtractiveVoice>(note);
    }
}

// For each side, four combs in parallel build the decaying tail and two all-passes in series smear
// it into a denser one. The delay lengths differ so that the repeats don't fall together.
struct Reverb::Impl {
    struct Comb {
        std::vector<float> line;
        size_t index = 0;
        float memory = 0;
        float run(float input)
        {
            const float out = line[index];
            memory = out * 0.75f + memory * 0.25f; // damping
            // The feedback must stay below 1 for the tail to die away. Damping inside the loop
            // makes high frequencies fade faster.
            line[index] = input + memory * 0.83f;
            if (++index == line.size())
                index = 0;
            return out;
        }
    };
    struct AllPass {
        std::vector<float> line;
        size_t index = 0;
        float run(float input)
        {
            const float delayed = line[index];
            line[index] = input + delayed * 0.5f;
            if (++index == line.size())
                index = 0;
            return delayed - input;
        }
    };
    struct Channel {
        Comb combs[4];
        AllPass passes[2];
        float run(float input)
        {
            float sum = 0;
            for (Comb& comb : combs)
                sum += comb.run(input);
            for (AllPass& pass : passes)
                sum = pass.run(sum);
            return sum;
        }
    };
    Channel channels[2];

    Impl()
    {
        const size_t combLengths[4] = {1116, 1188, 1277, 1356};
        const size_t passLengths[2] = {556, 441};
        for (size_t c = 0; c < 2; ++c) {
            const size_t spread = c * 23; // decorrelates left and right
            for (size_t i = 0; i < 4; ++i)
                channels[c].combs[i].line.assign(combLengths[i] + spread, 0.0f);
            for (size_t i = 0; i < 2; ++i)
                channels[c].passes[i].line.assign(passLengths[i] + spread, 0.0f);
        }
    }
};

Reverb::Reverb() : impl(std::make_unique<Impl>())
{
}

// Defined here because destroying the pointer needs the complete Impl.
Reverb::~Reverb() = default;

void Reverb::process(float* left, float* right, int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i) {
        // Both sides get the same mono input, so the width comes only from the 23 extra frames in
        // the right channel's lines. The small factor makes up for the gain of the summed combs.
        const float input = (left[i] + right[i]) * 0.04f;
        left[i] = impl->channels[0].run(input);
        right[i] = impl->channels[1].run(input);
    }
}

struct Echo::Impl {
    std::vector<float> left, right;
    size_t index = 0;
    float feedback;
    float darkLeft = 0, darkRight = 0;
};

// Both lines have the same length because they share one index. The delay must be at least one
// frame, as process() reads a line before wrapping the index.
Echo::Echo(int64_t delayFrames, float feedback) : impl(std::make_unique<Impl>())
{
    impl->left.assign(size_t(delayFrames), 0.0f);
    impl->right.assign(size_t(delayFrames), 0.0f);
    impl->feedback = feedback;
}

Echo::~Echo() = default;

void Echo::process(float* left, float* right, int32_t frames)
{
    Impl& e = *impl;
    for (int32_t i = 0; i < frames; ++i) {
        const float delayedLeft = e.left[e.index];
        const float delayedRight = e.right[e.index];
        // A one-pole low-pass in the feedback path, so each repeat is duller than the one before.
        e.darkLeft += (delayedLeft - e.darkLeft) * 0.35f;
        e.darkRight += (delayedRight - e.darkRight) * 0.35f;
        // The input enters on the left; each repeat crosses to the other side.
        e.left[e.index] = (left[i] + right[i]) * 0.5f + e.darkRight * e.feedback;
        // The right line is fed only by the left one: a sound is heard on the left after one
        // delay, on the right after two and on the left again after three. With feedback 0.4 a
        // steady level of 1 returns as 1, 0.4, then 0.16.
        e.right[e.index] = e.darkLeft * e.feedback;
        if (++e.index == e.left.size())
            e.index = 0;
        left[i] = delayedLeft;
        right[i] = delayedRight;
    }
}
