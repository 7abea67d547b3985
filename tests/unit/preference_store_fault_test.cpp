// The preference store against a machine that misbehaves: a full disk, a read-only folder,
// a file it may not open, failing reads, no memory. A healthy store must come through each
// untouched, with its progress there once the cause is gone.
#include "platform/PreferenceStore.h"
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using tf::PreferenceStore;
using Entries = std::vector<std::pair<std::string, PreferenceStore::Value>>;

namespace {

// What the simulated machine does wrong. Each failing call also sets errno, as the real
// system calls would, so the store's message can say why.
struct Faults {
    int open_rc = 0;          // opening the store file (or, with logs_only, its log files) fails
    bool logs_only = false;
    bool read_only = false;   // a read-only folder: the store opens for reading, nothing can be created
    int read_rc = 0;          // reading the store file fails
    int write_rc = 0;         // every write, truncate and sync fails (a full disk)
    int error_number = 0;     // errno behind the failures
};

Faults g_faults;

// Wraps the default VFS, injecting g_faults. Registered as the default only while a test runs.
struct FaultyFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool main;
};

sqlite3_vfs* g_real = nullptr;

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f)->real; }
bool is_main(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f)->main; }
int fail(int rc)
{
    errno = g_faults.error_number;
    return rc;
}

int f_close(sqlite3_file* f)
{
    const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    sqlite3_free(real(f));
    return rc;
}
int f_read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at)
{
    if (g_faults.read_rc && is_main(f)) return fail(g_faults.read_rc);
    return real(f)->pMethods->xRead(real(f), buf, n, at);
}
int f_write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at)
{
    if (g_faults.write_rc) return fail(g_faults.write_rc);
    return real(f)->pMethods->xWrite(real(f), buf, n, at);
}
int f_truncate(sqlite3_file* f, sqlite3_int64 size)
{
    if (g_faults.write_rc) return fail(g_faults.write_rc);
    return real(f)->pMethods->xTruncate(real(f), size);
}
int f_sync(sqlite3_file* f, int flags)
{
    if (g_faults.write_rc) return fail(SQLITE_IOERR_FSYNC);
    return real(f)->pMethods->xSync(real(f), flags);
}
int f_size(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int f_lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int f_unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int f_check(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int f_control(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int f_sector(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int f_device(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int f_shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out)
{
    // The shared-memory index lives in a file beside the store; a read-only folder cannot hold it.
    if (g_faults.read_only || g_faults.write_rc) return fail(SQLITE_IOERR_SHMOPEN);
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int f_shm_lock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void f_shm_barrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int f_shm_unmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }

const sqlite3_io_methods kMethods = {
    2,        f_close,  f_read,    f_write,   f_truncate,  f_sync,        f_size,      f_lock, f_unlock,
    f_check,  f_control, f_sector, f_device,  f_shm_map,   f_shm_lock,    f_shm_barrier, f_shm_unmap,
    nullptr,  nullptr,
};

int v_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags)
{
    auto* f = reinterpret_cast<FaultyFile*>(file);
    f->base.pMethods = nullptr;
    const bool main = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const bool log = (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
    if (g_faults.open_rc && (g_faults.logs_only ? log : main)) return fail(g_faults.open_rc);
    if (g_faults.read_only) {
        if (log) return fail(SQLITE_CANTOPEN);
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    f->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_real->szOsFile));
    if (!f->real) return SQLITE_NOMEM;
    std::memset(f->real, 0, static_cast<std::size_t>(g_real->szOsFile));
    f->main = main;
    const int rc = g_real->xOpen(g_real, name, f->real, flags, out_flags);
    if (rc != SQLITE_OK) {
        sqlite3_free(f->real);
        return rc;
    }
    f->base.pMethods = &kMethods;
    return SQLITE_OK;
}
int v_delete(sqlite3_vfs*, const char* name, int sync)
{
    if (g_faults.read_only) return fail(SQLITE_IOERR_DELETE);
    return g_real->xDelete(g_real, name, sync);
}
int v_access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int v_full(sqlite3_vfs*, const char* name, int n, char* out) { return g_real->xFullPathname(g_real, name, n, out); }
int v_random(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int v_sleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int v_time(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int v_last_error(sqlite3_vfs*, int, char*) { return errno; }
int v_time64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

sqlite3_vfs g_vfs = {};

using tf::test::read_bytes;

class PreferenceStoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = ::testing::TempDir() + "prefs-fault-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = dir_ / "prefs.db";
        {
            auto store = open();
            ASSERT_TRUE(store);
            store->set_int("level", 7);
            store->set_string("bike", "red");
        }
        ASSERT_TRUE(notices_.empty());
        g_real = sqlite3_vfs_find(nullptr);
        g_vfs = {3, static_cast<int>(sizeof(FaultyFile)), g_real->mxPathname, nullptr, "faulty", nullptr,
                 v_open, v_delete, v_access, v_full, nullptr, nullptr, nullptr, nullptr,
                 v_random, v_sleep, v_time, v_last_error, v_time64, nullptr, nullptr, nullptr};
        ASSERT_EQ(sqlite3_vfs_register(&g_vfs, 1), SQLITE_OK);
    }
    void TearDown() override
    {
        g_faults = {};
        sqlite3_vfs_unregister(&g_vfs);
        fs::remove_all(dir_);
    }

    std::unique_ptr<PreferenceStore> open()
    {
        return PreferenceStore::open(path_, [this](const std::string& m) { notices_.push_back(m); });
    }

    // Nothing beside the store but its own files: no copy moved aside.
    void expect_left_in_place(const std::string& bytes)
    {
        EXPECT_EQ(read_bytes(path_), bytes);
        for (const auto& e : fs::directory_iterator(dir_))
            EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << e.path();
    }

    // Once the machine behaves again, the progress is all there.
    void expect_progress_after_cure()
    {
        g_faults = {};
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->entries(), (Entries{{"bike", "red"}, {"level", 7}}));
    }

    fs::path dir_;
    fs::path path_;
    std::vector<std::string> notices_;
};

struct RefusedCase {
    const char* name;
    Faults faults;
    const char* reason;  // part of the one notice
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedStoreTest : public PreferenceStoreFaultTest, public ::testing::WithParamInterface<RefusedCase> {};

// The file cannot be read at all: the game must not start over with empty progress.
TEST_P(RefusedStoreTest, RefusesWithOneNoticeAndTouchesNothing)
{
    const std::string bytes = read_bytes(path_);
    g_faults = GetParam().faults;
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_NE(notices_[0].find(path_.string()), std::string::npos) << notices_[0];
    EXPECT_NE(notices_[0].find(GetParam().reason), std::string::npos) << notices_[0];
    expect_left_in_place(bytes);
    expect_progress_after_cure();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedStoreTest,
    ::testing::Values(RefusedCase{"NoPermission", {.open_rc = SQLITE_CANTOPEN, .error_number = EACCES},
                                  "Permission denied"},
                      RefusedCase{"ReadError", {.read_rc = SQLITE_IOERR_READ, .error_number = EIO}, "I/O error"},
                      RefusedCase{"OutOfMemory", {.open_rc = SQLITE_NOMEM}, "out of memory"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadOnlyCase {
    const char* name;
    Faults faults;
    const char* reason;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlyStoreTest : public PreferenceStoreFaultTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

// The file can be read but not written: play on with the progress, save nothing, say so
// once at the start and once more only for what is lost at exit.
TEST_P(ReadOnlyStoreTest, PlaysWithTheProgressAndSavesNothing)
{
    const std::string bytes = read_bytes(path_);
    g_faults = GetParam().faults;
    {
        auto store = open();
        ASSERT_TRUE(store) << (notices_.empty() ? "" : notices_[0]);
        EXPECT_EQ(store->entries(), (Entries{{"bike", "red"}, {"level", 7}}));
        ASSERT_EQ(notices_.size(), 1u);
        EXPECT_NE(notices_[0].find(path_.string()), std::string::npos) << notices_[0];
        EXPECT_NE(notices_[0].find(GetParam().reason), std::string::npos) << notices_[0];
        EXPECT_NE(notices_[0].find("nothing will be saved"), std::string::npos) << notices_[0];
        EXPECT_NE(store->save_problem().find(GetParam().reason), std::string::npos) << store->save_problem();

        store->set_int("level", 8);
        store->save();
        store->save();
        EXPECT_EQ(store->get_int("level"), 8);
        EXPECT_EQ(store->unsaved_changes(), 1u);
        EXPECT_EQ(notices_.size(), 1u);
    }
    ASSERT_EQ(notices_.size(), 2u);
    EXPECT_NE(notices_[1].find("1 unsaved change lost"), std::string::npos) << notices_[1];
    EXPECT_EQ(notices_[1].find("retry"), std::string::npos) << notices_[1];
    EXPECT_EQ(notices_[1].find("again"), std::string::npos) << notices_[1];
    expect_left_in_place(bytes);
    expect_progress_after_cure();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReadOnlyStoreTest,
    ::testing::Values(ReadOnlyCase{"ReadOnlyFolder", {.read_only = true, .error_number = EROFS}, "Read-only"},
                      ReadOnlyCase{"DiskFull", {.write_rc = SQLITE_FULL, .error_number = ENOSPC}, "No space left"},
                      ReadOnlyCase{"LogCannotBeCreated",
                                   {.open_rc = SQLITE_CANTOPEN, .logs_only = true, .error_number = ENOSPC},
                                   "No space left"}),
    [](const auto& info) { return std::string(info.param.name); });

// The disk fills while playing: the first failed save is told, the repeats are not, the
// changes stay pending and go in once there is room again.
TEST_F(PreferenceStoreFaultTest, SavesFailingMidRunAreToldOnceAndCatchUp)
{
    g_faults = {};
    auto store = open();
    ASSERT_TRUE(store);
    store->set_int("level", 8);
    g_faults.write_rc = SQLITE_FULL;
    g_faults.error_number = ENOSPC;
    store->save();
    store->save();
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_NE(notices_[0].find("disk is full"), std::string::npos) << notices_[0];
    EXPECT_NE(store->save_problem().find("disk is full"), std::string::npos);
    EXPECT_EQ(store->unsaved_changes(), 1u);

    g_faults = {};
    store->save();
    EXPECT_EQ(store->unsaved_changes(), 0u);
    EXPECT_TRUE(store->save_problem().empty());
    ASSERT_EQ(notices_.size(), 2u);
    store.reset();
    EXPECT_EQ(open()->get_int("level"), 8);
}

// A save that fails as the game closes has no next save: say what is lost, promise nothing.
TEST_F(PreferenceStoreFaultTest, FailedSaveAtExitIsToldOnceAsALoss)
{
    auto store = open();
    ASSERT_TRUE(store);
    store->set_int("level", 9);
    store->set_int("coins", 5);
    g_faults.write_rc = SQLITE_FULL;
    g_faults.error_number = ENOSPC;
    store.reset();
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_NE(notices_[0].find("2 unsaved changes lost"), std::string::npos) << notices_[0];
    EXPECT_EQ(notices_[0].find("again"), std::string::npos) << notices_[0];
    expect_progress_after_cure();
}

// The same through the real file system. Permission bits do not stop root.
TEST_F(PreferenceStoreFaultTest, UnreadableFileAndReadOnlyFolderOnTheRealFileSystem)
{
    if (geteuid() == 0) GTEST_SKIP() << "running as root, which permission bits do not stop";
    const std::string bytes = read_bytes(path_);
    fs::permissions(path_, fs::perms::none);
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_NE(notices_[0].find("Permission denied"), std::string::npos) << notices_[0];
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    expect_left_in_place(bytes);

    notices_.clear();
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    {
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->get_int("level"), 7);
        EXPECT_EQ(notices_.size(), 1u);
    }
    fs::permissions(dir_, fs::perms::owner_all);
    expect_left_in_place(bytes);
    expect_progress_after_cure();
}

}  // namespace
