// The generic controllers: they turn the channel envelopes of a scene item into node
// transforms, switch nodes on and off inside a beat window, and fade light intensities.
// Each keeps no state between calls (the result depends only on the beat) and writes
// only its own fields; transform flags stay the attaching scene's business.
//
// Usage:
//     node->addController(Ref<Controller>(new PositionRotationController(item.channels)));
// An empty channel slot counts as an envelope that is 0 everywhere.
#pragma once

#include "anim/SceneItem.h"
#include "scene/Controller.h"

// Three envelopes read as one vector (x, y, z or heading, pitch, bank).
struct ChannelTriple {
    ChannelTriple(const ChannelArray& channels, int firstSlot);
    Vec3 at(float beat) const;

    Ref<Envelope> envelopes[3];
};

// position := (x, y, z); rotation := (pi - heading, pitch, bank).
class CameraController : public Controller {
public:
    explicit CameraController(const ChannelArray& channels);
    void apply(Node& target, float beat) override;

private:
    ChannelTriple position, rotation;
};

// position := (x, y, z).
class PositionController : public Controller {
public:
    explicit PositionController(const ChannelArray& channels);
    void apply(Node& target, float beat) override;

private:
    ChannelTriple position;
};

// position := offset + (x, y, z).
class PositionOffsetController : public Controller {
public:
    PositionOffsetController(const ChannelArray& channels, const Vec3& offset);
    void apply(Node& target, float beat) override;

private:
    ChannelTriple position;
    Vec3 offset;
};

// rotation := -(heading, pitch, bank), from slots 3..5.
class RotationController : public Controller {
public:
    explicit RotationController(const ChannelArray& channels);
    void apply(Node& target, float beat) override;

private:
    ChannelTriple rotation;
};

// position := (x, y, z); rotation := -(heading, pitch, bank).
class PositionRotationController : public Controller {
public:
    explicit PositionRotationController(const ChannelArray& channels);
    void apply(Node& target, float beat) override;

private:
    ChannelTriple position, rotation;
};

// position, negated rotation and scale from all nine channels.
class PositionRotationScaleController : public Controller {
public:
    explicit PositionRotationScaleController(const ChannelArray& channels);
    void apply(Node& target, float beat) override;

private:
    ChannelTriple position, rotation, scale;
};

// enabled := start <= beat <= end.
class StartStopController : public Controller {
public:
    StartStopController(float start, float end) : start(start), end(end) {}
    void apply(Node& target, float beat) override;

    float start, end;
};

// A light's intensity rises from 0 to 1 over the first tenth of [start, end], holds 1
// and falls back to 0 over the last tenth; 0 outside. Needs end > start. Nodes that are
// not lights are left alone.
class LightIntensityController : public Controller {
public:
    LightIntensityController(float start, float end) : start(start), end(end), reciprocal(1 / (end - start)) {}
    void apply(Node& target, float beat) override;

    float start, end, reciprocal;
};
