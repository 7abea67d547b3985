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
#include <set>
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

    // Opens or creates the store file at `path` (parent dirs created). A file that is
    // unreadable or not a store is renamed aside to "<path>.corrupt-YYYYMMDD-HHMMSS"
    // (never deleted; "-N" is appended if that name is taken), `notice` gets one line
    // naming both paths, and the store starts empty. Returns nullptr only if even a
    // fresh store cannot be created (reason given through `notice`). `notice` is kept
    // and also receives save() failures.
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& path, const Notice& notice);
    // No file behind it: save() only marks the changes as saved.
    static std::unique_ptr<PreferenceStore> in_memory();
    ~PreferenceStore();  // saves unsaved changes, then closes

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
    // failure the notice is told and the changes stay pending for the next save().
    void save();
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

    enum class Attach { ok, bad, busy };

    PreferenceStore(std::filesystem::path path, Notice notice);
    // Opens the file, checks it is a store (or an empty database, which becomes one)
    // and loads it. Otherwise `why` says what was wrong and the store holds nothing.
    Attach attach(int open_flags, std::string& why);
    Attach load(std::string& why);
    void detach();
    void set(std::string_view key, Value value);
    bool write_dirty(std::string& why);
    void tell(const std::string& message) const;

    std::filesystem::path path_;
    Notice notice_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;  // keys to upsert, or to delete if absent from values_
    Db db_;                                     // null for an in-memory store
    Stmt upsert_;                               // declared after db_ so they are finalized first
    Stmt erase_;
};

}  // namespace tf
