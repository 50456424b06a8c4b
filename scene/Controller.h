// Controller: the interface of everything that animates a node from the show beat.
// Only the interface lives here; the concrete controllers belong to the animation layer.
#pragma once

#include "scene/Object.h"

class Node;

class Controller : public Object {
public:
    // Writes animated values (position, rotation, intensity, ...) into the target.
    virtual void apply(Node& target, float beat) = 0;
};
