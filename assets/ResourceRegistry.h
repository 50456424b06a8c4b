// The named registries that hold every texture, render target, framebuffer, program and
// mesh of the show: each maps an exact, case-sensitive name to one reference. They are
// filled once at start-up (Resources.h) and only read afterwards; a lookup of a name that
// was never registered gives an empty reference. Process-wide: created on first use,
// destroyed explicitly (with the GL context still current).
#pragma once

#include "assets/Mesh.h"
#include "render/Framebuffer.h"
#include "render/Program.h"
#include "render/Texture.h"
#include "scene/Object.h"

#include <string>
#include <unordered_map>

template <class T>
class ResourceRegistry {
public:
    static ResourceRegistry& instance()
    {
        if (!singleton)
            singleton = new ResourceRegistry;
        return *singleton;
    }
    // Drops every reference and deletes the registry; the next instance() starts empty.
    static void destroyInstance()
    {
        delete singleton;
        singleton = nullptr;
    }

    // The first registration of a name wins; later ones change nothing.
    void add(const std::string& name, const Ref<T>& resource) { entries.emplace(name, resource); }
    // The registered reference, or an empty one.
    const Ref<T>& find(const std::string& name) const
    {
        auto found = entries.find(name);
        return found == entries.end() ? none : found->second;
    }
    // Everything registered, for walks over the whole set (measurements, tools).
    const std::unordered_map<std::string, Ref<T>>& all() const { return entries; }

private:
    ResourceRegistry() = default;

    std::unordered_map<std::string, Ref<T>> entries;
    const Ref<T> none;
    static inline ResourceRegistry* singleton = nullptr;
};

using TextureRegistry = ResourceRegistry<Texture>;
using FramebufferRegistry = ResourceRegistry<Framebuffer>;
using ProgramRegistry = ResourceRegistry<Program>;
using MeshRegistry = ResourceRegistry<Mesh>;
