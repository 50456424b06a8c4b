#include "scene/Scene.h"

#include "render/State.h"
#include "scene/Drawable.h"

#include <vector>

namespace {

// Releases the node behind `link` the way the tree holds it: its children first, then
// its siblings, then the link itself. A node's parent link is kept, but by then its
// parent has let go of it. Siblings are collected instead of recursed into, so long
// chains do not deepen the stack.
void releaseDepthFirst(Ref<Node>& link)
{
    std::vector<Node*> chain;
    for (Node* node = link.get(); node; node = node->nextSibling.get())
        chain.push_back(node);
    for (Node* node : chain)
        releaseDepthFirst(node->firstChild);
    for (size_t i = chain.size(); i-- > 1;)
        chain[i - 1]->nextSibling.reset();
    link.reset();
}

} // namespace

Scene::~Scene()
{
    releaseDepthFirst(root);
    stateSet.reset();
}

void Scene::update(float beat)
{
    time = beat;
    updateChain(root.get());
}

void Scene::updateChain(Node* node)
{
    for (; node; node = node->nextSibling.get()) {
        node->update(time);
        updateChain(node->firstChild.get());
    }
}

void Scene::render(const Matrix4& viewMatrix, const Ref<StateSet>& set, int32_t mask)
{
    view = viewMatrix;
    stateSet = set;
    passMask = mask;
    renderChain(root.get());
}

void Scene::renderChain(Node* node)
{
    for (; node; node = node->nextSibling.get()) {
        if (!node->enabled || (passMask != 0 && !(node->passMask & passMask)))
            continue;
        // The kind code decides; a node whose class does not match its code is passed over.
        State* state = node->kind == NodeKind::State ? dynamic_cast<State*>(node) : nullptr;
        if (state) {
            state->apply(*stateSet);
        } else if (node->kind & NodeKind::Drawable) {
            if (Drawable* drawable = dynamic_cast<Drawable*>(node)) {
                setDrawableMatrices(*node);
                drawable->draw(stateSet->device, time);
            }
        }
        renderChain(node->firstChild.get());
        if (state)
            state->restore(*stateSet);
    }
}

void Scene::setDrawableMatrices(const Node& drawable)
{
    modelView = view * drawable.transform.world;
    const Ref<Program> program = stateSet->currentProgram();
    // Without a program nothing can receive the matrices.
    const uint32_t mask = program ? program->matrixMask : 0;
    auto has = [mask](int32_t slot) { return (mask & (1u << slot)) != 0; };
    Device& device = *stateSet->device;

    if (has(MatrixSlot::ModelView))
        device.setMatrix(MatrixSlot::ModelView, modelView);
    if (has(MatrixSlot::ModelViewInverse))
        device.setMatrix(MatrixSlot::ModelViewInverse, inverse(modelView));
    if (has(MatrixSlot::ModelViewProjection) || has(MatrixSlot::ModelViewProjectionInverse)) {
        const Matrix4 modelViewProjection = device.matrices[MatrixSlot::Projection] * modelView;
        if (has(MatrixSlot::ModelViewProjection))
            device.setMatrix(MatrixSlot::ModelViewProjection, modelViewProjection);
        if (has(MatrixSlot::ModelViewProjectionInverse))
            device.setMatrix(MatrixSlot::ModelViewProjectionInverse, inverse(modelViewProjection));
    }
    if (has(MatrixSlot::Normal) || has(MatrixSlot::NormalInverse)) {
        // Near-singular blocks (a zero scale) give the adjugate rather than infinities.
        const Matrix3 normal = transpose(inverse(Matrix3::upperLeft(modelView)));
        if (has(MatrixSlot::Normal))
            device.setNormalMatrix(MatrixSlot::Normal, normal);
        if (has(MatrixSlot::NormalInverse))
            device.setNormalMatrix(MatrixSlot::NormalInverse, inverse(normal));
    }
}
