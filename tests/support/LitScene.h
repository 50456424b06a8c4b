// A deferred scene without a graph, for tests that only need the values its hooks hand
// on (viewport texel, projection coefficients); its frame is never run.
#pragma once

#include "pipeline/DeferredScene.h"

class LitScene : public DeferredScene {
public:
    Ref<Scene> buildScene() override { return {}; }
};
