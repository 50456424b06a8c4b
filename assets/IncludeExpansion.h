// Textual include expansion for GLSL sources: every "#include <name>" is replaced by the
// text of includeDirectory + name, and directives inside included text are expanded too.
// Files are read through a FileSource, so tests and fuzzing can use an in-memory set.
// No other preprocessing happens; compiling is the render layer's job.
#pragma once

#include <map>
#include <string>
#include <vector>

// Where source files come from.
class FileSource {
public:
    virtual ~FileSource() = default;
    // The whole file as text; false when it cannot be read.
    virtual bool read(const std::string& path, std::string& text) = 0;
};

// Files on disk, read in text mode.
class DiskFiles : public FileSource {
public:
    bool read(const std::string& path, std::string& text) override;
};

// A fixed set of named texts.
class MemoryFiles : public FileSource {
public:
    std::map<std::string, std::string> files;
    bool read(const std::string& path, std::string& text) override;
};

// Expanded sources larger than this are rejected: a source that grows past it is
// repeating itself (includes fanning out over many levels).
constexpr size_t maxExpandedSource = size_t(4) << 20;

// Where a run of expanded lines came from: from line `expandedLine` on (1-based), the
// lines of `file` starting at `fileLine`, until the next run.
struct LineOrigin {
    int expandedLine;
    std::string file;
    int fileLine;
};

// The file and line that line `expandedLine` of an expansion came from, "file:line";
// empty when the origins do not reach it.
std::string originOf(const std::vector<LineOrigin>& origins, int expandedLine);

// Expands the directives of `source`, the text of the file `path`, into `expanded`.
// The directive is the plain text "#include <", wherever it stands (comments included),
// up to the next ">"; the text around it stays in place. A directive is complete within
// one file's text. Fails, with `error` saying why, on an included file that is missing or
// empty, a directive without its ">", an include cycle, or a result above
// maxExpandedSource. With `origins`, also notes where each run of lines came from, so a
// compiler's line numbers can be traced back to the files.
bool expandIncludes(const std::string& path, const std::string& source, const std::string& includeDirectory,
                    FileSource& files, std::string& expanded, std::string& error,
                    std::vector<LineOrigin>* origins = nullptr);
