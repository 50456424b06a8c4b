// Scene: owns one node tree and walks it. The update walk runs every node's controllers
// and transforms, parents before children; a render walk applies state nodes on the way
// in and restores them on the way out, and gives each drawable its matrices for the
// current program before drawing it. No culling and no sorting: tree order is drawing
// order. Choosing camera, target and passes is the renderer's job.
//
// Before render the caller resets the device and the state set, binds the target and
// stores the projection and its inverse in device matrix slots 0 and 1.
#pragma once

#include "render/StateSet.h"
#include "scene/Node.h"

class Drawable;

class Scene : public Object {
public:
    // Releases the tree depth first, so the children's parent links cannot keep it alive.
    ~Scene() override;

    // Stores the beat and updates every node, disabled ones included.
    void update(float time);
    // Stores the three and draws every enabled node; with a mask other than 0 only nodes
    // whose passMask shares a bit with it (and their subtrees only through them).
    virtual void render(const Matrix4& view, const Ref<StateSet>& stateSet, int32_t passMask);

    Ref<Node> root; // first node of the top-level sibling chain
    Matrix4 view;
    Matrix4 modelView; // of the drawable last visited
    Ref<StateSet> stateSet;
    float time = 0;
    int32_t passMask = 0;

private:
    void updateChain(Node* first);
    void renderChain(Node* first);
    void setDrawableMatrices(const Node& drawable);
};
