/*
 * Expands includes with an explicit stack of open files instead of recursion. expandIncludes works
 * on the top entry: it copies the text up to the next directive, moves that file's position past
 * the directive and pushes the included file. A file with no directive left has its rest copied
 * and is popped, and the one below resumes at its saved position. copyRun can record an origin for
 * each piece copied, and originOf later searches those records. A failure may leave partial text
 * in the output.
 */
#include "assets/IncludeExpansion.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

const char directive[] = "#include <";
constexpr size_t directiveLength = sizeof directive - 1;

// One file being copied into the output, and how far it has been copied.
struct OpenFile {
    std::string path;
    std::string text;
    size_t position;
};

std::string chain(const std::vector<OpenFile>& open, const std::string& last)
{
    std::string text;
    for (const OpenFile& file : open)
        text += file.path + " -> ";
    return text + last;
}

// Appends current.text[current.position, end) to the expansion, noting where it came from.
void copyRun(const OpenFile& current, size_t end, std::string& expanded, std::vector<LineOrigin>* origins)
{
    // An empty run, as between two adjacent directives, adds no origin.
    if (end == current.position)
        return;
    if (origins) {
        const auto lineOf = [](const std::string& text, size_t position) {
            return 1 + int(std::count(text.begin(), text.begin() + ptrdiff_t(position), '\n'));
        };
        // Must come before the append: the end of the expansion so far is where this run will
        // begin.
        origins->push_back({lineOf(expanded, expanded.size()), current.path, lineOf(current.text, current.position)});
    }
    expanded.append(current.text, current.position, end - current.position);
}

} // namespace

std::string originOf(const std::vector<LineOrigin>& origins, int expandedLine)
{
    const LineOrigin* found = nullptr;
    for (const LineOrigin& origin : origins)
        if (origin.expandedLine <= expandedLine)
            found = &origin;
    return found ? found->file + ":" + std::to_string(found->fileLine + expandedLine - found->expandedLine) : "";
}

bool DiskFiles::read(const std::string& path, std::string& text)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::ostringstream contents;
    contents << in.rdbuf();
    text = contents.str();
    // An empty file sets the fail state on contents, not on in, so it counts as read;
    // expandIncludes is what rejects it.
    return !in.bad();
}

bool MemoryFiles::read(const std::string& path, std::string& text)
{
    auto found = files.find(path);
    if (found == files.end())
        return false;
    text = found->second;
    return true;
}

bool expandIncludes(const std::string& path, const std::string& source, const std::string& includeDirectory,
                    FileSource& files, std::string& expanded, std::string& error, std::vector<LineOrigin>* origins)
{
    expanded.clear();
    if (origins)
        origins->clear();
    // The files whose text is being copied, outermost first: the include chain.
    std::vector<OpenFile> open{{path, source, 0}};
    while (!open.empty()) {
        OpenFile& current = open.back();
        const size_t start = current.text.find(directive, current.position);
        if (start == std::string::npos) {
            copyRun(current, current.text.size(), expanded, origins);
            open.pop_back();
        } else {
            const size_t nameStart = start + directiveLength;
            const size_t close = current.text.find('>', nameStart);
            if (close == std::string::npos) {
                error = current.path + ": \"#include <\" without a closing \">\"";
                return false;
            }
            copyRun(current, start, expanded, origins);
            // Has to be set before the push, or this file would meet the same directive again when
            // it resumes.
            current.position = close + 1;

            OpenFile included{includeDirectory + current.text.substr(nameStart, close - nameStart), {}, 0};
            // Only files still open are compared, so including one file twice in a row is allowed,
            // while a -> b -> a is a cycle.
            for (const OpenFile& file : open) {
                if (file.path == included.path) {
                    error = "include cycle: " + chain(open, included.path);
                    return false;
                }
            }
            if (!files.read(included.path, included.text) || included.text.empty()) {
                error = current.path + ": included file \"" + included.path + "\" is missing or empty";
                return false;
            }
            open.push_back(std::move(included)); // invalidates `current`
        }
        // Checked after every step, since includes can multiply: 20 levels that each include the
        // next twice produce over a million copies of the last file.
        if (expanded.size() > maxExpandedSource) {
            error = path + ": expanded source exceeds " + std::to_string(maxExpandedSource) + " bytes";
            return false;
        }
    }
    return true;
}
