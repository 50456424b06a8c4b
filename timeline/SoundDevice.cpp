/*
 * Opens and starts the output, reading its latency once; destruction stops only a started one.
 */
#include "timeline/SoundDevice.h"

SoundDevice::~SoundDevice()
{
    if (started) {
        audio.stop();
        audio.close();
    }
}

bool SoundDevice::open()
{
    if (!audio.open())
        return false;
    latency = audio.latencyMilliseconds();
    audio.start();
    started = true;
    return true;
}
