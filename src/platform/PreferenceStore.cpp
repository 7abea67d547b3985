#include "platform/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace fs = std::filesystem;

namespace tf {
namespace {

// Marks a file as this game's store ("TFP1"); a generic number like 1 could match
// some other program's database.
constexpr int kStoreVersion = 0x54465031;
constexpr int kKindInt = 0;
constexpr int kKindText = 1;
// Long enough to ride out another connection's commit (e.g. the inspector), short
// enough not to stall the game.
constexpr int kBusyTimeoutMs = 1000;

struct Finalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using LocalStmt = std::unique_ptr<sqlite3_stmt, Finalize>;

// Returned by query() when a row callback rejected the data: the store's own format check.
constexpr int kFormatError = -1;

// SQLite's message, with the operating system's reason where one lies behind it
// ("unable to open database file" alone does not say that the folder is read-only).
std::string describe(sqlite3* db, int rc)
{
    std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int sys = db ? sqlite3_system_errno(db) : 0;
    const int primary = rc & 0xff;
    if (sys != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
                     primary == SQLITE_PERM || primary == SQLITE_FULL))
        why += std::string(": ") + std::strerror(sys);
    return why;
}

// Only ever given fixed SQL: keys and values go through bound parameters.
int exec(sqlite3* db, const std::string& sql, std::string& why)
{
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) why = describe(db, rc);
    return rc;
}

// Runs a prepared statement without rows (BEGIN, COMMIT) and readies it for the next time.
bool step_once(sqlite3* db, sqlite3_stmt* stmt, std::string& why)
{
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) why = describe(db, rc);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

// Runs fixed SQL and hands each row to `row`, which returns false (setting `why`) to
// stop with kFormatError. Otherwise gives SQLite's result code.
template <class Row>
int query(sqlite3* db, const char* sql, std::string& why, Row&& row)
{
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) {
        why = describe(db, rc);
        return rc;
    }
    const LocalStmt stmt(raw);
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
        if (!row(raw)) return kFormatError;
    if (rc != SQLITE_DONE) {
        why = describe(db, rc);
        return rc;
    }
    return SQLITE_OK;
}

