/*
 * Converts the stream's byte position into beats, and beats back into byte positions for seeking
 * and looping. Loading ends in fromTrack, which attaches the stream to the device. setTempo must
 * come before the beat conversions, since the rate starts at 0 and secondsAtBeat divides by it.
 * The loop start is shared with wrapLoop, the callback that moves playback back from the loop's
 * end.
 */
#include "timeline/Song.h"

#include "timeline/SoundDevice.h"

float beatAtSeconds(double seconds, float beatsPerMillisecond)
{
    return float(seconds * 1000.0 * double(beatsPerMillisecond));
}

double secondsAtBeat(float beat, float beatsPerMillisecond)
{
    return double(beat) / (double(beatsPerMillisecond) * 1000.0);
}

Song::Song(std::unique_ptr<AudioStream> channel, uint32_t latency) : channel(std::move(channel)), latency(latency)
{
}

Ref<Song> Song::load(const std::string& path, SoundDevice& device, std::string* error)
{
    std::string reason;
    std::unique_ptr<PcmTrack> track = PcmTrack::decodeFile(path, reason);
    if (!track) {
        if (error)
            *error = reason;
        return nullptr;
    }
    return fromTrack(std::move(track), device);
}

Ref<Song> Song::fromTrack(std::unique_ptr<PcmTrack> track, SoundDevice& device)
{
    // The latency is copied here, so opening the device afterwards would not change this song's
    // clock.
    Ref<Song> song(new Song(std::make_unique<AudioStream>(std::move(track)), device.latencyMilliseconds()));
    device.output().attach(*song->channel);
    return song;
}

void Song::setTempo(float beatsPerMillisecond)
{
    rate = beatsPerMillisecond;
    currentBeat = 0;
}

void Song::play()
{
    channel->play(true);
}

float Song::update()
{
    const float seconds = float(AudioStream::bytesToSeconds(channel->position()));
    // With 100 ms latency and 0.05 s played, heard is -0.05 s; at 0.002 beats per millisecond that
    // is beat -0.1.
    const float heard = float(double(seconds) - double(latency) / 1000.0);
    currentBeat = beatAtSeconds(heard, rate);
    return currentBeat;
}

float Song::beatsToSeconds(float beat) const
{
    return float(secondsAtBeat(beat, rate));
}

void Song::seek(float beat)
{
    const uint64_t bytes = AudioStream::secondsToBytes(beatsToSeconds(beat));
    if (channel->setPosition(bytes))
        resumeBytes = bytes;
}

void Song::togglePause()
{
    if (resumeBytes != 0) {
        channel->play(false);
        channel->setPosition(resumeBytes);
        resumeBytes = 0;
    } else {
        resumeBytes = channel->position();
        channel->stop();
    }
}

void Song::setLoop(float startBeat, float endBeat)
{
    const float lengthSeconds = float(AudioStream::bytesToSeconds(channel->length()));
    // At 0.002 beats per millisecond, beats 128 to 192 run from 64 s to 96 s; a 90 s track cuts
    // the end to 90.
    float start = beatsToSeconds(startBeat);
    float end = beatsToSeconds(endBeat);
    if (start < 0)
        start = 0;
    if (end > lengthSeconds)
        end = lengthSeconds;
    setLoopBytes(AudioStream::secondsToBytes(start), AudioStream::secondsToBytes(end));
}

void Song::setLoopBytes(uint64_t startBytes, uint64_t endBytes)
{
    const uint64_t length = channel->length();
    if (startBytes > length)
        startBytes = 0;
    if (endBytes > length)
        endBytes = length;
    // Stored before the sync is added, so that wrapLoop finds the new start.
    loopStartBytes = startBytes;
    loopEndBytes = endBytes;
    // With the old sync left in place, playback would still wrap at the previous end.
    if (loopSync != 0) {
        channel->removeSync(loopSync);
        loopSync = 0;
    }
    loopSync = channel->addPositionSync(loopEndBytes, wrapLoop, this);
    channel->setPosition(loopStartBytes);
    resumeBytes = 0;
    // Reaching the end of the music wraps as well.
    channel->setLooping(true);
}

void Song::wrapLoop(AudioStream& stream, void* song)
{
    // Falls back to the beginning when the stream refuses the loop start.
    if (!stream.setPosition(static_cast<Song*>(song)->loopStartBytes))
        stream.setPosition(0);
}
