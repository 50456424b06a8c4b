/*
 * Writes the soundtrack as data: a table of instrument patches and a time-ordered list of notes
 * that refer to them by index. One function per section drives a Composer, which turns step
 * strings, chord lists and note names into events, shifts them from section beats to absolute
 * beats and drops those that start outside the section. composeSoundtrack() runs the sections into
 * one vector and sorts it by beat. Section bounds come from soundtrackSections(), whose order must
 * match SectionId. The patch and section tables are built once, on first use.
 */
#include "content/music/Score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Index into the table made by buildPatches(), and the value stored in a note's patch field.
// PatchCount sizes that table, so it must stay last; an id added here without an entry there is
// left with a default Patch.
enum PatchId : int32_t {
    Crash,
    Riser,
    Impact,
    IntroPad,
    IntroWind,
    IntroArp,
    IntroSub,
    IntroHat,
    IntroKick,
    IntroClap,
    IntroBell,
    IntroSnare,
    RuduKick,
    RuduClap,
    RuduHat,
    RuduOpenHat,
    RuduBass,
    RuduStab,
    RuduLead,
    RuduSnare,
    RirazoKick,
    RirazoRim,
    RirazoRide,
    RirazoHat,
    RirazoClap,
    RirazoAcid,
    RirazoPad,
    RirazoBell,
    RirazoSnare,
    ViroKick,
    ViroSnare,
    ViroShaker,
    ViroBass,
    ViroKeys,
    ViroLead,
    ViroPad,
    ViroHat,
    DiruvPad,
    DiruvArp,
    DiruvBell,
    DiruvSub,
    DiruvKick,
    DiruvSnare,
    DavovKick,
    DavovClap,
    DavovHat,
    DavovOpenHat,
    DavovBass,
    DavovChords,
    DavovLead,
    DavovArp,
    DavovPad,
    DavovSnare,
    DavovBell,
    DavovSub,
    PatchCount
};

// Index into soundtrackSections(). Composer looks up its start and end beats with these values, so
// the two orders must agree.
enum SectionId : int32_t { Intro, Rudu, Rirazo, Viroduverer, Diruv, Davov };

// Common base of kick() and noisy(). It clears ducked, which tonal() leaves at the Patch default.
Patch drum(const char* name, Instrument instrument, float gain)
{
    Patch p;
    p.name = name;
    p.instrument = instrument;
    p.gain = gain;
    p.ducked = false;
    return p;
}

// Also sets pumps. A sound built from a kick that should not carry that flag has to clear it
// afterwards, as the impact does.
Patch kick(const char* name, float from, float to, float sweep, float decay, float drive, float gain)
{
    Patch p = drum(name, Instrument::Kick, gain);
    p.pitchStart = from;
    p.pitchEnd = to;
    p.pitchDecay = sweep;
    p.decay = decay;
    p.drive = drive;
    p.pumps = true;
    return p;
}

// Noise through a high-pass at `low` and a low-pass at `high`, decaying over `decay`.
Patch noisy(const char* name, Instrument instrument, float low, float high, float decay, float gain)
{
    // The decay argument lands in release, not in Patch::decay. That leaves Patch::decay free for
    // snare(), whose body has a time of its own.
    Patch p = drum(name, instrument, gain);
    p.noise = 1;
    p.noiseCutoff = low;
    p.cutoff = high;
    p.release = decay;
    return p;
}

// Noise and a pitched body in one patch: noisy() sets the band and the noise's fade, then the
// pitch fields and decay describe the body. The pitch starts a quarter above its target, so a tone
// of 180 falls from 225. The noise level of 1 that noisy() sets is replaced by the given one.
Patch snare(const char* name, float tone, float bodyDecay, float noise, float low, float noiseDecay, float gain)
{
    Patch p = noisy(name, Instrument::Snare, low, 9000, noiseDecay, gain);
    p.pitchStart = tone * 1.25f;
    p.pitchEnd = tone;
    p.pitchDecay = 0.02f;
    p.decay = bodyDecay;
    p.noise = noise;
    return p;
}

Patch tonal(const char* name, Instrument instrument, Wave wave, int32_t oscillators, float detune, float gain)
{
    Patch p;
    p.name = name;
    p.instrument = instrument;
    p.wave = wave;
    p.oscillators = oscillators;
    p.detune = detune;
    p.gain = gain;
    return p;
}

void envelope(Patch& p, float attack, float decay, float sustain, float release)
{
    p.attack = attack;
    p.decay = decay;
    p.sustain = sustain;
    p.release = release;
}

// The octaves go into the field named envelope, which has nothing to do with the function
// envelope(). envelopeDecay is also where bell() keeps its index decay, so calling filter() on a
// bell would overwrite that time.
void filter(Patch& p, float cutoff, float resonance, float octaves, float decay)
{
    p.cutoff = cutoff;
    p.resonance = resonance;
    p.envelope = octaves;
    p.envelopeDecay = decay;
}

void sends(Patch& p, float reverb, float delay, float pan = 0)
{
    p.reverb = reverb;
    p.delay = delay;
    p.pan = pan;
}

// Sustain is 0 and the one decay time serves as both decay and release, so a bell has no held
// level unless envelope() is called again on it.
Patch bell(const char* name, float ratio, float index, float indexDecay, float decay, float gain)
{
    Patch p = tonal(name, Instrument::Bell, Wave::Sine, 1, 0, gain);
    p.fmRatio = ratio;
    p.fmIndex = index;
    p.envelopeDecay = indexDecay;
    envelope(p, 0.003f, decay, 0, decay);
    return p;
}

