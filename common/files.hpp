#pragma once
// File names read from data files are plain names in the league directory. These helpers
// refuse anything else and write files whole, so no failure leaves a half-written file.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace duv {

// True when `name` is a plain file name: not empty, no path separator, no "..", no
// drive prefix, no control characters, and not a name of the programs' temporary files
// (nothing holding ".duvtmp", in any case).
bool isPlainFileName(std::string_view name);
// Refuses (DataError naming `source`, the file the name came from, when given) a name that
// is not a plain file name.
void requirePlainFileName(std::string_view name, std::string_view source = {});

// Resolve a data file name in `dir`. Throws DataError when the name is not plain (the
// message names the file that held it: `source`). A name that does not exist exactly is
// matched case-insensitively against the directory's entries (DOS-era names); when nothing
// matches, the exact path is returned (opening it then reports "File not found").
std::filesystem::path resolveDataFile(const std::filesystem::path& dir, std::string_view name,
                                      std::string_view source = {});

// Reads a small file whole: only a regular file of at most `limit` bytes, never waiting on a
// FIFO or a device; with `followLinks` false a symbolic link is refused too.
enum class SmallFileRead {
    read,       // `text` holds the file
    missing,    // no such file
    unreadable, // it could not be opened
    refused,    // not a regular file (or a link, not followed)
    tooLarge,   // a regular file larger than `limit`
};
SmallFileRead readSmallRegularFile(const std::filesystem::path& path, std::size_t limit,
                                   bool followLinks, std::string& text);

// The most the programs read of each kind of file (docs/formats.md, "Size limits"), far above
// the largest legal one: the data files (league, team, GAME.DAT, season files, STATS.DAT) and
// the schedules; a game record's and the fold log's limits are beside their readers.
inline constexpr std::size_t maxDataFileBytes = std::size_t{16} << 20;
inline constexpr std::size_t maxScheduleBytes = std::size_t{8} << 20;

// Whether a reader follows a symbolic link at the file's own name (the directories on the way
// are always followed, so a league directory that is itself a link works).
enum class Links { followed, refused };

// Reads a file whole with readSmallRegularFile: never waiting on a FIFO or a device, at most
// `limit` bytes. Throws DataError naming it as `shown`: "File not found <shown>" when it is
// missing or cannot be opened (`shown` as given: the caller shortens a name from a data file
// with shownFileName), "<shown> is a symbolic link (not followed)", "<shown> is not a
// regular file", "<shown> is too large for <kind> (more than N MB)".
std::string readLimitedFile(const std::filesystem::path& path, std::string_view shown,
                            std::size_t limit, std::string_view kind, Links links);

// The file a write to `path` replaces: `path` itself, or, when `path` is a symbolic link, the
// file the link leads to (through any number of links; a dangling link gives the missing
// target, which the write creates).
std::filesystem::path writeTarget(const std::filesystem::path& path);

// Write `content` to `path` through a temporary file beside the file written (a symbolic
// link is followed, so the link stays and its target gets the new contents) and a rename.
// The file keeps its permissions; a read-only file is refused and left alone. Returns false
// and sets `error` (naming the file) on failure; the old file is then untouched.
// `Durability::flushed` (league files, saves) waits until the new contents and the rename are
// on the disk; `Durability::replaceable` (files a run can simply write again, such as a batch
// run's game records) leaves that to the system, so a crash may lose the newest files but never
// leaves one half-written.
enum class Durability { flushed, replaceable };
bool writeFileAtomically(const std::filesystem::path& path, std::string_view content,
                         std::string& error, Durability durability = Durability::flushed);

// Write `content` under the name `path` through a temporary file beside it ("<name>.duvtmp<pid>",
// made new, never through a link) and a rename that replaces the name itself: whatever stands
// there (a file, a symbolic link, a FIFO) is replaced, nothing it leads to is written. A
// directory there is refused. For files a program owns outright, such as a batch run's game
// records. Returns false and sets `error` (naming the file) on failure.
bool replaceFileName(const std::filesystem::path& path, std::string_view content,
                     std::string& error, Durability durability = Durability::flushed);

// A directory a run writes by replaceFileName, held for the run: the runs writing into one
// directory share it, and the first to find it free removes the temporaries of names `ours`
// accepts that an interrupted run left (regular files only, never through a link).
class HeldWriteDirectory {
  public:
    HeldWriteDirectory(const std::filesystem::path& dir,
                       const std::function<bool(std::string_view name)>& ours);
    ~HeldWriteDirectory();
    HeldWriteDirectory(const HeldWriteDirectory&) = delete;
    HeldWriteDirectory& operator=(const HeldWriteDirectory&) = delete;

