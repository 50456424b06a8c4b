// Fuzz target: LightWave scene reading. Whatever the text, the reader must finish, keep
// every envelope's key list consistent, and evaluating the envelopes (including the
// bounded 2D Bezier solve) must finish at any time.
#include "anim/LightwaveSceneLoader.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void checkKeys(const Envelope& envelope)
{
    int32_t count = 0;
    const EnvelopeKey* previous = nullptr;
    for (const EnvelopeKey* key = envelope.firstKey(); key; key = key->next) {
        if (key->previous != previous || ++count > envelope.keyCount())
            std::abort();
        previous = key;
    }
    if (count != envelope.keyCount() || previous != envelope.lastKey())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    LightwaveSceneLoader loader(140);
    loader.loadFromStream(in);
    volatile float sink = 0;
    for (const SceneItem& item : loader.items())
        for (const Ref<Envelope>& envelope : item.channels) {
            if (!envelope)
                continue;
            checkKeys(*envelope);
            for (float time : {-1e6f, -3.5f, 0.0f, 0.25f, 7.0f, 1e6f})
                sink = sink + envelope->evaluate(time);
        }
    return 0;
}
