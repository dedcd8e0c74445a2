/*
 * Stores a run's game records in one file, plain or zstd-compressed, and reads back a single
 * record or the count. The ending of the name picks the form; a record goes through make(), its
 * bytes through append(), and the file takes its real name only at commit(). Reading runs the
 * other way: LineSource delivers chunks of text, decompressed if need be, and readRecordFile()
 * cuts them at line breaks. No code on the writing side adds a line break, so each record must
 * already end in one when it is handed over.
 */
#include "season/record_lines.hpp"

#include "common/datareader.hpp"
#include "season/game_record.hpp"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zstd.h>

namespace duv {

namespace fs = std::filesystem;

namespace {

// Only `text` is folded to lower case, and only in A-Z, so `end` must be given in lower case or it
// can never match.
bool endsWithNoCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    text.remove_prefix(text.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != end[i]) return false;
    }
    return true;
}

// The writer's constructor spells the same ".duvtmp" suffix itself; the two must stay alike or
// left temporaries are no longer found.
std::string temporaryPrefix(const fs::path& path) {
    return path.filename().string() + ".duvtmp";
}

// Removes the temporaries an interrupted writer of `path` left: regular files named
// "<name>.duvtmp<digits>" that no writer holds locked.
void removeLeftTemporaries(const fs::path& path) {
    // A bare file name has an empty parent, which cannot be opened as a directory, so "." stands
    // in for it.
    const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string prefix = temporaryPrefix(path);
    std::error_code ec;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A name that is just the prefix, without digits, is left alone too.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (name.find_first_not_of("0123456789", prefix.size()) != std::string::npos) continue;
        // O_NONBLOCK keeps a FIFO of a matching name from stalling the open, and O_NOFOLLOW makes
        // a link fail here instead of leading to another file.
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // The lock attempt must not wait: a running writer holds its lock until it finishes, and
        // failing to get it is the sign that the temporary is in use.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

std::string systemError(int error) {
    return std::strerror(error);
}

} // namespace

RecordFileForm recordFileForm(std::string_view name) {
    if (endsWithNoCase(name, ".jsonl.zst")) return RecordFileForm::compressed;
    if (endsWithNoCase(name, ".jsonl")) return RecordFileForm::lines;
    return RecordFileForm::directory;
}

struct RecordLineMaker::Compressor {
    // Creation can fail and leave this null; the RecordLineMaker constructor tests for it, and
    // ZSTD_freeCCtx accepts null.
    ZSTD_CCtx* context = ZSTD_createCCtx();
    std::string out;
    ~Compressor() { ZSTD_freeCCtx(context); }
};

RecordLineMaker::RecordLineMaker(RecordFileForm form) : form_(form) {
    if (form_ == RecordFileForm::compressed) {
        compressor_ = std::make_unique<Compressor>();
        if (!compressor_->context) throw FatalError("Cannot start the zstd compressor");
    }
}

// Defined here because the unique_ptr needs the complete Compressor type to delete it, and the
// header only declares that type.
RecordLineMaker::~RecordLineMaker() = default;

void RecordLineMaker::make(std::string& record) {
    if (form_ != RecordFileForm::compressed) return;
    const std::string& line = record;
    std::string& out = compressor_->out;
    // compressBound is the worst case for this input size, so compression cannot run out of room.
    // The buffer keeps its capacity between records, which spares an allocation for records of
    // similar size.
    out.resize(ZSTD_compressBound(line.size()));
    // Each call writes one complete frame, which is what lets the records be appended one after
    // another.
    const std::size_t n = ZSTD_compressCCtx(compressor_->context, out.data(), out.size(),
                                            line.data(), line.size(), ZSTD_CLEVEL_DEFAULT);
    if (ZSTD_isError(n))
        throw FatalError(std::string("Cannot compress a game record: ") + ZSTD_getErrorName(n));
    record.assign(out.data(), n);
}

RecordFileWriter::RecordFileWriter(const fs::path& path) : path_(path) {
    std::error_code ec;
    // symlink_status looks at the name itself, so a link to a directory passes and is later
    // replaced by the rename. A real directory is refused now, before any records are written,
    // since the rename could not replace it.
    if (fs::is_directory(fs::symlink_status(path, ec)))
        throw FatalError("Cannot write the records to " + path.string() + ": it is a directory");
    removeLeftTemporaries(path);
    temporary_ = path;
    temporary_ += ".duvtmp" + std::to_string(::getpid());
    // O_EXCL demands a new file, so the cleanup above must come first: a leftover bearing this
    // same process number would make the open fail.
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw FatalError("Cannot write the records to " + path.string() + ": " +
                         systemError(errno));
    ::flock(fd_, LOCK_EX | LOCK_NB);
}

RecordFileWriter::~RecordFileWriter() {
    // An open descriptor means commit() has not succeeded, so the temporary is still ours to
    // remove.
    if (fd_ >= 0) {
        ::unlink(temporary_.c_str());
        ::close(fd_);
    }
}

// After a failure part of the bytes may already be in the temporary, and commit() does not check
// for that; the caller must drop the writer instead of committing it.
bool RecordFileWriter::append(std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "Cannot write the records to " + path_.string() + ": " +
                    (errno == ENOSPC ? std::string("the disk is full") : systemError(errno));
            return false;
        }
        // write() may take fewer bytes than asked, so the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool RecordFileWriter::commit(std::string& error) {
    // On failure fd_ stays open, which leaves the removal of the temporary to the destructor.
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        error = "Cannot write the records to " + path_.string() + ": " + systemError(errno);
        return false;
    }
    ::close(fd_);
    fd_ = -1;
    return true;
}

