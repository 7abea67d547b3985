#pragma once

// The player's saved progress: a flat map of case-sensitive keys to 32-bit ints or
// text, kept in memory and written to a small SQLite file on save(). Not thread-safe;
// use it from one thread.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tf {

class PreferenceStore {
public:
    using Value = std::variant<std::int32_t, std::string>;
    using Notice = std::function<void(const std::string&)>;

    // Opens or creates the store file at `path` (parent dirs created). Only a damaged file
    // (SQLite finds it corrupt or not a database, or it is not laid out as a store) is
    // renamed aside to "<path>.corrupt-YYYYMMDD-HHMMSS" (never deleted; "-N" is appended
    // if that name is taken), `notice` gets one line naming both paths, and the store
    // starts empty. Any other failure (cannot open, I/O error, full disk, read-only,
    // permission, out of memory) leaves the file exactly as it is: if it can still be
    // read, the store holds its progress and never writes (`save_problem()` says why);
    // otherwise, as when another process holds it or no new store can be created, this
    // returns nullptr. Either way `notice` gets one line saying what and where. `notice`
    // is kept and also receives save() failures.
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& path, const Notice& notice);
    // No file behind it: save() only marks the changes as saved.
    static std::unique_ptr<PreferenceStore> in_memory();
    ~PreferenceStore();  // saves unsaved changes, then closes; a failure there is told as a loss

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    std::int32_t get_int(std::string_view key) const;                    // 0 when missing or text
    std::int32_t get_int(std::string_view key, std::int32_t def) const;  // def when missing or text
    void set_int(std::string_view key, std::int32_t value);
    std::string get_string(std::string_view key) const;  // "" when missing or int
    void set_string(std::string_view key, std::string_view value);
    bool has_key(std::string_view key) const;
    void delete_key(std::string_view key);
    // Writes every key changed since the last save in one durable transaction. On
    // failure the changes stay pending for the next save(); the notice is told once per
    // run of failures, not at every attempt.
    void save();
    // Why changes are not reaching the file: the store could only be read, or the last
    // save failed. Empty while saving works (and for an in-memory store).
    std::string save_problem() const;
    std::vector<std::pair<std::string, Value>> entries() const;  // sorted by key (bytewise)
    // Forgets the changes since the last save, as an abrupt end of the process would (the
    // scenario runner's `crash`). Only use it right before the store is closed.
    void discard_unsaved() { dirty_.clear(); }
    std::size_t unsaved_changes() const;  // number of keys changed or deleted since the last save

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Db = std::unique_ptr<sqlite3, DbCloser>;
    using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

    // bad: the file is damaged; busy: another process holds it; unavailable: anything else
    // (permissions, I/O, space, memory), which says nothing about the file's contents.
    enum class Attach { ok, bad, busy, unavailable };

    PreferenceStore(std::filesystem::path path, Notice notice);
    // Opens the file, checks it is a store (or an empty database, which becomes one)
    // and loads it. Otherwise `why` says what was wrong and the store holds nothing.
    Attach attach(int open_flags, std::string& why);
    // Loads the file without writing to it or beside it; the connection is closed after.
    Attach attach_read_only(std::string& why);
    Attach open_and_load(const std::string& name, int open_flags, bool writable, std::string& why);
    int load(bool writable, std::string& why);  // SQLite's result code, or a format error
    void write_pending(bool last);
    void detach();
    void set(std::string_view key, Value value);
    void mark_dirty(std::string_view key);
    bool write_dirty(std::string& why);
    void tell(const std::string& message) const;

    std::filesystem::path path_;
    Notice notice_;
    std::map<std::string, Value, std::less<>> values_;
    std::vector<std::string> dirty_;            // sorted keys to upsert, or to delete if absent from values_
    std::string read_only_;                     // why the file can only be read; empty when writable
    std::string save_failure_;                  // why the last save failed; empty after a good one
    Db db_;                                     // null for an in-memory store
    Stmt upsert_;                               // declared after db_ so they are finalized first
    Stmt erase_;
    Stmt begin_;                                // a save's BEGIN IMMEDIATE and COMMIT, made once:
    Stmt commit_;                               // a save in play then prepares nothing
};

}  // namespace tf
