#include "platform/PreferenceStore.h"

#include <sqlite3.h>

#include <array>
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

// Only ever given fixed SQL: keys and values go through bound parameters.
bool exec(sqlite3* db, const std::string& sql, std::string& why)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK) return true;
    why = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    return false;
}

// Runs fixed SQL and hands each row to `row`, which returns false (setting `why`) to stop.
template <class Row>
bool query(sqlite3* db, const char* sql, std::string& why, Row&& row)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return false;
    }
    const LocalStmt stmt(raw);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
        if (!row(raw)) return false;
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        return false;
    }
    return true;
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

PreferenceStore::~PreferenceStore() { save(); }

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
        switch (store->attach(SQLITE_OPEN_READWRITE, why)) {
        case Attach::ok:
            return store;
        case Attach::busy:
            // A locked store is someone else's live data, not a corrupt one: leave it be.
            store->tell("Preference store " + quoted + " is locked by another process (" + why + ")");
            return nullptr;
        case Attach::bad:
            break;
        }
        fs::path aside;
        std::string move_why;
        if (!move_aside(path, aside, move_why)) {
            store->tell("Preference store " + quoted + " is unusable (" + why + ") and could not be moved aside (" +
                        move_why + ")");
            return nullptr;
        }
        moved = "Preference store " + quoted + " was unusable (" + why + "); moved it to '" + aside.string() + "'";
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
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &raw, open_flags, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    const Attach result = rc == SQLITE_OK ? load(why) : Attach::bad;
    if (result == Attach::ok) return result;
    const int code = db_ ? sqlite3_errcode(db_.get()) & 0xff : rc;
    detach();
    return code == SQLITE_BUSY || code == SQLITE_LOCKED ? Attach::busy : Attach::bad;
}

PreferenceStore::Attach PreferenceStore::load(std::string& why)
{
    sqlite3* db = db_.get();
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not fold a pending WAL into it:
    // a rejected file goes aside exactly as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Per connection; FULL makes each commit survive power loss, not just a killed process.
    if (!exec(db, "PRAGMA synchronous=FULL", why)) return Attach::bad;

    std::string check;
    if (!query(db, "PRAGMA quick_check", why, [&](sqlite3_stmt* s) {
            check += (check.empty() ? "" : "; ") + column_text(s, 0);
            return true;
        }))
        return Attach::bad;
    if (check != "ok") {
        why = "integrity check failed: " + check.substr(0, 200);
        return Attach::bad;
    }

    std::vector<std::string> objects;
    int version = 0;
    if (!query(db, "SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", why,
               [&](sqlite3_stmt* s) {
                   objects.push_back(column_text(s, 0));
                   return true;
               }) ||
        !query(db, "PRAGMA user_version", why, [&](sqlite3_stmt* s) {
            version = sqlite3_column_int(s, 0);
            return true;
        }))
        return Attach::bad;

    if (objects.empty() && version == 0) {
        // A brand-new file, or one left by a crash before its schema was committed.
        const std::string create = "BEGIN IMMEDIATE;"
                                   "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                                   " ival INTEGER, sval TEXT);"
                                   "PRAGMA user_version=" +
                                   std::to_string(kStoreVersion) + ";COMMIT;";
        if (!exec(db, create, why)) {
            std::string ignored;
            if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK", ignored);
            return Attach::bad;
        }
    } else {
        if (version != kStoreVersion) {
            why = "not a preference store (format " + std::to_string(version) + ")";
            return Attach::bad;
        }
        if (objects != std::vector<std::string>{"table prefs"}) {
            why = "unexpected tables in preference store";
            return Attach::bad;
        }
        std::string columns;
        if (!query(db, "PRAGMA table_info(prefs)", why, [&](sqlite3_stmt* s) {
                columns += column_text(s, 1) + ' ' + column_text(s, 2) + ' ' + column_text(s, 3) + ' ' +
                           column_text(s, 5) + ';';
                return true;
            }))
            return Attach::bad;
        if (columns != "key TEXT 1 1;kind INTEGER 1 0;ival INTEGER 0 0;sval TEXT 0 0;") {
            why = "unexpected columns in preference store";
            return Attach::bad;
        }
    }

    // WAL commits need one fsync; if the mode cannot be switched, the default rollback
    // journal with synchronous=FULL is still durable, so the result is not checked.
    std::string ignored;
    query(db, "PRAGMA journal_mode=WAL", ignored, [](sqlite3_stmt*) { return true; });

    const bool rows_ok = query(db, "SELECT key, kind, ival, sval FROM prefs", why, [&](sqlite3_stmt* s) {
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
    if (!rows_ok) return Attach::bad;

    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    const char* upsert_sql = "INSERT OR REPLACE INTO prefs(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4)";
    const bool prepared = sqlite3_prepare_v2(db, upsert_sql, -1, &upsert, nullptr) == SQLITE_OK &&
                          sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &erase, nullptr) == SQLITE_OK;
    upsert_.reset(upsert);
    erase_.reset(erase);
    if (!prepared) {
        why = sqlite3_errmsg(db);
        return Attach::bad;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Attach::ok;
}

void PreferenceStore::detach()
{
    upsert_.reset();
    erase_.reset();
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
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

bool PreferenceStore::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::delete_key(std::string_view key)
{
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

std::vector<std::pair<std::string, PreferenceStore::Value>> PreferenceStore::entries() const
{
    return {values_.begin(), values_.end()};
}

std::size_t PreferenceStore::unsaved_changes() const { return dirty_.size(); }

void PreferenceStore::save()
{
    if (dirty_.empty()) return;
    if (!db_) {
        dirty_.clear();
        return;
    }
    std::string why;
    if (write_dirty(why)) {
        dirty_.clear();
        return;
    }
    std::string ignored;
    if (!sqlite3_get_autocommit(db_.get())) exec(db_.get(), "ROLLBACK", ignored);
    tell("Could not save preferences to '" + path_.string() + "' (" + why + "); will retry on the next save");
}

bool PreferenceStore::write_dirty(std::string& why)
{
    sqlite3* db = db_.get();
    // IMMEDIATE takes the write lock up front, so a busy file fails here, before any work.
    if (!exec(db, "BEGIN IMMEDIATE", why)) return false;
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
        if (!ok) why = sqlite3_errmsg(db);
        sqlite3_reset(stmt);
        if (!ok) return false;
    }
    return exec(db, "COMMIT", why);
}

}  // namespace tf
