/*
 * Checks the preference store against real SQLite files: typed reads, counting of pending changes,
 * persistence across reopening, and what happens to files it cannot use. The fixture gives its
 * tests a fresh temporary folder and an open() that gathers the store's notices, so a test can
 * check both the data and how often the user was told. Many tests write through one store, destroy
 * it (which saves) and read back through a second. Tests that kill the process or lower its limits
 * do so in a forked child and judge the file from the parent. The corruption cases feed spoiled
 * files, built by the helpers at the top, through one parameterised test.
 */
#include "platform/PreferenceStore.h"
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using tf::PreferenceStore;
using Entries = std::vector<std::pair<std::string, PreferenceStore::Value>>;

namespace {

using tf::test::read_bytes;

// Replaces the whole content. The temporary stream is destroyed at the end of the statement, so
// the bytes are flushed and the file closed before the caller opens a store on it.
void write_bytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Builds files the store must reject, with SQL of the test's own.
void raw_sql(const fs::path& p, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // Copied because the next line frees SQLite's buffer. The check on rc waits until after the
    // close, as a failing ASSERT returns at once and would leave the connection open.
    const std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// A real store spanning several pages, closed cleanly, for the corruption cases to spoil.
void make_store(const fs::path& p)
{
    auto store = PreferenceStore::open(p, {});
    ASSERT_TRUE(store);
    // No save() here: the store's destructor writes the 300 entries and closes the file on return.
    // Their values alone take 30,000 bytes, which is what makes the file several pages long.
    for (int i = 0; i < 300; ++i) store->set_string("key" + std::to_string(i), std::string(100, 'v'));
}

// "prefs.db.corrupt-YYYYMMDD-HHMMSS", optionally followed by "-N".
bool is_aside_name(const std::string& name)
{
    // Matches the whole name, so "prefs.db.corrupt-20240102-030405" and the same with "-2" pass. A
    // log moved aside with its database ends in "-wal"; the "w" fails the last digit check, so
    // logs are not counted as further copies.
    const std::string prefix = "prefs.db.corrupt-";
    if (name.rfind(prefix, 0) != 0) return false;
    std::size_t i = prefix.size();
    // Advances the shared index i past at most max digits and reports whether there were at least
    // min. A ninth digit in the date is left unread and then fails the test for '-'.
    const auto digits = [&](std::size_t min, std::size_t max) {
        std::size_t n = 0;
        while (i < name.size() && n < max && std::isdigit(static_cast<unsigned char>(name[i]))) ++i, ++n;
        return n >= min;
    };
    // The order matters: the bounds check must come before name[i++], which also steps over the
    // dash for the six digits that follow.
    if (!digits(8, 8) || i >= name.size() || name[i++] != '-' || !digits(6, 6)) return false;
    if (i == name.size()) return true;
    if (name[i++] != '-' || !digits(1, 20)) return false;
    return i == name.size();
}

// Holds the folder, the store path and the notices of one test. notices_ grows over all open()
// calls of that test, so the counts expected later in a test include the earlier ones.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so it needs a writable buffer; afterwards tmpl
        // holds the real folder name.
        std::string tmpl = ::testing::TempDir() + "prefs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = dir_ / "save" / "prefs.db";  // "save" does not exist yet: open() must create it
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Each call makes a separate store on the same path. The callback keeps a pointer to the
    // fixture, so a store must be gone before the fixture is.
    std::unique_ptr<PreferenceStore> open()
    {
        return PreferenceStore::open(path_, [this](const std::string& m) { notices_.push_back(m); });
    }

    // The iterator throws if the store's folder does not exist, so call this only after open() or
    // the test itself has created it.
    std::vector<fs::path> aside_files() const
    {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(path_.parent_path()))
            if (is_aside_name(e.path().filename().string())) found.push_back(e.path());
        return found;
    }

    fs::path dir_;
    fs::path path_;
    std::vector<std::string> notices_;
};

