// Node: one element of the scene graph (first-child / next-sibling tree) with its
// transform, controllers, kind code, enabled flag and pass mask. A node updates itself;
// walking the tree and drawing is the scene traversal's job, not the node's.
#pragma once

#include "scene/Controller.h"
#include "scene/Object.h"
#include "scene/Transform.h"

#include <string>
#include <vector>

namespace NodeKind {
constexpr int32_t Group = 0x101;
constexpr int32_t State = 0x103;
constexpr int32_t Camera = 0x200;
constexpr int32_t Drawable = 0x400; // a bit: drawables test kind & Drawable
constexpr int32_t Light = 0x800;    // plus the light type (0..7)
} // namespace NodeKind

class Node : public Object {
public:
    explicit Node(int32_t kind);
    ~Node() override;

    virtual void preUpdate(float time);
    // Controllers, then the local matrix, then postUpdate, then the world matrix.
    virtual void update(float time);
    virtual void postUpdate(float time);

    void setParent(const Ref<Node>& node) { parent = node; }
    void setNextSibling(const Ref<Node>& node) { nextSibling = node; }
    void setFirstChild(const Ref<Node>& node) { firstChild = node; }
    // False (and no change) when the controller is already in the list.
    bool addController(const Ref<Controller>& controller);

    Transform transform;
    Ref<Node> parent;
    Ref<Node> nextSibling;
    Ref<Node> firstChild;
    std::vector<Ref<Controller>> controllers;
    int32_t kind;
    std::string name;
    int32_t enabled = 1;  // 0 hides the subtree from drawing; it is still updated
    int32_t passMask = 0; // render passes the node takes part in
};

// Puts `child` after the last child of `parent` and makes `parent` its parent.
void appendChild(const Ref<Node>& parent, const Ref<Node>& child);
// Puts `next` after `chainEnd` as its next sibling and makes it the chain's new end: how
// a scene strings its camera and lights after its root. Returns `next`.
Ref<Node> chainAfter(Ref<Node>& chainEnd, const Ref<Node>& next);
// False when the node or one of its ancestors is disabled: the render walk never reaches
// it, and a light there shines on nothing.
bool shownInWalk(const Node& node);
