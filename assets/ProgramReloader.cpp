/*
 * Keeps, for each listed program, the set of files it read, and uses those sets to decide what a
 * changed file affects. The constructor fills them by loading every program's stages once through
 * RecordingFiles. `fileChanged` then rebuilds the registered programs whose set holds the name,
 * recording their reads afresh, so the sets follow the sources as includes come and go.
 */
#include "assets/ProgramReloader.h"

#include "assets/ResourceRegistry.h"

namespace {

// Files read from disk, each path noted relative to the shader folder, whether or not
// the read succeeded: a stage or include that is missing now may be written later.
class RecordingFiles : public FileSource {
public:
    // Both arguments are kept by reference and must outlive this object.
    RecordingFiles(const std::string& folder, std::set<std::string>& noted) : folder(folder), noted(noted) {}

    bool read(const std::string& path, std::string& text) override
    {
        // With folder "data/shaders/", the path "data/shaders/blit.fs" is noted as "blit.fs", the
        // form `fileChanged` looks up. A path outside the folder is noted whole.
        const bool inFolder = path.compare(0, folder.size(), folder) == 0;
        noted.insert(inFolder ? path.substr(folder.size()) : path);
        return disk.read(path, text);
    }

private:
    const std::string& folder;
    std::set<std::string>& noted;
    DiskFiles disk;
};

} // namespace

ProgramReloader::ProgramReloader(std::string shaderFolder) : folder(std::move(shaderFolder))
{
    for (const ProgramList& list : programLists) {
        for (const char* name : *list.names) {
            RecordingFiles files(folder, readFiles[name]);
            Program stages;
            std::string error;
            // Only the noted paths matter here: the stages, the result and the error are dropped,
            // so a program that fails to load still has the files it tried on record.
            loadProgramStages(name, list, folder, files, stages, error);
        }
    }
}

const std::set<std::string>& ProgramReloader::filesOf(const std::string& program) const
{
    // Static, so that the reference returned for an unknown program stays valid.
    static const std::set<std::string> none;
    const auto found = readFiles.find(program);
    return found != readFiles.end() ? found->second : none;
}

std::vector<ProgramReloader::Outcome> ProgramReloader::fileChanged(const std::string& name, Device& device)
{
    std::vector<Outcome> outcomes;
    std::string text;
    DiskFiles disk;
    if (!disk.read(folder + name, text) || text.empty())
        return outcomes;
    for (const ProgramList& list : programLists) {
        for (const char* program : *list.names) {
            if (!filesOf(program).count(name))
                continue;
            const Ref<Program> registered = ProgramRegistry::instance().find(program);
            if (!registered)
                continue;
            // No outcome yet means this is the first rebuild for the change. The device forgets
            // its program once, and not at all when no registered program reads the file.
            if (outcomes.empty())
                device.forgetProgram();
            Outcome outcome;
            outcome.program = program;
            std::set<std::string> read;
            RecordingFiles files(folder, read);
            if (Ref<Program> fresh = buildProgram(program, list, folder, files, outcome.error)) {
                registered->adopt(*fresh);
                outcome.reloaded = true;
                // Replaced, not merged: an include the new source no longer names stops causing
                // rebuilds.
                readFiles[program] = std::move(read);
            } else {
                // A failed build stops reading early; the fix may be in any file read before.
                readFiles[program].insert(read.begin(), read.end());
            }
            outcomes.push_back(std::move(outcome));
        }
    }
    return outcomes;
}
