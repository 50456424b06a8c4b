/*
 * Brings a node's matrices up to date and links nodes into the sibling tree. Controllers write the
 * transform first, the local matrix is built from it, and the world matrix multiplies the parent's
 * world by it, so a parent must be updated before its children.
 */
#include "scene/Node.h"

#include <algorithm>

Node::Node(int32_t kind) : kind(kind) {}

Node::~Node() = default;

void Node::preUpdate(float) {}

void Node::postUpdate(float) {}

void Node::update(float time)
{
    preUpdate(time);
    for (const Ref<Controller>& controller : controllers)
        controller->apply(*this, time);
    // Read after the controllers, so a flag they change counts in this same update.
    const bool frozen = transform.flags & TransformFlag::Frozen;
    if (!frozen)
        transform.local = composeLocal(transform);
    // Runs before the world matrix is built, so an override can still adjust local.
    postUpdate(time);
    if (frozen)
        return;
    transform.world = parent ? parent->transform.world * transform.local : transform.local;
    transform.worldPosition = {transform.world.at(0, 3), transform.world.at(1, 3), transform.world.at(2, 3)};
}

bool Node::addController(const Ref<Controller>& controller)
{
    if (std::find(controllers.begin(), controllers.end(), controller) != controllers.end())
        return false;
    controllers.push_back(controller);
    return true;
}

void appendChild(const Ref<Node>& parent, const Ref<Node>& child)
{
    child->setParent(parent);
    if (!parent->firstChild) {
        parent->setFirstChild(child);
        return;
    }
    Node* last = parent->firstChild.get();
    while (last->nextSibling)
        last = last->nextSibling.get();
    last->setNextSibling(child);
}

Ref<Node> chainAfter(Ref<Node>& chainEnd, const Ref<Node>& next)
{
    // Sets no parent, unlike appendChild.
    chainEnd->setNextSibling(next);
    chainEnd = next;
    return next;
}

bool shownInWalk(const Node& node)
{
    for (const Node* n = &node; n; n = n->parent.get())
        if (!n->enabled)
            return false;
    return true;
}
