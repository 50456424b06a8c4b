// A track whose every frame carries its own index, so that rendered output shows exactly
// which stream frames were played, in which order.
#pragma once

#include "platform/PcmTrack.h"

#include <cstdint>
#include <memory>
#include <vector>

inline std::unique_ptr<PcmTrack> rampTrack(uint64_t frames)
{
    std::vector<int16_t> samples(frames * 2);
    for (uint64_t f = 0; f < frames; ++f) {
        samples[f * 2] = int16_t(f & 0x7fff);
        samples[f * 2 + 1] = int16_t((f >> 15) & 0x7fff);
    }
    return PcmTrack::fromSamples(std::move(samples));
}

// The frame index a rendered ramp frame carries.
inline int64_t rampFrame(const int16_t* frame)
{
    return int64_t(frame[0]) | int64_t(frame[1]) << 15;
}

inline std::vector<int64_t> rampFrames(const std::vector<int16_t>& rendered)
{
    std::vector<int64_t> frames(rendered.size() / 2);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = rampFrame(&rendered[i * 2]);
    return frames;
}