  private:
    int fd_ = -1;
};

// A write held back: the new contents lie beside the target in a temporary file until
// commitFileWrite puts them into place (or discardFileWrite removes them).
struct PendingWrite {
    std::filesystem::path target, temporary;
    std::string shown; // the name messages use
};
// The first half of writeFileAtomically: the same checks and the same temporary file, no
// rename. Returns false and sets `error` as it does.
bool prepareFileWrite(const std::filesystem::path& path, std::string_view content,
                      PendingWrite& pending, std::string& error);
// The second half: the rename. False with `error` set when it fails (the temporary is removed).
bool commitFileWrite(const PendingWrite& pending, std::string& error);
void discardFileWrite(const PendingWrite& pending);

// One file of a group write.
struct FileReplacement {
    std::filesystem::path path;
    std::string content;
};

// The files a group write may replace, by their names in the league directory: the season
// files and team files of the teams of the league files DUV.DAT lists, the fold log, a listed
// league's schedule file (<LEAGUE FILE STEM>.SCH) and player register (<STEM>.PLY) and a game
// record GAMES/<plain name>.json. Nothing else is ever named in the journal, and a journal
// naming anything else is damaged.
inline constexpr const char* foldLogFileName = "FOLDS.LOG";
inline constexpr const char* gamesDirName = "GAMES";
// True when `entry` (a name as the journal holds it) is one of those files of `dir`.
bool isGroupWriteName(const std::filesystem::path& dir, std::string_view entry);

// Those names of a league directory, read once from DUV.DAT and the league files it lists
// (upper case): what a group write may replace and what the programs write alone. A run that
// holds the lock across many writes keeps one; nothing changes the league files meanwhile.
class LeagueWriteNames {
  public:
    explicit LeagueWriteNames(const std::filesystem::path& dir);
    // A name as the journal holds it (isGroupWriteName).
    bool groupWrite(std::string_view entry) const;
    // A plain name in the league directory.
    bool written(std::string_view name) const;

  private:
    void add(const std::string& upper);
    std::set<std::string> grouped_, written_;
};

// Replace several files as one: every new file is written beside its target first, then a
// small journal naming them is made durable in `dir` (the league directory), then the files
// are renamed into place and the journal removed. An interruption before the journal leaves
// every old file; after it, recoverInterruptedWrites finishes the renames. Every file must be
// one isGroupWriteName accepts, given as `dir`/name (a symbolic link there is followed); a
// GAMES/ file needs the GAMES directory (a real one, not a link). Returns the outcome;
// `error` names the file when it is not `written`. The same file must not be named twice.
// The caller holds the league's lock (common/league_lock.hpp).
enum class GroupWrite {
    written,   // every file holds its new contents
    unchanged, // nothing was changed (a file could not be written, or is read-only)
    pending,   // committed but a rename failed: the next start finishes it
};
// `names`, when given, are the directory's names read before (LeagueWriteNames).
GroupWrite writeFilesTogether(const std::filesystem::path& dir,
                              const std::vector<FileReplacement>& files, std::string& error,
                              const LeagueWriteNames* names = nullptr);

// Run by a program that holds the league's lock before it reads the league: finishes a group
// write that a kill or power loss interrupted (its journal in `dir`), and removes the
// temporary files ("<name>.duvtmp<digits>") of the files the programs write in `dir` (and in
// GAMES/) - with the lock held, no writer is left to own one - and the scratch directories a
// killed run left (removeAbandonedScratchDirectories). A journal that is not a regular
// file of at most 64 KiB, is not whole or names any other file is damaged: nothing is renamed
// or removed. Returns an empty text when all is well, else what could not be finished.
std::string recoverInterruptedWrites(const std::filesystem::path& dir);

// A journal's text as recovery reads it: "DUV JOURNAL 1", the writer's process id, one name
// a line (each one `accepted` takes), "END", every line ended by a line feed. False for
// anything else (a damaged journal).
bool parseJournal(std::string_view text, const std::function<bool(std::string_view)>& accepted,
                  long& pid, std::vector<std::string>& entries);

// The journal's name in the league directory.
inline constexpr const char* writeJournalName = "DUV.JNL";

// True for the name of one of our temporary files ("<name>.duvtmp<pid>").
bool isTemporaryFileName(std::string_view name);

// For the crash-safety test: called with 0 when a group write starts, then with 1, 2, ...
// after each durable step (each new file written, the journal, each rename, the journal's
// removal). Null by default.
using WriteStepHook = void (*)(int step);
void setWriteStepHookForTests(WriteStepHook hook);