namespace {

// Reads a one-file form's lines as they come, through zstd for the compressed form.
class LineSource {
  public:
    LineSource(const fs::path& path, bool compressed) : path_(path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0) {
            struct stat st {};
            // ELOOP can also come from links in the directories above, so lstat confirms that the
            // last name is itself a link.
            if (errno == ELOOP && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
                throw DataError(path.string() + " is a symbolic link (not followed)");
            throw DataError("File not found " + path.string());
        }
        struct stat st {};
        // Checked on the open descriptor, so the file tested is the file read. A throw from a
        // constructor skips the destructor, hence the close by hand here and below.
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd_);
            throw DataError(path.string() + " is not a regular file");
        }
        if (compressed) {
            stream_ = ZSTD_createDStream();
            if (!stream_) {
                ::close(fd_);
                throw FatalError("Cannot start the zstd decompressor");
            }
        }
    }
    ~LineSource() {
        if (stream_) ZSTD_freeDStream(stream_);
        ::close(fd_);
    }
    LineSource(const LineSource&) = delete;
    LineSource& operator=(const LineSource&) = delete;

    // Appends to `out` what comes next; false at the end of the file.
    bool more(std::string& out) {
        if (!stream_) {
            const std::size_t got = readRaw();
            out.append(raw_.data(), got);
            return got > 0;
        }
        for (;;) {
            // Raw bytes are fetched only once the previous chunk is used up; one chunk may hold
            // many frames, or a frame may span many chunks.
            if (in_.pos == in_.size) {
                const std::size_t got = readRaw();
                if (got == 0) {
                    if (inFrame_)
                        throw DataError(path_.string() + ": cut short inside a compressed record");
                    return false;
                }
                in_ = {raw_.data(), got, 0};
            }
            // The output is decoded straight into the tail of `out`, which is grown by a full zstd
            // block and then cut back to what was produced.
            const std::size_t at = out.size();
            out.resize(at + ZSTD_DStreamOutSize());
            ZSTD_outBuffer o{out.data() + at, ZSTD_DStreamOutSize(), 0};
            const std::size_t r = ZSTD_decompressStream(stream_, &o, &in_);
            out.resize(at + o.pos);
            if (ZSTD_isError(r))
                throw DataError(path_.string() + ": not a zstd file (" + ZSTD_getErrorName(r) +
                                ")");
            // zstd returns 0 exactly when a frame is finished and flushed. The end of the file is
            // accepted only in that state.
            inFrame_ = r != 0;
            // A call may consume input, such as a frame header, without giving text; returning
            // then would be of no use to the caller, so the loop continues.
            if (o.pos > 0) return true;
        }
    }

  private:
    std::size_t readRaw() {
        for (;;) {
            const ssize_t n = ::read(fd_, raw_.data(), raw_.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw DataError("Cannot read " + path_.string() + ": " + systemError(errno));
            return static_cast<std::size_t>(n);
        }
    }

    fs::path path_;
    int fd_ = -1;
    ZSTD_DStream* stream_ = nullptr;
    // 128 KiB. in_ points into this buffer, so it must not be refilled before in_ is used up.
    std::vector<char> raw_ = std::vector<char>(std::size_t{1} << 17);
    ZSTD_inBuffer in_{nullptr, 0, 0};
    bool inFrame_ = false;
};

} // namespace

RecordFileRead readRecordFile(const fs::path& path, std::uint64_t game) {
    const RecordFileForm form = recordFileForm(path.string());
    LineSource source(path, form == RecordFileForm::compressed);
    RecordFileRead result;
    std::string buffer;   // what has come and is not yet taken
    std::size_t from = 0; // where the line under way starts in `buffer`
    // Where the search for a line break resumes, so that a long line arriving in chunks is not
    // searched again from its start.
    std::size_t scanned = 0;
    bool ended = false;
    for (;;) {
        const std::size_t end = buffer.find('\n', scanned);
        if (end == std::string::npos) {
            // Tested before more is read, so the buffer grows at most one chunk past the limit.
            if (buffer.size() - from > maxGameRecordBytes)
                throw DataError(path.string() + ": line " + std::to_string(result.count + 1) +
                                " is too large for a game record (more than " +
                                std::to_string(maxGameRecordBytes >> 20) + " MB)");
            if (ended) break;
            // The lines taken are dropped before more come.
            buffer.erase(0, from);
            from = 0;
            scanned = buffer.size();
            ended = !source.more(buffer);
            continue;
        }
        ++result.count;
        // The count is at least 1 here, so `game` 0 never matches and the whole file is read. A
        // match returns at once, leaving what follows unread and unchecked.
        if (result.count == game) {
            result.record.assign(buffer, from, end - from);
            return result;
        }
        from = scanned = end + 1;
    }
    // Text after the last line break is a record that was not completely written.
    if (from < buffer.size())
        throw DataError(path.string() + ": cut short inside game " +
                        std::to_string(result.count + 1));
    if (game != 0)
        throw DataError(path.string() + " holds " + std::to_string(result.count) +
                        " game records: no game " + std::to_string(game));
    return result;
}

} // namespace duv