TEST_F(PreferenceStoreTest, MissingAndMistypedKeysGiveDefaults)
{
    auto store = open();
    ASSERT_TRUE(store);
    store->set_int("n", 5);
    store->set_string("s", "text");
    EXPECT_EQ(store->get_int("missing"), 0);
    EXPECT_EQ(store->get_int("missing", 7), 7);
    EXPECT_EQ(store->get_string("missing"), "");
    EXPECT_FALSE(store->has_key("missing"));
    // A value of the other type counts as missing: the caller's default comes back, with no
    // attempt to convert "text" to a number or 5 to "5".
    EXPECT_EQ(store->get_int("s"), 0);
    EXPECT_EQ(store->get_int("s", -3), -3);
    EXPECT_EQ(store->get_string("n"), "");
    EXPECT_TRUE(notices_.empty());
}

// Keys that trip up naive code: case, emptiness, SQL metacharacters (only binding keeps
// them harmless), an embedded NUL (lost by strlen-style binding), non-ASCII, length.
TEST_F(PreferenceStoreTest, AwkwardKeysAndValuesSurviveReopen)
{
    // The nine keys are distinct only if kept whole and case-sensitive. "a\0b" needs its explicit
    // length of 3; cut at the NUL it would become "a" and clash with the next entry.
    const Entries expected_writes = {
        {"UserConsent", 1},
        {"userConsent", 2},
        {"", 3},
        {"x'); DROP TABLE prefs;--", "y'); DELETE FROM prefs;--"},
        {std::string("a\0b", 3), std::numeric_limits<std::int32_t>::min()},
        {"a", std::numeric_limits<std::int32_t>::max()},
        {"ключ", "значение \"quoted\""},
        {std::string(2000, 'k'), std::string(100000, 'v')},
        {"empty text", ""},
    };
    {
        auto store = open();
        ASSERT_TRUE(store);
        for (const auto& [key, value] : expected_writes) {
            if (const auto* i = std::get_if<std::int32_t>(&value))
                store->set_int(key, *i);
            else
                store->set_string(key, std::get<std::string>(value));
        }
        EXPECT_EQ(store->unsaved_changes(), expected_writes.size());
    }
    // entries() is expected in key order, so the list is sorted through a map before the
    // comparison.
    const std::map<std::string, PreferenceStore::Value> sorted(expected_writes.begin(), expected_writes.end());
    auto reopened = open();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->entries(), Entries(sorted.begin(), sorted.end()));
    EXPECT_EQ(reopened->unsaved_changes(), 0u);
    EXPECT_TRUE(notices_.empty());
}

TEST_F(PreferenceStoreTest, ReplacementsAndDeletesSurviveReopen)
{
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->set_int("a", 5);
        store->set_string("b", "old");
        store->set_int("c", 1);
        store->set_int("d", 4);
        store->save();

        store->set_int("a", 5);  // unchanged: not pending
        EXPECT_EQ(store->unsaved_changes(), 0u);
        store->set_string("a", "now text");
        store->set_int("b", 42);
        store->set_int("b", 43);  // same key twice counts once
        store->delete_key("c");
        store->delete_key("never there");
        store->delete_key("d");
        store->set_int("d", 4);  // deleted then restored
        EXPECT_FALSE(store->has_key("c"));
        // The four are a, b, c and d. "never there" adds nothing because there was nothing to
        // delete, while d still counts although it is back at its saved value of 4.
        EXPECT_EQ(store->unsaved_changes(), 4u);
    }
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->entries(), (Entries{{"a", "now text"}, {"b", 43}, {"d", 4}}));
}

TEST_F(PreferenceStoreTest, ChangesReachTheFileOnlyOnSaveOrDestruction)
{
    auto writer = open();
    ASSERT_TRUE(writer);
    writer->set_int("k", 1);
    // This second store reads the file while the writer still holds its change, and closes again
    // at the end of the statement.
    EXPECT_FALSE(open()->has_key("k"));

    writer->save();
    EXPECT_EQ(writer->unsaved_changes(), 0u);
    EXPECT_EQ(open()->get_int("k"), 1);

    writer->set_int("k", 2);
    writer.reset();
    EXPECT_EQ(open()->get_int("k"), 2);
}

// A save must not rewrite keys it did not change: another writer's value stays.
TEST_F(PreferenceStoreTest, SaveWritesOnlyChangedKeys)
{
    auto store = open();
    ASSERT_TRUE(store);
    store->set_int("mine", 1);
    store->set_int("theirs", 2);
    store->save();
    // Changes the file behind the open store, which last saved 2 for this key. If the next save
    // wrote every key instead of just "mine", the 99 would be overwritten.
    raw_sql(path_, "UPDATE prefs SET ival = 99 WHERE key = 'theirs'");
    store->set_int("mine", 5);
    store->save();
    store.reset();
    EXPECT_EQ(open()->entries(), (Entries{{"mine", 5}, {"theirs", 99}}));
}

