// Device: the single gateway between the engine and the OpenGL context. Every state
// change goes through it and is compared with its mirror first, so a GL call is made
// only when a value really changes. Resources (buffers, textures, programs) own their
// GL objects; the device only binds them.
#pragma once

#include "scene/Object.h"

class Device : public Object {};