// Writes `content` into a new file at `path`: never over a file that exists, never through a
// link. It is not flushed: a DirectoryReplacement flushes the whole new directory. False, with
// the system's reason in `why`, when the file cannot be made or written.
bool writeNewFile(const std::filesystem::path& path, std::string_view content, std::string& why);

// Replaces a directory whole. `begin` makes a new, empty directory beside the target
// (".<name>.duvnew" in the same parent); the caller fills it through `path()`. `swapIn` makes
// every file and directory in it durable, then puts it in the target's place: in one step
// (the old directory and the new exchange names) where the file system can, else in two
// renames (the old one to ".<name>.duvold", the new one to the target). The parent is then
// flushed, and `finish` removes the old directory. A kill or power loss at any moment leaves
// the old or the new directory whole at the target, except between the two renames, where
// the target is missing: the next `begin` for the same target puts a leftover ".duvold" back
// in its place when the target is missing and removes every other leftover, so the user
// finds the old or the new directory, never neither.
// Nothing is followed: the target, the new and the aside names are taken as they stand (a
// symbolic link there is swapped out or removed, never written through), and no removal or
// flush follows a link inside them. `begin` holds a lock on the parent directory until
// `finish` (replacements into one parent from one process share it), so two runs replacing
// in the same parent take turns.
class DirectoryReplacement {
  public:
    // What may stand at the target when the new directory goes in.
    enum class Existing {
        replaced, // anything (a directory, a file, a link) is swapped out and removed
        refused,  // the target must not exist: `swapIn` fails, nothing is replaced
    };
    // The step that failed, with the path it concerned and the system's reason.
    enum class Step {
        create, // the new directory could not be made (the path is the new directory)
        flush,  // a file or directory in it could not be made durable (the path is that file)
        aside,  // the old one could not be moved or exchanged (the path is the target)
        move,   // the new one could not be put at the target (the path is the target)
    };
    struct Failure {
        Step step = Step::create;
        std::filesystem::path path;
        std::string why;
    };

    explicit DirectoryReplacement(std::filesystem::path target,
                                  Existing existing = Existing::replaced);
    DirectoryReplacement(const DirectoryReplacement&) = delete;
    DirectoryReplacement& operator=(const DirectoryReplacement&) = delete;
    // An unfinished replacement is finished: before `swapIn` that removes the new directory,
    // after it the old one.
    ~DirectoryReplacement();

    // Takes the parent's lock, resolves what an interrupted replacement left and makes the
    // new directory. False (with `failure` set) when it cannot; nothing is changed then but
    // the leftovers.
    bool begin(Failure& failure);
    const std::filesystem::path& target() const { return target_; }
    // The new directory to fill.
    const std::filesystem::path& path() const { return fresh_; }
    // Flushes the new directory and puts it in place. False (with `failure` set) when a step
    // fails: the target then holds the old directory (or nothing, where there was none).
    bool swapIn(Failure& failure);
    // After `swapIn`: puts the old directory back in place (or removes the new one, where
    // there was none), for a caller whose later step failed. Best effort: on a failure the
    // target keeps the new directory.
    void undo();
    // Removes the old directory (after `swapIn`) or the new one (before it) and releases
    // the lock.
    void finish();

  private:
    std::filesystem::path target_, fresh_;
    std::string name_, freshName_, asideName_;
    Existing existing_;
    int parent_ = -1; // the parent directory, open and locked
    enum class State { idle, begun, created, exchanged, movedAside } state_ = State::idle;
};

// A private directory of a run, ".<prefix>.duvscratch<pid>" inside `parent` (never in $TMPDIR,
// where nothing would clean it), held locked for as long as it stands and removed with all it
// holds (never through a link) when the run is done with it. Making one first removes every
// such directory in `parent` that no run holds (removeAbandonedScratchDirectories).
class ScratchDirectory {
  public:
    ScratchDirectory() = default;
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    // False, with the system's reason in `why`, when it cannot be made.
    bool create(const std::filesystem::path& parent, std::string_view prefix, std::string& why);
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    int fd_ = -1; // the directory, open and locked
};
// Removes the scratch directories in `parent` that a killed run left: those no living run holds
// locked. recoverInterruptedWrites does it for the league directory.
void removeAbandonedScratchDirectories(const std::filesystem::path& parent);

// For the crash-safety test of DirectoryReplacement: `hook` is called with 0 once `begin`
// made the new directory, then with 1, 2, ... after each step: the new directory flushed, the
// exchange (or the old one moved aside, then the new one moved in), the old one removed.
// With `exchange` false the two renames are used even where the file system could exchange.
using DirectoryStepHook = void (*)(int step);
void setDirectoryReplacementForTests(DirectoryStepHook hook, bool exchange);

} // namespace duv
