// ProgramReloader: rebuilds the registered programs whose GLSL files changed, for live
// authoring. It knows which files each program of the show's lists read when it was last
// built (its stage files, the optional stages it looked for, every included file) and, for
// a changed file, rebuilds every program that read it and swaps the new GL program into
// the registered Program object, so every holder of it draws with the new code. A program
// that does not build keeps its old code. Noticing changes is the caller's business.
#pragma once

#include "assets/Resources.h"
#include "render/Device.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class ProgramReloader {
public:
    // One program's rebuild after a change.
    struct Outcome {
        std::string program;
        bool reloaded = false;
        std::string error; // when refused: which file and why, with the driver's log
    };

    // Sources are read from `shaderFolder` (ending in "/"), which may be another folder
    // than the one the show loaded from, e.g. the sources the data folder is copied from.
    // Reads every program's files once to learn what each one reads.
    explicit ProgramReloader(std::string shaderFolder);

    // The file `name` (relative to the shader folder, e.g. "blit.fs" or "common.glsl")
    // changed: rebuilds, in load order, every registered program that reads it. Nothing
    // happens for a file no program reads, or while the file is missing or empty (an
    // editor between two steps of a save): the last good programs stay until it is
    // written again. Relinking happens behind the device's back, so the device is made to
    // forget its current program first.
    std::vector<Outcome> fileChanged(const std::string& name, Device& device);

    // The files program `program` read at its last build, relative to the shader folder.
    const std::set<std::string>& filesOf(const std::string& program) const;

private:
    Ref<Program> build(const char* name, const ProgramList& list, std::string& error);

    std::string folder;
    std::map<std::string, std::set<std::string>> readFiles; // program -> files it read
};