// Entries are assigned by id, so the order of the sounds is free. Within one sound it is not: the
// building call replaces the whole Patch, so envelope(), filter(), sends() and changes to single
// fields must come after it.
std::vector<Patch> buildPatches()
{
    std::vector<Patch> t(PatchCount);

    t[Crash] = noisy("crash", Instrument::Crash, 4500, 14000, 2.5f, 0.3f);
    sends(t[Crash], 0.3f, 0);
    t[Riser] = tonal("riser", Instrument::Riser, Wave::Saw, 1, 0, 0.5f);
    filter(t[Riser], 250, 0.6f, 5, 1);
    sends(t[Riser], 0.35f, 0.1f);
    t[Riser].ducked = false;
    t[Impact] = kick("impact", 110, 32, 0.12f, 2.0f, 1.2f, 0.7f);
    // kick() has just set this flag. The impact is a boom on section starts, not part of the beat.
    t[Impact].pumps = false;
    sends(t[Impact], 0.45f, 0);

    // Intro: a dark, slow pad and a wind swell; plucks, then a soft groove join.
    t[IntroPad] = tonal("intro pad", Instrument::Pad, Wave::Saw, 5, 18, 0.3f);
    envelope(t[IntroPad], 1.6f, 1.5f, 0.8f, 2.5f);
    filter(t[IntroPad], 800, 0.1f, 1.2f, 3);
    sends(t[IntroPad], 0.5f, 0);
    t[IntroWind] = tonal("intro wind", Instrument::Riser, Wave::Saw, 1, 0, 0.35f);
    filter(t[IntroWind], 300, 0.55f, 2.5f, 1);
    sends(t[IntroWind], 0.5f, 0);
    t[IntroArp] = tonal("intro arp", Instrument::Pluck, Wave::Saw, 2, 8, 0.3f);
    envelope(t[IntroArp], 0.002f, 0.6f, 0, 0.3f);
    filter(t[IntroArp], 500, 0.3f, 3, 0.12f);
    sends(t[IntroArp], 0.3f, 0.35f, 0.2f);
    t[IntroSub] = tonal("intro sub", Instrument::Bass, Wave::Sine, 1, 0, 0.3f);
    envelope(t[IntroSub], 0.03f, 0.5f, 0.9f, 0.3f);
    t[IntroHat] = noisy("intro hat", Instrument::Hat, 9000, 16000, 0.12f, 0.22f);
    t[IntroHat].pan = 0.25f;
    t[IntroKick] = kick("intro kick", 160, 48, 0.04f, 0.6f, 1.5f, 0.85f);
    t[IntroClap] = noisy("intro clap", Instrument::Clap, 1200, 6000, 0.35f, 0.45f);
    sends(t[IntroClap], 0.3f, 0);
    t[IntroBell] = bell("intro bell", 3.5f, 2.5f, 0.4f, 2.5f, 0.22f);
    sends(t[IntroBell], 0.45f, 0.3f, -0.15f);
    t[IntroSnare] = snare("intro snare", 180, 0.18f, 0.75f, 1500, 0.3f, 0.35f);
    sends(t[IntroSnare], 0.25f, 0);

    // Rudu: bright supersaw stabs, a pumping saw bass and a singing lead.
    t[RuduKick] = kick("rudu kick", 230, 50, 0.03f, 0.5f, 2.5f, 1);
    t[RuduClap] = noisy("rudu clap", Instrument::Clap, 1000, 7000, 0.4f, 0.5f);
    sends(t[RuduClap], 0.2f, 0);
    t[RuduHat] = noisy("rudu hat", Instrument::Hat, 8500, 16000, 0.1f, 0.16f);
    t[RuduHat].pan = -0.2f;
    t[RuduOpenHat] = noisy("rudu open hat", Instrument::Hat, 7000, 15000, 0.45f, 0.2f);
    t[RuduOpenHat].pan = 0.15f;
    t[RuduBass] = tonal("rudu bass", Instrument::Bass, Wave::Saw, 2, 10, 0.4f);
    t[RuduBass].sub = 0.5f;
    t[RuduBass].drive = 1.5f;
    envelope(t[RuduBass], 0.003f, 0.15f, 0.6f, 0.05f);
    filter(t[RuduBass], 350, 0.25f, 2.5f, 0.08f);
    t[RuduStab] = tonal("rudu stab", Instrument::Pad, Wave::Saw, 7, 30, 0.28f);
    envelope(t[RuduStab], 0.003f, 0.3f, 0.3f, 0.25f);
    filter(t[RuduStab], 2200, 0.1f, 1.5f, 0.2f);
    sends(t[RuduStab], 0.3f, 0.15f);
    t[RuduLead] = tonal("rudu lead", Instrument::Lead, Wave::Saw, 3, 12, 0.26f);
    envelope(t[RuduLead], 0.01f, 0.3f, 0.7f, 0.2f);
    filter(t[RuduLead], 3200, 0.15f, 1, 0.3f);
    t[RuduLead].vibrato = 0.15f;
    sends(t[RuduLead], 0.3f, 0.3f);
    t[RuduSnare] = snare("rudu snare", 200, 0.15f, 0.8f, 1800, 0.28f, 0.35f);
    sends(t[RuduSnare], 0.2f, 0);

    // Rirazo: harder and darker: a resonant acid line, rim shots and a ride.
    t[RirazoKick] = kick("rirazo kick", 180, 45, 0.025f, 0.4f, 4, 1);
    // A rim shot from the snare builder: the high tone makes the pitch fall from 2000 to 1600, and
    // the body lasts only 0.05.
    t[RirazoRim] = snare("rirazo rim", 1600, 0.05f, 0.5f, 3000, 0.08f, 0.22f);
    sends(t[RirazoRim], 0.1f, 0.3f, 0.3f);
    t[RirazoRide] = noisy("rirazo ride", Instrument::Hat, 6000, 12000, 1.0f, 0.12f);
    t[RirazoRide].pan = -0.3f;
    t[RirazoHat] = noisy("rirazo hat", Instrument::Hat, 9500, 17000, 0.08f, 0.15f);
    t[RirazoClap] = noisy("rirazo clap", Instrument::Clap, 800, 5000, 0.6f, 0.45f);
    sends(t[RirazoClap], 0.5f, 0);
    t[RirazoAcid] = tonal("rirazo acid", Instrument::Bass, Wave::Saw, 1, 0, 0.32f);
    envelope(t[RirazoAcid], 0.002f, 0.2f, 0.7f, 0.03f);
    filter(t[RirazoAcid], 280, 0.86f, 3.5f, 0.1f);
    t[RirazoAcid].drive = 2;
    t[RirazoAcid].glide = 0.05f;
    sends(t[RirazoAcid], 0.05f, 0.12f);
    t[RirazoPad] = tonal("rirazo pad", Instrument::Pad, Wave::Saw, 4, 10, 0.2f);
    envelope(t[RirazoPad], 0.4f, 1, 0.6f, 1.5f);
    filter(t[RirazoPad], 700, 0.2f, 0.5f, 1);
    sends(t[RirazoPad], 0.6f, 0);
    t[RirazoBell] = bell("rirazo bell", 1.41f, 3, 0.3f, 1.5f, 0.16f);
    sends(t[RirazoBell], 0.4f, 0.45f, 0.2f);
    t[RirazoSnare] = snare("rirazo snare", 170, 0.14f, 0.85f, 2200, 0.25f, 0.35f);
    sends(t[RirazoSnare], 0.3f, 0);

    // Viroduverer: half time, warm: a boomy kick, square bass, electric piano, square lead.
    t[ViroKick] = kick("viroduverer kick", 120, 42, 0.05f, 0.8f, 1.2f, 0.95f);
    t[ViroSnare] = snare("viroduverer snare", 150, 0.25f, 0.6f, 900, 0.5f, 0.5f);
    sends(t[ViroSnare], 0.45f, 0);
    t[ViroShaker] = noisy("viroduverer shaker", Instrument::Hat, 5000, 10000, 0.15f, 0.11f);
    t[ViroShaker].pan = -0.3f;
    t[ViroBass] = tonal("viroduverer bass", Instrument::Bass, Wave::Square, 1, 0, 0.3f);
    t[ViroBass].sub = 0.8f;
    t[ViroBass].glide = 0.06f;
    envelope(t[ViroBass], 0.005f, 0.3f, 0.9f, 0.1f);
    filter(t[ViroBass], 450, 0.1f, 1.5f, 0.2f);
    t[ViroKeys] = bell("viroduverer keys", 1, 1.5f, 0.3f, 1.5f, 0.2f);
    // Replaces the envelope from bell(), whose sustain is 0, so that held keys keep a level of
    // 0.3. The FM ratio, index and index decay stay as bell() set them.
    envelope(t[ViroKeys], 0.003f, 1.5f, 0.3f, 0.4f);
    sends(t[ViroKeys], 0.35f, 0.15f);
    t[ViroLead] = tonal("viroduverer lead", Instrument::Lead, Wave::Square, 2, 6, 0.2f);
    envelope(t[ViroLead], 0.02f, 0.4f, 0.8f, 0.3f);
    filter(t[ViroLead], 2000, 0.2f, 1.2f, 0.3f);
    t[ViroLead].vibrato = 0.25f;
    t[ViroLead].glide = 0.08f;
    sends(t[ViroLead], 0.35f, 0.4f);
    t[ViroPad] = tonal("viroduverer pad", Instrument::Pad, Wave::Saw, 5, 14, 0.16f);
    envelope(t[ViroPad], 0.8f, 1, 0.8f, 2);
    filter(t[ViroPad], 1300, 0.1f, 0.5f, 1);
    sends(t[ViroPad], 0.5f, 0);
    t[ViroHat] = noisy("viroduverer hat", Instrument::Hat, 9000, 15000, 0.1f, 0.13f);
    t[ViroHat].pan = 0.3f;

    // Diruv: the breakdown: wide strings, a square arpeggio and bells, no groove.
    t[DiruvPad] = tonal("diruv pad", Instrument::Pad, Wave::Saw, 7, 22, 0.24f);
    envelope(t[DiruvPad], 1.2f, 2, 0.9f, 3);
    filter(t[DiruvPad], 2400, 0.05f, 0.5f, 2);
    sends(t[DiruvPad], 0.7f, 0);
    // Pad, arpeggio, bell and sub of this section each clear ducked, although its kick still has
    // pumps set.
    t[DiruvPad].ducked = false;
    t[DiruvArp] = tonal("diruv arp", Instrument::Pluck, Wave::Square, 1, 0, 0.2f);
    envelope(t[DiruvArp], 0.002f, 0.7f, 0, 0.35f);
    filter(t[DiruvArp], 1400, 0.2f, 2.5f, 0.15f);
    sends(t[DiruvArp], 0.4f, 0.5f, -0.25f);
    t[DiruvArp].ducked = false;
    t[DiruvBell] = bell("diruv bell", 2, 2, 0.5f, 3, 0.2f);
    sends(t[DiruvBell], 0.6f, 0.3f, 0.15f);
    t[DiruvBell].ducked = false;
    t[DiruvSub] = tonal("diruv sub", Instrument::Bass, Wave::Sine, 1, 0, 0.4f);
    envelope(t[DiruvSub], 0.3f, 1, 0.9f, 1);
    t[DiruvSub].ducked = false;
    t[DiruvKick] = kick("diruv kick", 140, 46, 0.04f, 0.5f, 1.5f, 0.8f);
    t[DiruvSnare] = snare("diruv snare", 210, 0.14f, 0.85f, 2000, 0.28f, 0.38f);
    sends(t[DiruvSnare], 0.35f, 0);

    // Davov: the finale: the widest chords, a big lead and a counter-arpeggio.
    t[DavovKick] = kick("davov kick", 250, 52, 0.035f, 0.55f, 3, 1.05f);
    t[DavovClap] = noisy("davov clap", Instrument::Clap, 900, 8000, 0.45f, 0.5f);
    sends(t[DavovClap], 0.35f, 0);
    t[DavovHat] = noisy("davov hat", Instrument::Hat, 8000, 17000, 0.1f, 0.15f);
    t[DavovHat].pan = 0.2f;
    t[DavovOpenHat] = noisy("davov open hat", Instrument::Hat, 6500, 15000, 0.5f, 0.19f);
    t[DavovOpenHat].pan = -0.15f;
    t[DavovBass] = tonal("davov bass", Instrument::Bass, Wave::Saw, 3, 14, 0.36f);
    t[DavovBass].sub = 0.6f;
    t[DavovBass].drive = 2;
    envelope(t[DavovBass], 0.003f, 0.12f, 0.7f, 0.06f);
    filter(t[DavovBass], 420, 0.3f, 2.8f, 0.1f);
    t[DavovChords] = tonal("davov chords", Instrument::Pad, Wave::Saw, 7, 38, 0.26f);
    envelope(t[DavovChords], 0.01f, 0.6f, 0.55f, 0.4f);
    filter(t[DavovChords], 3000, 0.1f, 1, 0.3f);
    sends(t[DavovChords], 0.4f, 0.1f);
    t[DavovLead] = tonal("davov lead", Instrument::Lead, Wave::Saw, 5, 20, 0.24f);
    envelope(t[DavovLead], 0.01f, 0.4f, 0.8f, 0.35f);
    filter(t[DavovLead], 4500, 0.1f, 0.8f, 0.3f);
    t[DavovLead].vibrato = 0.2f;
    t[DavovLead].glide = 0.03f;
    sends(t[DavovLead], 0.4f, 0.35f);
    t[DavovArp] = tonal("davov arp", Instrument::Pluck, Wave::Saw, 2, 10, 0.18f);
    envelope(t[DavovArp], 0.002f, 0.45f, 0, 0.25f);
    filter(t[DavovArp], 900, 0.25f, 3, 0.09f);
    sends(t[DavovArp], 0.25f, 0.3f, 0.3f);
    t[DavovPad] = tonal("davov pad", Instrument::Pad, Wave::Saw, 6, 16, 0.24f);
    envelope(t[DavovPad], 1.5f, 2, 0.9f, 4);
    filter(t[DavovPad], 1800, 0.05f, 0.5f, 2);
    sends(t[DavovPad], 0.7f, 0);
    t[DavovPad].ducked = false;
    t[DavovSnare] = snare("davov snare", 190, 0.15f, 0.8f, 1700, 0.3f, 0.38f);
    sends(t[DavovSnare], 0.25f, 0);
    t[DavovBell] = bell("davov bell", 3.5f, 2, 0.5f, 3.5f, 0.2f);
    sends(t[DavovBell], 0.6f, 0.35f);
    t[DavovBell].ducked = false;
    t[DavovSub] = tonal("davov sub", Instrument::Bass, Wave::Sine, 1, 0, 0.45f);
    envelope(t[DavovSub], 0.05f, 1, 0.9f, 2);
    t[DavovSub].ducked = false;
    return t;
}

