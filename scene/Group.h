// Group: the plain container node (kind Group), used as a scene's root and as an empty
// parent. It draws nothing and adds nothing to Node.
#pragma once

#include "scene/Node.h"

class Group : public Node {
public:
    Group() : Node(NodeKind::Group) {}
};
