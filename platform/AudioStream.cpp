/*
 * Adds a decoded track's samples to a mixer's accumulator and works out the audible position from
 * the runs mixed last. mixInto advances the cursor in runs that pause at syncs and at the track's
 * end, then publishes those runs through the seqlock. Position queries read only that record and
 * the clock, so they take no lock. setPosition, play and stop publish a motionless position
 * themselves, except when a sync calls them inside a mix: then they change the state and mixInto
 * publishes at its end.
 */
#include "platform/AudioStream.h"

#include "platform/AudioOutput.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr double framesPerSecond = PcmTrack::sampleRate;

} // namespace

void AudioStream::Handed::add(uint64_t start, uint64_t frames)
{
    // Only loops shorter than a quarter of a device buffer split a mix further; their
    // latest run then stands for the rest.
    if (count == maxSegments)
        --count;
    segments[count++] = {start, frames};
}

uint64_t AudioStream::Handed::frameAfter(uint64_t playedFrames) const
{
    // With runs {900, 100} and {0, 412}, 150 played frames use up the first run and land on frame
    // 50; 1000 played frames stop at 412, because the last run clamps.
    for (uint32_t i = 0; i < count; ++i) {
        if (playedFrames < segments[i].frames || i + 1 == count)
            return segments[i].start + std::min(playedFrames, segments[i].frames);
        playedFrames -= segments[i].frames;
    }
    return 0;
}

AudioStream::AudioStream(std::unique_ptr<PcmTrack> track) : track(std::move(track))
{
    publishStill();
}

AudioStream::~AudioStream()
{
    if (output)
        output->detach(*this);
}

int64_t AudioStream::steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double AudioStream::bytesToSeconds(uint64_t bytes)
{
    return double(bytes / bytesPerFrame) / framesPerSecond;
}

uint64_t AudioStream::secondsToBytes(double seconds)
{
    // The negated test turns NaN away as well.
    if (!(seconds > 0))
        return 0;
    // Far beyond any music (and infinity, from a tempo of 0): the last position there is.
    const double frames = std::round(seconds * framesPerSecond);
    // As a double this rounds to 2^61 frames, or 2^63 bytes at 4 a frame, so the multiplication
    // below cannot overflow.
    const double lastFrame = double(std::numeric_limits<uint64_t>::max() / bytesPerFrame / 2);
    return uint64_t(std::min(frames, lastFrame)) * bytesPerFrame;
}

uint64_t AudioStream::position(int64_t now) const
{
    return positionFrame(now) * bytesPerFrame;
}

uint64_t AudioStream::handedEnd() const
{
    return handed.load().end() * bytesPerFrame;
}

uint64_t AudioStream::positionFrame(int64_t now) const
{
    // One load keeps the time and the runs from the same mix.
    const Handed latest = handed.load();
    if (latest.at == 0)
        return latest.end();
    const int64_t elapsed = now - latest.at;
    const uint64_t played = elapsed > 0 ? uint64_t(double(elapsed) * framesPerSecond * 1e-9) : 0;
    return latest.frameAfter(played);
}

void AudioStream::publishStill()
{
    Handed still;
    // An empty run with time 0 makes every query return the cursor, whatever the clock says.
    still.add(cursor, 0);
    handed.store(still);
}

bool AudioStream::setPosition(uint64_t bytes)
{
    const uint64_t frame = bytes / bytesPerFrame;
    Guard guard(lock);
    if (frame > track->frames())
        return false;
    cursor = frame;
    // Inside a mix the mixer publishes what it hands over once it is done.
    if (!mixing)
        publishStill();
    return true;
}

void AudioStream::play(bool restart)
{
    // A stream already playing is left alone unless restarted; publishing here would jump the
    // reported position ahead to the cursor.
    Guard guard(lock);
    if (restart)
        cursor = 0;
    else if (isPlaying)
        return;
    isPlaying = true;
    if (!mixing)
        publishStill();
}

void AudioStream::stop()
{
    Guard guard(lock);
    if (!isPlaying)
        return;
    if (!mixing) {
        // The cursor has run ahead of what is heard, so it is pulled back to the audible frame and
        // a later play resumes there.
        cursor = positionFrame();
        publishStill();
    }
    isPlaying = false;
}

bool AudioStream::playing() const
{
    Guard guard(lock);
    return isPlaying;
}

void AudioStream::setLooping(bool enabled)
{
    Guard guard(lock);
    looping = enabled;
}

uint32_t AudioStream::addPositionSync(uint64_t bytes, PositionSync sync, void* user)
{
    Guard guard(lock);
    const uint32_t handle = ++lastSyncHandle;
    syncs.push_back({handle, bytes / bytesPerFrame, sync, user});
    return handle;
}

void AudioStream::removeSync(uint32_t handle)
{
    Guard guard(lock);
    syncs.erase(std::remove_if(syncs.begin(), syncs.end(), [&](const Sync& s) { return s.handle == handle; }), syncs.end());
}

void AudioStream::prepare(uint32_t milliseconds)
{
    track->waitDecoded(positionFrame() + uint64_t(milliseconds) * PcmTrack::sampleRate / 1000);
}

void AudioStream::mixInto(int32_t* accumulator, uint32_t frames, int64_t handedAt)
{
    Guard guard(lock);
    if (!isPlaying || frames == 0)
        return;
    Handed mixed;
    mixed.at = handedAt;
    mixing = true;
    while (frames > 0 && isPlaying) {
        if (looping && cursor >= track->frames())
            cursor = 0;
        // nextStop lies strictly past the cursor, so each run has at least one frame. Looping at
        // frame 900 of 1000, a request for 512 gives runs of 100 and 412.
        const uint64_t run = std::min<uint64_t>(frames, nextStop() - cursor);
        copyFrames(accumulator, cursor, run);
        mixed.add(cursor, run);
        cursor += run;
        accumulator += run * PcmTrack::channels;
        frames -= uint32_t(run);
        // The cursor is advanced first, so a position set by a sync survives. A sync at the end
        // fires before the loop wraps, and one that stops the stream ends the loop.
        fireSyncsAt(cursor);
    }
    mixing = false;
    if (isPlaying)
        handed.store(mixed);
    else
        publishStill();
}

// The first frame after the cursor at which a mix must pause: a sync, or the end.
uint64_t AudioStream::nextStop() const
{
    uint64_t stop = std::numeric_limits<uint64_t>::max();
    if (cursor < track->frames())
        stop = track->frames();
    for (const Sync& sync : syncs)
        if (sync.frame > cursor && sync.frame < stop)
            stop = sync.frame;
    return stop;
}

void AudioStream::copyFrames(int32_t* accumulator, uint64_t from, uint64_t frames) const
{
    // Frames the decoder has not reached yet, and frames past the end, are silence.
    const uint64_t ready = std::min(track->decodedFrames(), from + frames);
    if (ready <= from)
        return;
    const int16_t* source = track->samples() + from * PcmTrack::channels;
    const uint64_t values = (ready - from) * PcmTrack::channels;
    for (uint64_t i = 0; i < values; ++i)
        accumulator[i] += source[i];
}

void AudioStream::fireSyncsAt(uint64_t frame)
{
    // By index: a sync may add or remove syncs.
    for (size_t i = 0; i < syncs.size(); ++i) {
        // Copied because a callback that adds a sync may reallocate the vector.
        const Sync sync = syncs[i];
        if (sync.frame == frame)
            sync.call(*this, sync.user);
    }
}