TEST_F(PreferenceStoreTest, KilledProcessKeepsExactlyTheSavedValues)
{
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    // The child must leave through a signal or _exit. Returning would run TearDown in the child,
    // deleting the folder the parent is about to inspect, and then carry on with the remaining
    // tests.
    if (pid == 0) {
        auto store = PreferenceStore::open(path_, {});
        if (!store) _exit(1);
        store->set_int("a", 1);
        store->set_string("b", "kept");
        store->set_int("c", 3);
        store->save();
        store->set_int("a", 2);
        store->delete_key("b");
        store->set_int("unsaved", 4);
        // SIGKILL cannot be caught, so no destructor runs and the three changes since save() have
        // no chance to be written. The _exit(2) is reached only if raise fails.
        raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->entries(), (Entries{{"a", 1}, {"b", "kept"}, {"c", 3}}));
    EXPECT_TRUE(notices_.empty());
}

// A child saves generation after generation of 200 keys and is killed at a random point,
// usually mid-save. Every key must hold the same generation (one transaction per save),
// and at least the last one the child reported as saved.
TEST_F(PreferenceStoreTest, KillDuringSavesLeavesOneWholeGeneration)
{
    constexpr int kKeys = 200;
    // The fixed seed repeats the number of saves awaited in each round; where in a save the kill
    // lands still depends on timing.
    std::mt19937 rng(1234);
    for (int round = 0; round < 5; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            close(fds[0]);
            auto store = PreferenceStore::open(path_, {});
            if (!store) _exit(1);
            // Carries on from the generation the previous round left in the file. In the first
            // round k0 is missing and reads as 0, so generations start at 1 and an acked of 0 can
            // mean that nothing was reported.
            for (std::int32_t gen = store->get_int("k0") + 1;; ++gen) {
                for (int k = 0; k < kKeys; ++k) store->set_int("k" + std::to_string(k), gen);
                store->save();
                // Reported only after save() has returned, so a number read by the parent stands
                // for a finished save.
                if (write(fds[1], &gen, sizeof gen) != sizeof gen) _exit(3);
            }
        }
        // The parent must drop its copy of the write end. Otherwise the draining loop after the
        // kill would never see end of file and would block for good.
        close(fds[1]);
        const int acks_wanted = 1 + static_cast<int>(rng() % 4);
        std::int32_t acked = 0;
        std::int32_t next = 0;
        for (int i = 0; i < acks_wanted && read(fds[0], &next, sizeof next) == sizeof next; ++i) acked = next;
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        while (read(fds[0], &next, sizeof next) == sizeof next) acked = next;  // acks sent before the kill landed
        close(fds[0]);
        ASSERT_GT(acked, 0) << "child status " << status;

        auto store = open();
        ASSERT_TRUE(store);
        const std::int32_t gen = store->get_int("k0");
        EXPECT_GE(gen, acked);
        // The child may die after committing a generation but before reporting it. With 7 as the
        // last report, the file may hold 7 or 8, but not 9, since 8 would have been reported
        // before 9 was begun.
        EXPECT_LE(gen, acked + 1);
        for (int k = 0; k < kKeys; ++k) ASSERT_EQ(store->get_int("k" + std::to_string(k)), gen) << "key k" << k;
        ASSERT_EQ(store->entries().size(), static_cast<std::size_t>(kKeys));
    }
    EXPECT_TRUE(notices_.empty());
}

