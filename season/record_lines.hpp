#pragma once
// A batch run's game records in one file: FILE.jsonl holds one record a line (the record's
// JSON without the blanks and line breaks between its items), FILE.jsonl.zst the same lines
// compressed by zstd, each record a frame of its own (the frames one after another make one
// zstd stream, so `zstd -dc FILE.jsonl.zst` gives the .jsonl file). Line N is the run's game
// N. docs/formats.md describes both.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace duv {

enum class RecordFileForm {
    directory,  // any other name: a directory of game-NNNNNN.json files
    lines,      // NAME.jsonl
    compressed, // NAME.jsonl.zst
};

// The form a --records value names, by its ending (in any case).
RecordFileForm recordFileForm(std::string_view name);

// Turns records written on one line (RecordLayout::oneLine, season/game_record.hpp) into what a
// one-file form holds of each: the line itself, or compressed for the compressed form. One a
// thread: it keeps its compressor from record to record.
class RecordLineMaker {
  public:
    explicit RecordLineMaker(RecordFileForm form);
    ~RecordLineMaker();
    RecordLineMaker(const RecordLineMaker&) = delete;
    RecordLineMaker& operator=(const RecordLineMaker&) = delete;

    // Replaces `record` by its bytes in the file.
    void make(std::string& record);

  private:
    struct Compressor;
    RecordFileForm form_;
    std::unique_ptr<Compressor> compressor_;
};

// Writes a one-file form: the bytes go to a new temporary beside the file
// ("<name>.duvtmp<pid>", made new, never through a link, held locked while written), and
// commit() renames it over the name, replacing whatever stands there (a file, a symbolic link)
// without writing through it; a directory there is refused. Dropped without commit(), it
// removes the temporary, so the file is the old one or the whole new one. A run that starts
// removes the temporaries of this name that no running writer holds.
class RecordFileWriter {
  public:
    // Throws FatalError naming the file when the temporary cannot be made.
    explicit RecordFileWriter(const std::filesystem::path& path);
    ~RecordFileWriter();
    RecordFileWriter(const RecordFileWriter&) = delete;
    RecordFileWriter& operator=(const RecordFileWriter&) = delete;

    // Returns false and sets `error` (naming the file) when the bytes cannot be written.
    bool append(std::string_view bytes, std::string& error);
    bool commit(std::string& error);

  private:
    std::filesystem::path path_, temporary_;
    int fd_ = -1;
};

// What a one-file form holds: the record of game `game` (1 first), or, with `game` 0, only the
// count. Reads the file as a stream, never more than a record's largest text at a time; only a
// regular file at the name (a link there is refused, a FIFO is never waited on). Throws
// DataError naming the file: "File not found F", "F is not a regular file", "F is a symbolic
// link (not followed)", "F: line N is too large for a game record (more than 64 MB)",
// "F: not a zstd file (…)", "F: cut short inside game N", "F holds N game records: no game M".
struct RecordFileRead {
    std::uint64_t count = 0; // the records read through (all of them when `game` is 0)
    std::string record;      // game `game`'s text
};
RecordFileRead readRecordFile(const std::filesystem::path& path, std::uint64_t game);

} // namespace duv
