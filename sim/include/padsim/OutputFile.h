#pragma once
// A file padsim writes, whole or not at all: the text goes to a temporary
// file beside the target (same folder, so the rename stays on one file
// system) and only a complete file, flushed to the disk, is renamed over
// the target. A killed process, a full disk or a file-size limit leaves
// the old file, or none, under the target's name, never a cut one. A write
// that fails (a file-size limit with SIGXFSZ ignored is one) is remembered
// with its cause and makes Commit fail naming the file.
//
// Streams may write as they go (a record, a trace); Commit, or the
// destructor without it, ends the temporary file.

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace sim {

class OutputFile {
public:
    // what names the output in messages, for example "--record out.jsonl";
    // by default the path.
    explicit OutputFile(std::string path, std::string what = {});
    ~OutputFile();  // removes the temporary file unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Makes the temporary file; false with error "WHAT: cannot be written
    // (cause)".
    bool Open(std::string& error);
    bool is_open() const;
    // Where the text goes while the file is open; failed writes set the
    // stream's badbit and are reported again by Commit.
    std::ostream& stream();
    // Flushes, syncs and renames; false with error naming the file and the
    // cause of the first failed write. The temporary file is then removed
    // and the target left as it was.
    bool Commit(std::string& error);
    // Removes the temporary file, keeping the target as it was.
    void Abandon();

    const std::string& path() const { return path_; }

private:
    struct Buffer;
    int LinkUnnamed();

    std::string path_, what_, temporary_;
    bool unnamed_ = false;  // written to an unnamed file until whole
    std::unique_ptr<Buffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
};

// The whole text written as one OutputFile. false with error as above.
bool WriteOutputFile(const std::string& path, std::string_view text, std::string& error, const std::string& what = {});

}  // namespace sim