// The file size limit makes the write-ahead log hit "disk full" during save.
TEST_F(PreferenceStoreTest, FailedSaveIsReportedAndRetried)
{
    const std::string big(256 * 1024, 'x');
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    // The size limit and the ignored signal apply to the whole process, so they are set in a
    // child. Its exit code tells the parent which step failed.
    if (pid == 0) {
        int notices = 0;
        auto store = PreferenceStore::open(path_, [&](const std::string&) { ++notices; });
        if (!store) _exit(1);
        store->set_int("base", 1);
        store->save();
        std::signal(SIGXFSZ, SIG_IGN);  // get EFBIG from write() instead of dying
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Lowers only the soft limit to 64 KiB, well under the 256 KiB value. Keeping the hard
        // limit lets the process raise the soft one again without privileges.
        const rlimit tight{64 * 1024, limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tight);
        store->set_string("big", big);
        store->save();
        if (notices != 1) _exit(2);
        // After the failed save the change must still be pending and readable from memory, or the
        // retry below would have nothing to write.
        if (store->unsaved_changes() != 1 || store->get_string("big") != big) _exit(3);
        setrlimit(RLIMIT_FSIZE, &limit);
        store->save();
        if (notices != 2 || store->unsaved_changes() != 0) _exit(4);  // the failure, then that it recovered
        store.reset();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
    ASSERT_EQ(WEXITSTATUS(status), 0);

    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->get_int("base"), 1);
    EXPECT_EQ(store->get_string("big"), big);
}

// One way to spoil a store file. make is a plain function pointer, so the lambdas in the table
// cannot capture; it expects the parent folder to exist already.
struct BadFile {
    const char* name;
    void (*make)(const fs::path& path);
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const BadFile& bad, std::ostream* os) { *os << bad.name; }

class CorruptStoreTest : public PreferenceStoreTest, public ::testing::WithParamInterface<BadFile> {};

const BadFile kBadFiles[] = {
    {"RandomBytes",
     [](const fs::path& p) {
         std::mt19937 rng(42);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         write_bytes(p, bytes);
     }},
    {"ForeignDatabase",
     [](const fs::path& p) {
         raw_sql(p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('ann', 10);");
     }},
    {"PrefsTableWithoutStoreMarker",
     [](const fs::path& p) {
         raw_sql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, sval "
                    "TEXT); INSERT INTO prefs VALUES('k', 0, 1, NULL);");
     }},
    {"StoreMarkerWithOtherColumns",
     [](const fs::path& p) {
         make_store(p);
         raw_sql(p, "ALTER TABLE prefs ADD COLUMN extra TEXT;");
     }},
    {"StoreWithExtraTable",
     [](const fs::path& p) {
         make_store(p);
         raw_sql(p, "CREATE TABLE other(x);");
     }},
    {"StoreWithMalformedRow",
     [](const fs::path& p) {
         make_store(p);
         raw_sql(p, "UPDATE prefs SET kind = 7 WHERE key = 'key3';");
     }},
    {"StoreWithOutOfRangeInt",
     [](const fs::path& p) {
         make_store(p);
         // 4294967296 is 2^32, one past what 32 unsigned bits hold. Cut to 32 bits it would read
         // as a plausible 0, so the range has to be checked before narrowing.
         raw_sql(p, "UPDATE prefs SET kind = 0, ival = 4294967296, sval = NULL WHERE key = 'key3';");
     }},
    {"TruncatedStore",
     [](const fs::path& p) {
         make_store(p);
         // make_store has closed the store by now, so the cut removes half of the database's own
         // pages while the header at the start of the file survives.
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
};

TEST_P(CorruptStoreTest, IsMovedAsideIntactAndReplacedByAnEmptyStore)
{
    fs::create_directories(path_.parent_path());
    GetParam().make(path_);
    notices_.clear();
    const std::string original = read_bytes(path_);
    ASSERT_FALSE(original.empty());

    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->entries().empty());
    const auto aside = aside_files();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_bytes(aside[0]), original);
    ASSERT_EQ(notices_.size(), 1u);
    // The closing quote matters: the aside path begins with the store's path, so without it the
    // aside name alone would satisfy this search.
    EXPECT_NE(notices_[0].find(path_.string() + "'"), std::string::npos) << notices_[0];
    EXPECT_NE(notices_[0].find(aside[0].string()), std::string::npos) << notices_[0];
    EXPECT_EQ(notices_[0].find('\n'), std::string::npos);

    store->set_int("after", 1);
    store.reset();
    // The replacement must be an ordinary store: reopening it finds the new value, with no second
    // notice and no second copy moved aside.
    EXPECT_EQ(open()->entries(), (Entries{{"after", 1}}));
    EXPECT_EQ(notices_.size(), 1u);
    EXPECT_EQ(aside_files().size(), 1u);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(BadFiles, CorruptStoreTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A foreign database copied mid-write (as after a crash) has its newest rows only in the
// WAL beside it; the WAL must go aside with it, untouched, and not leak into the new store.
TEST_F(PreferenceStoreTest, PendingLogGoesAsideWithTheBadFile)
{
    fs::create_directories(path_.parent_path());
    const fs::path source = dir_ / "foreign.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(source.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE scores(points);"
                           "INSERT INTO scores VALUES(10);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Both copies are taken while the source is still open. Closing its last connection would move
    // the log's rows into the main file and delete the log. Automatic checkpoints are off above
    // for the same reason.
    fs::copy_file(source, path_);
    fs::copy_file(source.string() + "-wal", path_.string() + "-wal");
    sqlite3_close(db);
    const std::string main_bytes = read_bytes(path_);
    const std::string log_bytes = read_bytes(path_.string() + "-wal");
    ASSERT_FALSE(log_bytes.empty());

    auto store = open();
    ASSERT_TRUE(store);
    ASSERT_EQ(notices_.size(), 1u);
    const auto aside = aside_files();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_bytes(aside[0]), main_bytes);
    // SQLite finds a log by its database's name plus "-wal", so the log has to take the new aside
    // name for its rows to remain readable.
    EXPECT_EQ(read_bytes(aside[0].string() + "-wal"), log_bytes);
    store->set_int("k", 1);
    store.reset();
    EXPECT_EQ(open()->entries(), (Entries{{"k", 1}}));
    EXPECT_EQ(notices_.size(), 1u);
}

// Two bad files within the same second must not share (and overwrite) one aside name.
TEST_F(PreferenceStoreTest, EveryCorruptCopyIsKept)
{
    fs::create_directories(path_.parent_path());
    const std::vector<std::string> garbage = {std::string(5000, 'A'), std::string(5000, 'B'), std::string(5000, 'C')};
    for (const std::string& bytes : garbage) {
        write_bytes(path_, bytes);
        ASSERT_TRUE(open());
    }
    std::vector<std::string> kept;
    for (const auto& p : aside_files()) kept.push_back(read_bytes(p));
    // Directory order is unspecified, so the copies are sorted; garbage is already in ascending
    // order (A, B, C).
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, garbage);
    EXPECT_EQ(notices_.size(), garbage.size());
}