// A chord as a bass note and four upper voices, voice-led around middle C.
struct Chord {
    int32_t bass;
    // MIDI notes in rising order. arpeggio() picks voices by position, so the digits 0 to 3 mean
    // lowest to highest only while this order holds.
    int32_t tones[4];
};

// Numbers follow noteNumber(): 33 is A1 and 57 is A3. The upper voices stay between 55 and 69 in
// all of these chords, so changes are small steps; from Am to F just one voice moves, 64 to 65.
const Chord Am{33, {57, 60, 64, 69}};
const Chord F{29, {57, 60, 65, 69}};
const Chord C{36, {55, 60, 64, 67}};
const Chord G{31, {55, 59, 62, 67}};
const Chord Dm{38, {57, 62, 65, 69}};
const Chord Em{28, {55, 59, 64, 67}};
const Chord E{28, {56, 59, 64, 68}};

// "A4", "C#5", "Bb3" → MIDI note number; -1 when the text is no note.
int32_t noteNumber(const std::string& name)
{
    // Semitones above C, indexed by letter. Octave numbers change at C, which is why A is 9 and
    // not 0.
    static const int32_t steps[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    // "-" and "." fail here too, and melody() relies on the -1 to tell holds and rests from notes.
    if (name.empty() || name[0] < 'A' || name[0] > 'G')
        return -1;
    int32_t note = steps[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#')
        ++note, ++i;
    else if (i < name.size() && name[i] == 'b')
        --note, ++i;
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        return -1;
    // Octave 4 starts at 60, so "A4" is 9 + 5 * 12 = 69, "C#5" is 1 + 72 = 73 and "Bb3" is 10 + 48
    // = 58. A single octave digit is read, and text after it is ignored.
    return note + (name[i] - '0' + 1) * 12;
}

// Writes the events of one section; beats are counted from the section's start.
class Composer {
public:
    // The section number must be a valid SectionId, as it indexes the list unchecked. length is
    // computed from origin, so origin has to stay declared before it: members are initialised in
    // declaration order.
    Composer(std::vector<NoteEvent>& events, int32_t section)
        : events(events), section(section), origin(soundtrackSections()[size_t(section)].startBeat),
          length(soundtrackSections()[size_t(section)].endBeat - origin)
    {
    }

    void note(double beat, double held, int32_t patch, int32_t midi, float velocity)
    {
        // Only the start is tested. A note that begins inside the section keeps its full length
        // even if it rings past the end, while one that begins exactly at the end is dropped.
        if (beat < 0 || beat >= length)
            return;
        events.push_back({origin + beat, held, patch, midi, std::clamp(velocity, 0.0f, 1.0f), section});
    }

    // For sounds played as single strokes: the length is fixed at one sixteenth and the pitch at
    // MIDI 60.
    void hit(double beat, int32_t patch, float velocity) { note(beat, 0.25, patch, 60, velocity); }

    // The marker of a new section: a cymbal and a low boom on its first beat.
    void downbeat(float velocity)
    {
        hit(0, Crash, velocity);
        hit(0, Impact, velocity);
    }

    // Sixteenth steps, repeated for `bars` bars: 'X' accent, 'x' normal, 'o' soft, other
    // characters rest.
    void pattern(double beat, int32_t bars, int32_t patch, const char* steps, float velocity)
    {
        // The string repeats after its own length, so 16 characters give the same bar each time
        // and 32 would alternate two bars. It must not be empty, since the length is used as a
        // divisor.
        const size_t count = std::strlen(steps);
        for (int32_t step = 0; step < bars * 16; ++step) {
            const float accent = stepAccent(steps[size_t(step) % count]);
            if (accent > 0)
                hit(beat + step * 0.25, patch, velocity * accent);
        }
    }

    // A line over chords, one chord a bar, in sixteenth steps: 'r' the chord's root, 'o'
    // its octave, 'f' its fifth; upper case accents. Notes hold until the next step.
    void bassLine(double beat, const std::vector<Chord>& chords, int32_t bars, int32_t patch, const char* steps, float velocity,
                  int32_t octave = 0)
    {
        const size_t count = std::strlen(steps);
        for (int32_t step = 0; step < bars * 16; ++step) {
            const char c = steps[size_t(step) % count];
            // -1 marks a rest. The root needs an offset of 0, so 0 cannot serve for that.
            const int32_t offset = std::tolower(c) == 'r' ? 0 : std::tolower(c) == 'o' ? 12 : std::tolower(c) == 'f' ? 7 : -1;
            if (offset < 0)
                continue;
            // Bars are counted from the start of this call, so a call that begins in the middle of
            // a progression starts again at its first chord.
            const Chord& chord = chords[size_t(step / 16) % chords.size()];
            const float accent = std::isupper(static_cast<unsigned char>(c)) ? 1.0f : 0.75f;
            // With Am and octave 1, 'R' gives 33 + 0 + 12 = 45 at full velocity, and 'o' gives 57
            // at three quarters of it. Holding 0.22 of a 0.25 beat step leaves a small gap, so
            // repeated notes stay apart.
            note(beat + step * 0.25, 0.22, patch, chord.bass + offset + octave * 12, velocity * accent);
        }
    }

    // Whole chords, each held for `beats`, one after the other.
    void chords(double beat, const std::vector<Chord>& progression, double beats, int32_t patch, float velocity,
                int32_t transpose = 0)
    {
        // Only the four upper voices are written; the bass note is left to bassLine() or to a
        // separate note(). Four chords of 8 beats start at 0, 8, 16 and 24 after beat.
        for (size_t i = 0; i < progression.size(); ++i)
            for (int32_t tone : progression[i].tones)
                note(beat + double(i) * beats, beats, patch, tone + transpose, velocity);
    }

    // Chords struck on the marked sixteenth steps of each bar, one chord a bar.
    void stabs(double beat, const std::vector<Chord>& progression, int32_t bars, int32_t patch, const char* steps, double held,
               float velocity, int32_t transpose = 0)
    {
        // The same step string rules as in pattern(), but each mark writes four notes. held is in
        // beats and is not cut at the next mark, so it should fit the spacing: marks three steps
        // apart are 0.75 beats apart.
        const size_t count = std::strlen(steps);
        for (int32_t step = 0; step < bars * 16; ++step) {
            const float accent = stepAccent(steps[size_t(step) % count]);
            if (accent <= 0)
                continue;
            const Chord& chord = progression[size_t(step / 16) % progression.size()];
            for (int32_t tone : chord.tones)
                note(beat + step * 0.25, held, patch, tone + transpose, velocity * accent);
        }
    }

    // Chord tones broken into sixteenths, walking the given order of the four voices.
    void arpeggio(double beat, const std::vector<Chord>& progression, double beatsPerChord, double beats, int32_t patch,
                  const char* order, float fromVelocity, float toVelocity, int32_t transpose = 12)
    {
        const size_t count = std::strlen(order);
        // Four steps a beat, with any fraction of a step cut off.
        const int32_t steps = int32_t(beats * 4);
        for (int32_t step = 0; step < steps; ++step) {
            // beatsPerChord must be at least 0.25, or the divisor becomes 0. At 4 beats a chord
            // lasts 16 steps, so step 16 takes the second chord, and the list wraps when it runs
            // out.
            const Chord& chord = progression[size_t(step / int32_t(beatsPerChord * 4)) % progression.size()];
            // The order string may hold just the digits 0 to 3, because the result indexes the
            // chord's tones unchecked.
            const int32_t voice = order[size_t(step) % count] - '0';
            // A straight ramp that stops one step short of toVelocity. From 0.4 to 1 over 32 beats
            // there are 128 steps, and step 64 has 0.7.
            const float velocity = fromVelocity + (toVelocity - fromVelocity) * float(step) / float(steps);
            note(beat + step * 0.25, 0.2, patch, chord.tones[voice] + transpose, velocity);
        }
    }

    // A tune written as note names on a grid of `step` beats: "-" holds, "." rests, "|"
    // only separates bars for the reader.
    void melody(double beat, double step, int32_t patch, const char* tune, float velocity, int32_t transpose = 0)
    {
        std::vector<std::string> tokens;
        for (const char* c = tune; *c;) {
            while (*c == ' ')
                ++c;
            const char* start = c;
            while (*c && *c != ' ')
                ++c;
            // A "|" standing alone between spaces is dropped before steps are counted, so it takes
            // no time. Every other token fills one step of the grid, which makes a token's index
            // its position in time.
            if (c > start && std::string(start, c) != "|")
                tokens.emplace_back(start, c);
        }
        for (size_t i = 0; i < tokens.size(); ++i) {
            const int32_t midi = noteNumber(tokens[i]);
            if (midi < 0)
                continue;
            // Counts the note's own step plus the "-" tokens directly after it. Those tokens are
            // visited again by the outer loop, where noteNumber() rejects them; a "-" that follows
            // a rest therefore stays silent.
            size_t held = 1;
            while (i + held < tokens.size() && tokens[i + held] == "-")
                ++held;
            // The 0.05 beats taken off separate a note from the next one. On a 0.5 grid "C5 - - -"
            // holds four steps and lasts 4 * 0.5 - 0.05 = 1.95 beats.
            note(beat + double(i) * step, double(held) * step - 0.05, patch, midi + transpose, velocity);
        }
    }

    // A snare roll that speeds up from sixteenths to thirty-seconds and grows louder.
    void roll(double beat, double beats, int32_t patch, float from, float to)
    {
        // The step halves at the midpoint. A roll of 4 beats has 8 hits in its first 2 beats and
        // 16 in the last 2. The velocity follows time, not the hit count, and ends just below the
        // value of to.
        const double half = beats / 2;
        for (double t = 0; t < beats - 1e-9; t += t < half ? 0.25 : 0.125)
            hit(beat + t, patch, from + (to - from) * float(t / beats));
    }

private:
    static float stepAccent(char c)
    {
        switch (c) {
        case 'X': return 1.0f;
        case 'x': return 0.8f;
        // Soft steps still sound; a character without a case gives 0, which callers take as a
        // rest.
        case 'o': return 0.45f;
        default: return 0.0f;
        }
    }

    // A reference to the caller's vector, shared by all sections in turn, so the vector must
    // outlive the Composer.
    std::vector<NoteEvent>& events;
    int32_t section;
    // Absolute beat of the section's start. note() adds it, so the compose functions below never
    // deal in absolute beats.
    int32_t origin;
    int32_t length;
};

// One bar each, in sixteenths. Counting beats from 0, the first marks every beat, the second beats
// 1 and 3, and the third the halves between beats.
const char* const fourOnTheFloor = "x...x...x...x...";
const char* const backbeat = "....x.......x...";
const char* const offbeats = "..x...x...x...x.";

void composeIntro(std::vector<NoteEvent>& events)
{
    Composer c(events, Intro);
    const std::vector<Chord> progression{Am, F, C, G};
    c.hit(0, Impact, 0.5f);
    // Each pass is 4 chords of 8 beats, so four passes fill beats 0 to 128, with velocities of
    // 0.55, 0.65, 0.75 and 0.85.
    for (int32_t cycle = 0; cycle < 4; ++cycle)
        c.chords(cycle * 32, progression, 8, IntroPad, 0.55f + 0.1f * cycle);
    c.note(0, 60, IntroWind, 60, 0.8f);
    c.note(64, 32, IntroWind, 60, 0.6f);
    // Each chord is listed twice at 4 beats, which matches the pad's 8 beats a chord. Starting at
    // beat 32, the beginning of a pad pass, keeps both on the same harmony.
    c.arpeggio(32, {Am, Am, F, F, C, C, G, G}, 4, 96, IntroArp, "0123212301232123", 0.35f, 0.9f);
    for (int32_t bar = 16; bar < 32; bar += 2) {
        // Two bars share a chord: bar 16 gives index 0 (Am) and bar 18 index 1 (F), in step with
        // the pad at beats 64 and 72. The length of 7.5 leaves half a beat free before the next
        // bass note.
        const Chord& chord = progression[size_t((bar / 2) % 4)];
        c.note(bar * 4, 7.5, IntroSub, chord.bass, 0.8f);
    }
    // The three hat patterns join end to end: 8 bars from beat 48 reach 80, 8 more reach 112, and
    // the last 4 reach 128.
    c.pattern(48, 8, IntroHat, offbeats, 0.6f);
    c.pattern(80, 8, IntroHat, "o.x.o.x.o.x.o.xo", 0.8f);
    c.pattern(112, 4, IntroHat, "oox.oox.oox.oox.", 0.9f);
    c.pattern(64, 4, IntroKick, "x.......x.......", 0.7f);
    c.pattern(80, 4, IntroKick, "x.......x.x.....", 0.8f);
    // Six bars from beat 96 end at 120. Kick and clap stop there and the snare roll fills the last
    // 8 beats.
    c.pattern(96, 6, IntroKick, fourOnTheFloor, 0.9f);
    c.pattern(96, 6, IntroClap, backbeat, 0.8f);
    c.hit(64, Crash, 0.5f);
    c.hit(96, Crash, 0.7f);
    c.melody(96, 0.5, IntroBell,
             "E5 - - - - - - - | D5 - C5 - - - - - | C5 - - - - - - - | A4 - - - G4 - - - |"
             "G4 - - - C5 - - - | E5 - - - - - D5 - | D5 - - - - - - - | B4 - - - - - - -",
             0.8f);
    c.roll(120, 8, IntroSnare, 0.25f, 0.95f);
    c.note(112, 16, Riser, 60, 0.9f);
}

const std::vector<Chord> dropChords{Am, F, C, G};

void composeRudu(std::vector<NoteEvent>& events)
{
    Composer c(events, Rudu);
    c.downbeat(1);
    c.hit(32, Crash, 0.8f);
    // The kick's regular pattern stops after 15 bars, at beat 60. The next line gives bar 15 two
    // kicks, on beats 60 and 61, and so clears room for the snare roll.
    c.pattern(0, 15, RuduKick, fourOnTheFloor, 1);
    c.pattern(60, 1, RuduKick, "x...x...........", 1);
    c.pattern(0, 16, RuduClap, backbeat, 0.9f);
    c.pattern(0, 16, RuduOpenHat, offbeats, 0.8f);
    c.pattern(0, 16, RuduHat, "xoxoXoxoxoxoXoxo", 0.9f);
    // The octave argument lifts the line by 12, so the root of Am sounds at 45 rather than 33.
    c.bassLine(0, dropChords, 15, RuduBass, "..R...R...R.r.O.", 1, 1);
    // A new call starts at the first chord of its list, so the G that falls on bar 15 of the
    // progression is named here. The marks give beats 60.5 and 61.5, then silence under the roll.
    c.bassLine(60, {G}, 1, RuduBass, "..R...R.........", 1, 1);
    c.stabs(0, dropChords, 16, RuduStab, "x..x..x...x..x..", 0.4, 0.85f);
    const char* tune =
        "A4 - C5 - E5 - D5 C5 | A4 - - - - - G4 A4 | G4 - C5 - E5 - G5 - | F5 E5 D5 - B4 - D5 - |"
        "E5 - - A5 - - G5 E5 | F5 - E5 - C5 - A4 - | G4 - C5 - E5 - D5 C5 | B4 - - - D5 - - - |";
    c.melody(0, 0.5, RuduLead, tune, 0.85f);
    // The second pass repeats the tune an octave higher and a little louder.
    c.melody(32, 0.5, RuduLead, tune, 0.95f, 12);
    c.roll(60, 4, RuduSnare, 0.3f, 1);
    c.note(56, 8, Riser, 60, 0.8f);
}

void composeRirazo(std::vector<NoteEvent>& events)
{
    Composer c(events, Rirazo);
    const std::vector<Chord> progression{Dm, Dm, Am, Am};
    c.downbeat(1);
    c.hit(32, Crash, 0.7f);
    // 17 bars reach beat 68. The ride (32 + 9 * 4) and the clap (16 + 13 * 4) end there as well,
    // leaving one kick on 68 and the snare roll.
    c.pattern(0, 17, RirazoKick, fourOnTheFloor, 1);
    c.hit(68, RirazoKick, 1);
    c.pattern(0, 17, RirazoHat, "oxXxoxXxoxXxoxXx", 0.75f);
    c.pattern(0, 17, RirazoRim, "...x..x....x.x..", 0.8f);
    c.pattern(32, 9, RirazoRide, offbeats, 0.8f);
    c.pattern(16, 13, RirazoClap, backbeat, 0.8f);
    // The acid line opens and closes over eight bars.
    for (int32_t bar = 0; bar < 17; ++bar) {
        // The curve is a raised cosine: 0.45 at bar 0, 0.725 at bar 2, 1.0 at bar 4 and back to
        // 0.45 at bar 8. It reaches the notes as their velocity.
        const float sweep = 0.45f + 0.55f * float(0.5 - 0.5 * std::cos(bar * 3.14159265 / 4));
        // One call per bar lets the velocity change from bar to bar. Since each call begins its
        // chord list anew, the chord for the bar is chosen here.
        c.bassLine(bar * 4, {progression[size_t(bar) % 4]}, 1, RirazoAcid, "RroR.rFrR.rOrfRo", sweep);
    }
    // Chords of 8 beats match the two bars that Dm and Am each last in the progression. The fifth
    // chord covers the stretch from beat 64 on.
    c.chords(32, {Dm, Am, Dm, Am, Dm}, 8, RirazoPad, 0.7f);
    // Phrases start at beats 16, 32, 48 and 64 and span 24 steps, or 12 beats. Their third bar,
    // with C5, falls on an Am bar. In the last phrase, notes that would start past the section's
    // end are dropped by note().
    for (int32_t phrase = 16; phrase < 68; phrase += 16)
        c.melody(phrase, 0.5, RirazoBell, "D5 - - F5 - - A5 - | . . . . . . . . | C5 - - E5 - - A4 - ", 0.8f);
    c.roll(68, 3, RirazoSnare, 0.35f, 1);
    c.note(64, 7, Riser, 60, 0.85f);
}

void composeViroduverer(std::vector<NoteEvent>& events)
{
    Composer c(events, Viroduverer);
    const std::vector<Chord> progression{F, G, Em, Am};
    c.downbeat(1);
    c.hit(64, Crash, 0.7f);
    c.pattern(0, 26, ViroKick, "x.....x...x.....", 1);
    // The main stroke is on step 8, the middle of the bar, instead of the two strokes of backbeat;
    // this gives the half-time feel.
    c.pattern(0, 26, ViroSnare, "........x.....o.", 0.9f);
    c.pattern(0, 26, ViroShaker, "oxoxoxoxoxoxoxox", 0.8f);
    c.pattern(32, 8, ViroHat, offbeats, 0.6f);
    c.pattern(80, 6, ViroHat, offbeats, 0.6f);
    c.bassLine(0, progression, 26, ViroBass, "R.....r...R...o.", 0.9f, 1);
    // The marks are steps 0 and 6, so 1.5 beats is just the time from the first chord to the
    // second.
    c.stabs(0, progression, 26, ViroKeys, "x.....x.........", 1.5, 0.7f);
    for (int32_t cycle = 0; cycle < 6; ++cycle)
        c.chords(cycle * 16, progression, 4, ViroPad, 0.6f);
    // Six passes of 16 beats end at 96. These two chords fill the remaining two bars to 104 and
    // match bars 24 and 25 of the bass and keys, which wrap round to F and G.
    c.chords(96, {F, G}, 4, ViroPad, 0.6f);
    const char* tune =
        "C5 - - - A4 - - C5 | D5 - - - B4 - G4 - | E5 - - - - - D5 - | C5 - B4 - A4 - - - |"
        "A5 - - - G5 - F5 - | G5 - - - D5 - - - | G5 - - - E5 - B4 - | C5 - - - - - - - |";
    c.melody(16, 0.5, ViroLead, tune, 0.85f);
    c.melody(64, 0.5, ViroLead, tune, 0.9f);
    // The last, single beat: everything stops but a snare shot, and a swell leads on.
    c.hit(104, ViroSnare, 1);
    c.note(96, 9, Riser, 60, 0.7f);
}

void composeDiruv(std::vector<NoteEvent>& events)
{
    Composer c(events, Diruv);
    const std::vector<Chord> progression{F, G, Am, Am, F, G, E, E};
    c.downbeat(0.7f);
    c.chords(0, progression, 4, DiruvPad, 0.8f);
    // One sub note per bar on the chord's bass, in step with the pad, whose chords also last 4
    // beats.
    for (size_t bar = 0; bar < progression.size(); ++bar)
        c.note(double(bar) * 4, 4, DiruvSub, progression[bar].bass, 0.7f);
    // The voice order is eight digits written twice, so the figure turns over every 2 beats. The
    // ramp makes it grow through all 8 bars.
    c.arpeggio(0, progression, 4, 32, DiruvArp, "0213021302130213", 0.4f, 1, 12);
    // A grid of one beat, so four tokens make a bar and each bar lies over one chord. The closing
    // G#5 is the third of the E chord below it.
    c.melody(0, 1, DiruvBell, "C6 - B5 A5 | B5 - - G5 | A5 - - - | E5 - - - | C6 - D6 C6 | B5 - - D6 | E6 - - - | G#5 - - -", 0.8f);
    c.pattern(24, 1, DiruvKick, fourOnTheFloor, 0.8f);
    // Kicks every half beat, twice as dense as in the bar before. The snare roll started at 24
    // lasts 8 beats, so it also doubles its rate at beat 28.
    c.pattern(28, 1, DiruvKick, "x.x.x.x.x.x.x.x.", 0.9f);
    c.roll(24, 8, DiruvSnare, 0.2f, 1);
    c.note(16, 16, Riser, 60, 1);
}

void composeDavov(std::vector<NoteEvent>& events)
{
    Composer c(events, Davov);
    const char* tune =
        "A5 - - - G5 - E5 - | F5 - - - E5 - C5 - | E5 - - - D5 - C5 - | D5 - - - B4 - G4 - |"
        "A4 - C5 - E5 - A5 - | C6 - - - B5 - A5 - | G5 - E5 - C5 - E5 - | D5 - - - - - - - |";
    c.downbeat(1);
    for (int32_t beat : {32, 96, 128})
        c.hit(beat, Crash, 0.85f);
    c.hit(64, Crash, 0.6f);
    c.hit(96, Impact, 1);

    // The first drop, bars 0..15.
    c.pattern(0, 16, DavovKick, fourOnTheFloor, 1);
    // The groove runs 16 bars, beats 0 to 64, while the tune is played twice over it.
    c.pattern(0, 16, DavovClap, backbeat, 0.9f);
    c.pattern(0, 16, DavovOpenHat, offbeats, 0.8f);
    c.pattern(0, 16, DavovHat, "xoxoXoxoxoxoXoxo", 0.9f);
    c.bassLine(0, dropChords, 16, DavovBass, "..R.r.R...R.rOR.", 1, 1);
    c.stabs(0, dropChords, 16, DavovChords, "x..x..x...x..x..", 0.45, 0.8f);
    c.melody(0, 0.5, DavovLead, tune, 0.9f);
    c.melody(32, 0.5, DavovLead, tune, 1);
    // The arpeggio joins for the second half only, beats 32 to 64, at one chord a bar like the
    // bass and stabs.
    c.arpeggio(32, dropChords, 4, 32, DavovArp, "0123123023013012", 0.5f, 0.8f, 12);

    // A breath, bars 16..23: no kick or bass, the tune at half speed over long chords.
    c.chords(64, {Am, F, C, G}, 8, DavovPad, 0.7f);
    c.melody(64, 1, DavovLead, "A5 - - - G5 - E5 - | F5 - - - E5 - C5 - | E5 - - - D5 - C5 - | D5 - - - B4 - - - |", 0.75f);
    // Chords last 8 beats here to follow the pad, against 4 in the drops.
    c.arpeggio(64, {Am, F, C, G}, 8, 32, DavovArp, "0123212301232123", 0.3f, 0.85f, 12);
    c.pattern(80, 4, DavovHat, offbeats, 0.7f);
    // Sixteenths up to beat 92, then thirty-seconds up to 96, where the last drop begins. The
    // riser from beat 80 ends on the same beat.
    c.roll(88, 8, DavovSnare, 0.2f, 1);
    c.note(80, 16, Riser, 60, 1);

    // The last drop, bars 24..35, with everything.
    c.pattern(96, 12, DavovKick, fourOnTheFloor, 1);
    c.pattern(96, 12, DavovClap, backbeat, 0.95f);
    c.pattern(96, 12, DavovOpenHat, offbeats, 0.85f);
    c.pattern(96, 12, DavovHat, "xoxoXoxoxoxoXoxo", 0.95f);
    // Beat 96 is a new start for the chord list, so the drop opens on Am. Twelve bars are three
    // full passes and end on G at beat 144.
    c.bassLine(96, dropChords, 12, DavovBass, "..R.r.R...R.rOR.", 1, 1);
    c.stabs(96, dropChords, 12, DavovChords, "x..x..x...x..x..", 0.45, 0.85f);
    c.melody(96, 0.5, DavovLead, tune, 1);
    c.melody(128, 0.5, DavovLead, "A5 - C6 - E6 - D6 C6 | A5 - - - - - G5 A5 | G5 - C6 - E6 - G6 - | F6 E6 D6 - B5 - D6 - |", 1);
    // 48 beats, so unlike in the first drop the arpeggio runs from the first bar to the last.
    c.arpeggio(96, dropChords, 4, 48, DavovArp, "0123123023013012", 0.6f, 0.9f, 12);

    // The ending, bars 36..39: the groove thins out and the last chord rings into the fade.
    c.pattern(144, 2, DavovKick, fourOnTheFloor, 0.9f);
    c.pattern(144, 2, DavovHat, offbeats, 0.7f);
    // Two chords of 4 beats cover 144 to 152, the same two bars as the thinned drums, and lead to
    // the final Am.
    c.chords(144, {F, G}, 4, DavovChords, 0.7f);
    c.hit(152, Crash, 0.9f);
    c.hit(152, Impact, 0.9f);
    c.chords(152, {Am}, 8, DavovPad, 0.9f);
    // The last chord again, an octave lower and softer: its lowest tone is 57 - 12 = 45. With the
    // sub on 33, the final Am is spread over several octaves.
    c.chords(152, {Am}, 8, DavovPad, 0.6f, -12);
    c.note(152, 8, DavovSub, Am.bass, 0.8f);
    // On a one-beat grid the notes last about 2, 2 and 4 beats, which spans the same 8 beats as
    // the final chord.
    c.melody(152, 1, DavovBell, "E5 - C5 - A4 - - -", 0.7f);
}

} // namespace

int64_t frameOfBeat(double beat)
{
    // The absolute beat is converted in a single step, so rounding errors do not add up from note
    // to note. Halves round away from zero.
    return std::llround(beat * double(framesPerBeat));
}

const std::vector<Section>& soundtrackSections()
{
    // The scenes' ranges are whole beats.
    const auto section = [](const char* name, BeatRange beats, float pump) {
        // The casts drop any fraction, so a range that was not on whole beats would be shortened
        // here without notice.
        return Section{name, int32_t(beats.start), int32_t(beats.end), pump};
    };
    // Keep this order equal to SectionId. The list is built on the first call and then kept, so
    // the returned reference stays valid for the rest of the program.
    static const std::vector<Section> sections{
        section("intro", introRange, 0.3f),   section("rudu", ruduRange, 0.55f),  section("rirazo", rirazoRange, 0.5f),
        section("viroduverer", viroduvererRange, 0.35f), section("diruv", diruvRange, 0.2f), section("davov", davovRange, 0.55f),
    };
    return sections;
}

const std::vector<Patch>& soundtrackPatches()
{
    // Built once, on the first call. The position in the table is the PatchId that the events
    // carry.
    static const std::vector<Patch> patches = buildPatches();
    return patches;
}

std::vector<NoteEvent> composeSoundtrack()
{
    std::vector<NoteEvent> events;
    composeIntro(events);
    composeRudu(events);
    composeRirazo(events);
    composeViroduverer(events);
    composeDiruv(events);
    composeDavov(events);
    // Sections append their parts one after another, so the events arrive out of time order. A
    // stable sort keeps events on the same beat in the order they were written, which makes the
    // result the same on every run.
    std::stable_sort(events.begin(), events.end(), [](const NoteEvent& a, const NoteEvent& b) { return a.beat < b.beat; });
    return events;
}