// Only damage to the file itself justifies moving it aside; every other failure is about
// the machine (space, permissions, memory) and the file may be perfectly good.
bool damaged(int rc)
{
    return rc == kFormatError || (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}
bool held_elsewhere(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// An immutable read skips the shared-memory index, which a read-only folder cannot hold.
// The path goes into a URI, so everything but plain characters is percent-encoded.
std::string immutable_uri(const fs::path& path)
{
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?immutable=1";
}

std::string column_text(sqlite3_stmt* stmt, int col)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

// Explicit length, so keys with embedded NULs survive.
int bind_text(sqlite3_stmt* stmt, int param, std::string_view text)
{
    return sqlite3_bind_text64(stmt, param, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

bool taken(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Side files travel with the bad file: a leftover WAL replayed into the fresh store
// would corrupt it, and it may hold the only copy of recent data.
constexpr std::array<const char*, 3> kSideFiles = {"-wal", "-shm", "-journal"};

bool move_aside(const fs::path& path, fs::path& aside, std::string& why)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path.string() + ".corrupt-" + stamp;

    std::string name = base;
    for (int n = 1;; ++n) {
        bool free = !taken(name);
        for (const char* side : kSideFiles) free = free && !taken(name + side);
        if (free) break;
        name = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(path, name, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    aside = name;
    for (const char* side : kSideFiles) {
        const fs::path from = path.string() + side;
        if (!taken(from)) continue;
        fs::rename(from, name + side, ec);
        if (ec) {
            why = "could not move " + from.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

void PreferenceStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void PreferenceStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

PreferenceStore::PreferenceStore(fs::path path, Notice notice) : path_(std::move(path)), notice_(std::move(notice)) {}

PreferenceStore::~PreferenceStore() { write_pending(true); }

std::unique_ptr<PreferenceStore> PreferenceStore::in_memory()
{
    return std::unique_ptr<PreferenceStore>(new PreferenceStore({}, {}));
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const fs::path& path, const Notice& notice)
{
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(path, notice));
    const std::string quoted = "'" + path.string() + "'";
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);  // a failure shows up below

    std::string why;
    std::string moved;  // non-empty once a bad file has been moved aside
    if (taken(path)) {
        Attach result = store->attach(SQLITE_OPEN_READWRITE, why);
        if (result == Attach::unavailable) {
            std::string read_why;
            result = store->attach_read_only(read_why);
            if (result == Attach::ok) {
                store->read_only_ = why;
                store->tell("Preference store " + quoted + " cannot be written (" + why +
                            "); playing with the progress it holds, but nothing will be saved until that is fixed");
                return store;
            }
            if (result != Attach::bad) why = read_why;
        }
        switch (result) {
        case Attach::ok:
            return store;
        case Attach::busy:
            // A locked store is someone else's live data, not a corrupt one: leave it be.
            store->tell("Preference store " + quoted + " is locked by another process (" + why + ")");
            return nullptr;
        case Attach::unavailable:
            store->tell("Cannot read preference store " + quoted + " (" + why +
                        "); left it as it is, start again once that is fixed");
            return nullptr;
        case Attach::bad:
            break;
        }
        fs::path aside;
        std::string move_why;
        if (!move_aside(path, aside, move_why)) {
            store->tell("Preference store " + quoted + " is damaged (" + why + ") and could not be moved aside (" +
                        move_why + ")");
            return nullptr;
        }
        moved = "Preference store " + quoted + " was damaged (" + why + "); moved it to '" + aside.string() + "'";
    }

    if (store->attach(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why) != Attach::ok) {
        const std::string what =
            moved.empty() ? "Could not create preference store " + quoted : moved + " but could not create a new one";
        store->tell(what + " (" + why + ")");
        return nullptr;
    }
    if (!moved.empty()) store->tell(moved + " and started empty");
    return store;
}

PreferenceStore::Attach PreferenceStore::attach(int open_flags, std::string& why)
{
    return open_and_load(path_.string(), open_flags, true, why);
}

PreferenceStore::Attach PreferenceStore::attach_read_only(std::string& why)
{
    Attach result = open_and_load(path_.string(), SQLITE_OPEN_READONLY, false, why);
    // Without a log beside it (or with an empty one, as a failed writable open leaves) the
    // file alone holds every commit, so reading it as immutable sees all of them; with a
    // log, that would silently drop the newest.
    std::error_code ec;
    const fs::path log = path_.string() + "-wal";
    const bool no_log = !taken(log) || fs::file_size(log, ec) == 0;
    if (result == Attach::unavailable && no_log) {
        std::string immutable_why;
        result = open_and_load(immutable_uri(path_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, false, immutable_why);
        if (result != Attach::unavailable) why = immutable_why;
    }
    db_.reset();  // nothing will be written: let go of the file
    return result;
}

PreferenceStore::Attach PreferenceStore::open_and_load(const std::string& name, int open_flags, bool writable,
                                                       std::string& why)
{
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, open_flags, nullptr);
    db_.reset(raw);
    if (rc == SQLITE_OK) {
        rc = load(writable, why);
        if (rc == SQLITE_OK) return Attach::ok;
    } else {
        why = describe(raw, rc);
    }
    detach();
    if (damaged(rc)) return Attach::bad;
    return held_elsewhere(rc) ? Attach::busy : Attach::unavailable;
}

int PreferenceStore::load(bool writable, std::string& why)
{
    sqlite3* db = db_.get();
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not fold a pending WAL into it:
    // a rejected file goes aside exactly as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Per connection; FULL makes each commit survive power loss, not just a killed process.
    int rc = exec(db, "PRAGMA synchronous=FULL", why);
    if (rc != SQLITE_OK) return rc;

    std::string check;
    rc = query(db, "PRAGMA quick_check", why, [&](sqlite3_stmt* s) {
        check += (check.empty() ? "" : "; ") + column_text(s, 0);
        return true;
    });
    if (rc != SQLITE_OK) return rc;
    if (check != "ok") {
        why = "integrity check failed: " + check.substr(0, 200);
        return kFormatError;
    }

    std::vector<std::string> objects;
    int version = 0;
    rc = query(db, "SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", why,
               [&](sqlite3_stmt* s) {
                   objects.push_back(column_text(s, 0));
                   return true;
               });
    if (rc == SQLITE_OK) rc = query(db, "PRAGMA user_version", why, [&](sqlite3_stmt* s) {
        version = sqlite3_column_int(s, 0);
        return true;
    });
    if (rc != SQLITE_OK) return rc;

    if (objects.empty() && version == 0) {
        // A brand-new file, or one left by a crash before its schema was committed. Read
        // only, it is simply an empty store.
        if (!writable) return SQLITE_OK;
        const std::string create = "BEGIN IMMEDIATE;"
                                   "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                                   " ival INTEGER, sval TEXT);"
                                   "PRAGMA user_version=" +
                                   std::to_string(kStoreVersion) + ";COMMIT;";
        rc = exec(db, create, why);
        if (rc != SQLITE_OK) {
            std::string ignored;
            if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK", ignored);
            return rc;
        }
    } else {
        if (version != kStoreVersion) {
            why = "not a preference store (format " + std::to_string(version) + ")";
            return kFormatError;
        }
        if (objects != std::vector<std::string>{"table prefs"}) {
            why = "unexpected tables in preference store";
            return kFormatError;
        }
        std::string columns;
        rc = query(db, "PRAGMA table_info(prefs)", why, [&](sqlite3_stmt* s) {
            columns += column_text(s, 1) + ' ' + column_text(s, 2) + ' ' + column_text(s, 3) + ' ' +
                       column_text(s, 5) + ';';
            return true;
        });
        if (rc != SQLITE_OK) return rc;
        if (columns != "key TEXT 1 1;kind INTEGER 1 0;ival INTEGER 0 0;sval TEXT 0 0;") {
            why = "unexpected columns in preference store";
            return kFormatError;
        }
    }

    // WAL commits need one fsync; if the mode cannot be switched, the default rollback
    // journal with synchronous=FULL is still durable, so the result is not checked.
    std::string ignored;
    if (writable) {
        query(db, "PRAGMA journal_mode=WAL", ignored, [](sqlite3_stmt*) { return true; });
        // Reading works in a read-only folder or on a full disk; find out now, with a write
        // that changes nothing, rather than at the first save. A new store was just written.
        rc = objects.empty() ? SQLITE_OK
                             : exec(db, "BEGIN IMMEDIATE; PRAGMA user_version=" + std::to_string(kStoreVersion) +
                                            "; COMMIT;",
                                    why);
        if (rc != SQLITE_OK) {
            if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK", ignored);
            return rc;
        }
    }

    rc = query(db, "SELECT key, kind, ival, sval FROM prefs", why, [&](sqlite3_stmt* s) {
        const int kind = sqlite3_column_int(s, 1);
        const sqlite3_int64 ival = sqlite3_column_int64(s, 2);
        const bool ok = sqlite3_column_type(s, 0) == SQLITE_TEXT &&
                        ((kind == kKindInt && sqlite3_column_type(s, 2) == SQLITE_INTEGER && ival >= INT32_MIN &&
                          ival <= INT32_MAX) ||
                         (kind == kKindText && sqlite3_column_type(s, 3) == SQLITE_TEXT));
        if (!ok) {
            why = "malformed row in preference store";
            return false;
        }
        values_.emplace(column_text(s, 0),
                        kind == kKindInt ? Value(static_cast<std::int32_t>(ival)) : Value(column_text(s, 3)));
        return true;
    });
    if (rc != SQLITE_OK || !writable) return rc;

    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    const char* upsert_sql = "INSERT OR REPLACE INTO prefs(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4)";
    rc = sqlite3_prepare_v2(db, upsert_sql, -1, &upsert, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &erase, nullptr);
    // IMMEDIATE takes the write lock up front, so a busy file fails there, before any work.
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    upsert_.reset(upsert);
    erase_.reset(erase);
    begin_.reset(begin);
    commit_.reset(commit);
    if (rc != SQLITE_OK) {
        why = describe(db, rc);
        return rc;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return SQLITE_OK;
}

void PreferenceStore::detach()
{
    upsert_.reset();
    erase_.reset();
    begin_.reset();
    commit_.reset();
    db_.reset();
    values_.clear();
}

void PreferenceStore::tell(const std::string& message) const
{
    if (!notice_) return;
    std::string line = message;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';  // the caller logs one line per notice
    notice_(line);
}

std::int32_t PreferenceStore::get_int(std::string_view key) const { return get_int(key, 0); }

std::int32_t PreferenceStore::get_int(std::string_view key, std::int32_t def) const
{
    const auto it = values_.find(key);
    const auto* value = it == values_.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return value ? *value : def;
}

std::string PreferenceStore::get_string(std::string_view key) const
{
    const auto it = values_.find(key);
    const auto* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : std::string();
}

void PreferenceStore::set_int(std::string_view key, std::int32_t value) { set(key, Value(value)); }

void PreferenceStore::set_string(std::string_view key, std::string_view value)
{
    set(key, Value(std::in_place_type<std::string>, value));
}

void PreferenceStore::set(std::string_view key, Value value)
{
    const auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else if (it->second == value)
        return;  // unchanged: nothing to write
    else
        it->second = std::move(value);
    mark_dirty(key);
}

// A sorted list rather than a set: the keys are short, so marking one (a coin collected, the
// level's coins written) costs no allocation once the list has grown.
void PreferenceStore::mark_dirty(std::string_view key)
{
    const auto at = std::lower_bound(dirty_.begin(), dirty_.end(), key);
    if (at == dirty_.end() || *at != key) dirty_.emplace(at, key);
}

bool PreferenceStore::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::delete_key(std::string_view key)
{
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    mark_dirty(key);
}

std::vector<std::pair<std::string, PreferenceStore::Value>> PreferenceStore::entries() const
{
    return {values_.begin(), values_.end()};
}

std::size_t PreferenceStore::unsaved_changes() const { return dirty_.size(); }

void PreferenceStore::save() { write_pending(false); }

std::string PreferenceStore::save_problem() const
{
    if (!read_only_.empty()) return "cannot write '" + path_.string() + "' (" + read_only_ + ")";
    if (!save_failure_.empty()) return "could not save to '" + path_.string() + "' (" + save_failure_ + ")";
    return {};
}

void PreferenceStore::write_pending(bool last)
{
    if (dirty_.empty()) return;
    // Only the notices need these, and a good save has none.
    const auto where = [&] { return "'" + path_.string() + "'"; };
    const auto lost = [&] { return std::to_string(dirty_.size()) + " unsaved change" + (dirty_.size() == 1 ? "" : "s"); };
    if (!read_only_.empty()) {
        // Opening said that nothing would be saved; only the loss itself is news.
        if (last) tell("Preferences not saved: " + where() + " cannot be written (" + read_only_ + "); " + lost() + " lost");
        return;
    }
    if (!db_) {
        dirty_.clear();
        return;
    }
    std::string why;
    if (write_dirty(why)) {
        dirty_.clear();
        if (!save_failure_.empty()) tell("Preferences saved to " + where() + " again");
        save_failure_.clear();
        return;
    }
    std::string ignored;
    if (!sqlite3_get_autocommit(db_.get())) exec(db_.get(), "ROLLBACK", ignored);
    if (last)
        tell("Could not save preferences to " + where() + " (" + why + "); " + lost() + " lost");
    else if (save_failure_.empty())
        tell("Could not save preferences to " + where() + " (" + why + "); will try again at the next save");
    save_failure_ = why;
}

bool PreferenceStore::write_dirty(std::string& why)
{
    sqlite3* db = db_.get();
    if (!step_once(db, begin_.get(), why)) return false;
    for (const std::string& key : dirty_) {
        const auto it = values_.find(key);
        sqlite3_stmt* stmt = it == values_.end() ? erase_.get() : upsert_.get();
        bool ok = bind_text(stmt, 1, key) == SQLITE_OK;
        if (ok && it != values_.end()) {
            if (const auto* i = std::get_if<std::int32_t>(&it->second))
                ok = sqlite3_bind_int(stmt, 2, kKindInt) == SQLITE_OK && sqlite3_bind_int(stmt, 3, *i) == SQLITE_OK &&
                     sqlite3_bind_null(stmt, 4) == SQLITE_OK;
            else
                ok = sqlite3_bind_int(stmt, 2, kKindText) == SQLITE_OK && sqlite3_bind_null(stmt, 3) == SQLITE_OK &&
                     bind_text(stmt, 4, std::get<std::string>(it->second)) == SQLITE_OK;
        }
        ok = ok && sqlite3_step(stmt) == SQLITE_DONE;
        if (!ok) why = describe(db, sqlite3_errcode(db));
        sqlite3_reset(stmt);
        if (!ok) return false;
    }
    return step_once(db, commit_.get(), why);
}

}  // namespace tf
