// The soundtrack generator: its sections and score against the show's schedule, the fade,
// determinism, and the encoded file the build wrote.
#include "content/music/Soundtrack.h"
#include "platform/PcmTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <cstring>
#include <set>
#include <string>

namespace {

bool startsWith(const std::string& text, const std::string& prefix)
{
    // compare() clips the range to the text's length, so a text shorter than the prefix compares
    // unequal instead of reading past its end.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Matches the whole patch name, so a section's own patch that merely contains one of these words
// is not shared.
bool isShared(const Patch& patch)
{
    static const std::set<std::string> shared{"crash", "riser", "impact"};
    return shared.count(patch.name) != 0;
}

// Root mean square as a fraction of 16-bit full scale. The count is in samples, not frames, so
// stereo callers pass twice the frames; it must not be zero, since 0/0 gives NaN and fails every
// comparison.
double rms(const int16_t* samples, size_t count)
{
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(count)) / 32768.0;
}

} // namespace

TEST(SoundtrackScore, SectionsFollowTheSchedule)
{
    const std::vector<Section>& sections = soundtrackSections();
    // Stops the test on a size mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(sections.size(), std::size(sceneRanges));
    for (size_t i = 0; i < sections.size(); ++i) {
        EXPECT_EQ(float(sections[i].startBeat), sceneRanges[i].start) << sections[i].name;
        EXPECT_EQ(float(sections[i].endBeat), sceneRanges[i].end) << sections[i].name;
    }
    // 140 beats a minute at 44100 Hz: every boundary is a whole frame, and 560 beats are 240 s.
    EXPECT_EQ(frameOfBeat(263), 4970700);
    // At 18900 frames a beat, 560 beats give 10584000 frames, which is 240 * 44100.
    EXPECT_EQ(soundtrackFrames, 240 * 44100);
}

TEST(SoundtrackScore, EveryNoteStartsInsideItsSection)
{
    const std::vector<NoteEvent> events = composeSoundtrack();
    ASSERT_FALSE(events.empty());
    for (const NoteEvent& e : events) {
        const Section& section = soundtrackSections()[size_t(e.section)];
        EXPECT_GE(e.beat, section.startBeat) << section.name;
        // The end is exclusive: a note on a boundary beat belongs to the next section. Only the
        // start is bounded, so a note may ring past the end.
        EXPECT_LT(e.beat, section.endBeat) << section.name;
        EXPECT_GT(e.length, 0.0);
    }
}

TEST(SoundtrackScore, EachSectionHasItsOwnSoundsFromItsFirstBeat)
{
    const std::vector<NoteEvent> events = composeSoundtrack();
    const std::vector<Patch>& patches = soundtrackPatches();
    for (size_t s = 0; s < soundtrackSections().size(); ++s) {
        const Section& section = soundtrackSections()[s];
        // Larger than any beat in the show, so a section without a sound of its own fails the
        // start check below.
        double firstOwn = 1e9;
        std::set<std::string> instruments;
        for (const NoteEvent& e : events) {
            if (e.section != int32_t(s))
                continue;
            const Patch& patch = patches[size_t(e.patch)];
            // Only the shared effects cross sections; every other sound is the section's own.
            EXPECT_TRUE(isShared(patch) || startsWith(patch.name, section.name)) << patch.name << " in " << section.name;
            if (!isShared(patch)) {
                firstOwn = std::min(firstOwn, e.beat);
                instruments.insert(patch.name);
            }
        }
        // Shared effects are left out of firstOwn, so a crash on the first beat cannot stand in
        // for the section's own music.
        EXPECT_EQ(firstOwn, section.startBeat) << section.name;
        // The set holds distinct patch names; many notes on one patch count once.
        EXPECT_GE(instruments.size(), 4u) << section.name;
    }
}

TEST(SoundtrackScore, TheMusicHasDrumsBassChordsAndALead)
{
    std::set<Instrument> used;
    for (const NoteEvent& e : composeSoundtrack())
        used.insert(soundtrackPatches()[size_t(e.patch)].instrument);
    for (Instrument needed : {Instrument::Kick, Instrument::Hat, Instrument::Clap, Instrument::Bass, Instrument::Pad, Instrument::Lead})
        EXPECT_TRUE(used.count(needed)) << int(needed);
}

TEST(SoundtrackScore, FadesOutOverTheLastEightBeats)
{
    // Eight beats before the end at 560, which is frame 10432800.
    const int64_t fadeStart = frameOfBeat(552);
    EXPECT_EQ(fadeGain(0), 1.0f);
    EXPECT_EQ(fadeGain(fadeStart - 1), 1.0f);
    EXPECT_EQ(fadeGain(fadeStart), 1.0f);
    float previous = 1;
    // Starts one step in, since the gain at fadeStart is still 1 and the comparison is strict.
    for (int64_t frame = fadeStart + 1000; frame < soundtrackFrames; frame += 1000) {
        EXPECT_LT(fadeGain(frame), previous);
        previous = fadeGain(frame);
    }
    // Far below one 16-bit step, about 3e-5, so the last frame rounds to silence.
    EXPECT_LT(fadeGain(soundtrackFrames - 1), 1e-6f);
}

TEST(SoundtrackRender, SameScoreSameSamples)
{
    const std::vector<NoteEvent> events = composeSoundtrack();
    const int64_t frames = 2 * framesPerBeat;
    const std::vector<int16_t> first = renderSoundtrack(events, frames);
    // Composes the score afresh, so chance in either the composing or the rendering would show as
    // a difference.
    const std::vector<int16_t> second = renderSoundtrack(composeSoundtrack(), frames);
    ASSERT_EQ(first.size(), size_t(frames) * 2);
    EXPECT_TRUE(first == second);
    // Two silent buffers would also be equal; this rules them out.
    EXPECT_GT(rms(first.data(), first.size()), 0.001);
}

TEST(SoundtrackFile, DecodesToExactly240SecondsAndEndsInSilence)
{
    std::string error;
    std::unique_ptr<PcmTrack> track = PcmTrack::decodeFile(SOUNDTRACK_FILE, error);
    ASSERT_TRUE(track) << SOUNDTRACK_FILE << ": " << error;
    EXPECT_EQ(track->frames(), uint64_t(soundtrackFrames));
    // Has to come before the samples are read below, as it waits until the whole track is decoded.
    track->waitDecoded(track->frames());
    // Every section is heard from its first beat; the fade leaves the last frames silent.
    for (const Section& section : soundtrackSections()) {
        // Left and right samples alternate, so a frame number is doubled to index them.
        const int16_t* start = track->samples() + frameOfBeat(section.startBeat) * 2;
        EXPECT_GT(rms(start, size_t(framesPerBeat) * 2), 0.01) << section.name;
    }
    // 441 frames are the last 10 ms at 44100 Hz, times two channels.
    const size_t tail = 441 * 2;
    EXPECT_LT(rms(track->samples() + (track->frames() * 2 - tail), tail), 0.001);
}