// A crash between creating the file and committing its schema leaves an empty file;
// that is a new store, not a corrupt one.
TEST_F(PreferenceStoreTest, EmptyFileBecomesAStoreSilently)
{
    fs::create_directories(path_.parent_path());
    write_bytes(path_, "");
    auto store = open();
    ASSERT_TRUE(store);
    store->set_int("k", 1);
    store.reset();
    EXPECT_EQ(open()->get_int("k"), 1);
    EXPECT_TRUE(notices_.empty());
    EXPECT_TRUE(aside_files().empty());
}

// A store held by another process is live data: report it, never move it aside.
TEST_F(PreferenceStoreTest, LockedStoreIsLeftInPlace)
{
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->set_int("k", 1);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &holder), SQLITE_OK);
    // In exclusive locking mode the lock outlives the transaction. The COMMIT below does not
    // release it; closing the holder does, and only then can the store be opened again.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);

    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_NE(notices_[0].find("locked"), std::string::npos) << notices_[0];
    EXPECT_TRUE(aside_files().empty());

    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(open()->get_int("k"), 1);
}

TEST_F(PreferenceStoreTest, UncreatableStoreGivesNullAndOneNotice)
{
    // A regular file stands where the store's folder should be, so the folder cannot be created.
    // This fails for root too, unlike a permission bit.
    write_bytes(dir_ / "plain-file", "x");
    path_ = dir_ / "plain-file" / "prefs.db";
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_NE(notices_[0].find(path_.string()), std::string::npos) << notices_[0];
    EXPECT_EQ(read_bytes(dir_ / "plain-file"), "x");
}

TEST(InMemoryPreferenceStore, WorksWithoutAFile)
{
    auto store = PreferenceStore::in_memory();
    store->set_int("b", 2);
    store->set_string("a", "x");
    store->delete_key("b");
    // Both keys count: b was set and deleted before any save, yet stays a pending change until
    // save() clears the count.
    EXPECT_EQ(store->unsaved_changes(), 2u);
    store->save();
    EXPECT_EQ(store->unsaved_changes(), 0u);
    EXPECT_EQ(store->entries(), (Entries{{"a", "x"}}));
}

}  // namespace
