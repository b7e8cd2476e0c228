/*
 * Tests a preference store kept in an SQLite file: values with types, saving on request, recovery
 * from damaged files, and behaviour under locks and sudden kills. Most tests write through one
 * store, close it and open the file again, so that what they read comes from the disk and not from
 * memory. Other tests reach the file through a plain SQLite connection to damage or lock it. The
 * kill test forks a writer whose file access goes through a counting layer, and talks to it over a
 * pipe with single bytes: 'c' for a finished Save, 'w' for paused and ready to be killed.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <random>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/platform_test_support.h"
#include "engine/platform/sqlite_preference_store.h"

using engine::SqlitePreferenceStore;
using test_support::LogCapture;
using test_support::TempFolder;

namespace {

// ASSERT macros return without a value, so they can't be used in a function that returns one. A
// failure is recorded with EXPECT and gives a null pointer, which the caller has to check before
// using the store.
std::unique_ptr<SqlitePreferenceStore> OpenOrFail(const std::filesystem::path& file) {
    auto store = SqlitePreferenceStore::Open(file);
    EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error());
    return store.ok() ? std::move(*store) : nullptr;
}

}  // namespace

TEST(SqlitePreferenceStore, TypedValuesPersistAndWrongTypesReadAsDefaults) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    {
        // The block closes this store before the file is opened again, so the reads below show
        // what was saved.
        auto store = OpenOrFail(file);
        ASSERT_TRUE(store);
        store->SetInt("pd_level", 12);
        store->SetFloat("P_Total", 4.99f);
        store->SetString("Device", "abc");
        store->SetString("gone", "x");
        store->DeleteKey("gone");
        ASSERT_TRUE(store->Save().ok());
    }
    auto store = OpenOrFail(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("pd_level"), 12);
    EXPECT_EQ(store->GetFloat("P_Total"), 4.99f);
    EXPECT_EQ(store->GetString("Device"), "abc");
    EXPECT_FALSE(store->HasKey("gone"));

    // A read of another type, or of a missing key, gets the caller's default.
    EXPECT_EQ(store->GetInt("Device", 7), 7);
    EXPECT_EQ(store->GetString("pd_level", "none"), "none");
    EXPECT_EQ(store->GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store->GetInt("SoundBGM", 1), 1);
    EXPECT_EQ(store->GetString("LastLoginDateTime"), "");

    // After DeleteAll and one new value, the saved file must hold "after" and nothing of the first
    // run, which shows that the deletion itself is saved.
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("pd_level"));
    store->SetInt("after", 1);
    ASSERT_TRUE(store->Save().ok());
    // Without the reset, the assignment below would open the second store while the first still
    // has the file open.
    store.reset();
    store = OpenOrFail(file);
    EXPECT_FALSE(store->HasKey("Device"));
    EXPECT_EQ(store->GetInt("after"), 1);
}

TEST(SqlitePreferenceStore, ChangesReachTheFileOnlyOnSave) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    auto writer = OpenOrFail(file);
    writer->SetInt("a", 1);
    writer->SetInt("b", 2);
    EXPECT_TRUE(writer->HasKey("a"));
    // A second store on the same file sees just what has been committed, while the writer already
    // sees its own unsaved value.
    EXPECT_FALSE(OpenOrFail(file)->HasKey("a"));
    ASSERT_TRUE(writer->Save().ok());
    auto reader = OpenOrFail(file);
    EXPECT_EQ(reader->GetInt("a"), 1);
    EXPECT_EQ(reader->GetInt("b"), 2);
}

TEST(SqlitePreferenceStore, UnusableFilesAreMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path&);
        bool keptByteForByte;  // a database file is touched by the attempt to open it
    };
    const Case cases[] = {
        {"garbage",
         [](const std::filesystem::path& file) { test_support::WriteFile(file, std::string(5000, 'x')); },
         true},
        {"truncated header",
         [](const std::filesystem::path& file) {
             // The explicit length of 16 keeps the zero byte that ends the SQLite signature;
             // without it the string would stop at 15 characters. With 84 more bytes the file is
             // 100 bytes long, exactly an SQLite header with no page content after it.
             test_support::WriteFile(file, std::string("SQLite format 3\0", 16) + std::string(84, '\x01'));
         },
         true},
        {"foreign table",
         [](const std::filesystem::path& file) {
             // The table has the expected name but other columns, so looking for the name alone
             // would not be enough to reject this file.
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs (a, b)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         false},
        // A store that was there holds the table: an empty file or one without it is damaged, not new.
        {"empty file", [](const std::filesystem::path& file) { test_support::WriteFile(file, ""); }, false},
        {"no prefs table",
         [](const std::filesystem::path& file) {
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE other (a)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto file = folder / "prefs.db";
        c.make(file);
        // Has to be read before the store opens, since opening moves the file away and puts a new
        // one at its path.
        const std::string before = test_support::ReadFile(file);
        LogCapture log;
        auto store = OpenOrFail(file);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->MovedAside().has_value());
        EXPECT_TRUE(std::filesystem::exists(*store->MovedAside()));
        if (c.keptByteForByte) {
            // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of raw bytes.
            EXPECT_TRUE(test_support::ReadFile(*store->MovedAside()) == before)
                << "the moved file was changed";
        }
        EXPECT_EQ(log.CountContaining("error prefs: the preference file"), 1);
        store->SetString("fresh", "yes");
        ASSERT_TRUE(store->Save().ok());
        store.reset();
        EXPECT_EQ(OpenOrFail(file)->GetString("fresh"), "yes");
    }
}

namespace {

constexpr int KEY_COUNT = 48;

// The generation and the key are both part of the text, so a value from another commit or under
// another key can't pass for the right one. Payload(3, 1) is "3:1:" followed by 3000 times 'b'.
// With 48 keys one commit carries more than 144,000 bytes.
std::string Payload(int generation, int key) {
    // Large enough that one commit spans dozens of pages.
    return std::to_string(generation) + ":" + std::to_string(key) + ":" +
           std::string(3000, static_cast<char>('a' + key));
}

// A pass-through SQLite file system for the child process. It counts every write and sync; at the
// chosen one it tells the parent ('w') and waits to be killed, so the kill lands exactly between two
// writes of a commit or a checkpoint.
namespace pause_vfs {

sqlite3_vfs* real = nullptr;
// SQLite keeps the pointers to the registered file system and its method table, so both have
// static storage and outlive every connection.
sqlite3_vfs shim;
sqlite3_io_methods methods;
long stepsLeft = 0;
int signalFd = -1;

// SQLite handles this object as a plain sqlite3_file, so base must stay the first member for the
// casts to hold. The real file's own object lies directly behind this struct, in the same block of
// memory, and inner points to it.
struct File {
    sqlite3_file base;
    sqlite3_file* inner;
};

sqlite3_file* Inner(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->inner;
}

// Runs before the write or sync it counts, so the operation at which it stops has not happened
// yet: with stepsLeft at 1, the first write is held back. The byte goes out before the wait,
// because the parent kills only after reading it. The loop is needed since pause returns after a
// handled signal.
void Step() {
    if (--stepsLeft == 0) {
        const char byte = 'w';
        if (write(signalFd, &byte, 1) != 1) {
            // _exit skips the exit handlers and buffered output that the child inherited from the
            // test process.
            _exit(6);
        }
        for (;;) {
            pause();
        }
    }
}

int Close(sqlite3_file* f) {
    return Inner(f)->pMethods->xClose(Inner(f));
}
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return Inner(f)->pMethods->xRead(Inner(f), b, n, o);
}
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    Step();
    return Inner(f)->pMethods->xWrite(Inner(f), b, n, o);
}
// Passed on without counting, like the other calls that neither write nor sync, so the process is
// not stopped directly before a truncation.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Inner(f)->pMethods->xTruncate(Inner(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    Step();
    return Inner(f)->pMethods->xSync(Inner(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Inner(f)->pMethods->xFileSize(Inner(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Inner(f)->pMethods->xLock(Inner(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Inner(f)->pMethods->xUnlock(Inner(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Inner(f)->pMethods->xFileControl(Inner(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Inner(f)->pMethods->xSectorSize(Inner(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Inner(f)->pMethods->xShmMap(Inner(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Inner(f)->pMethods->xShmBarrier(Inner(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag);
}

// SQLite allocates szOsFile bytes for the file, which Install makes large enough for the wrapper
// and the real object behind it. The real file system gets itself as first argument, not the shim.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* wrapped = reinterpret_cast<File*>(file);
    wrapped->inner = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    const int code = real->xOpen(real, name, wrapped->inner, flags, outFlags);
    // SQLite calls xClose on a file whose pMethods is set, even if opening it failed. Copying the
    // null or non-null state of the inner file makes sure that Close runs just when there is
    // something to close.
    wrapped->base.pMethods = wrapped->inner->pMethods != nullptr ? &methods : nullptr;
    return code;
}

// Makes the shim the default file system of this (child) process.
void Install(long steps, int fd) {
    stepsLeft = steps;
    signalFd = fd;
    // The real default must be looked up before the shim is registered as default, or the shim
    // would find itself and call itself without end.
    real = sqlite3_vfs_find(nullptr);
    // The copy takes over the functions for deleting, checking and naming files, together with the
    // private data pointer they may rely on. Only the name, the object size and xOpen are
    // replaced.
    shim = *real;
    shim.zName = "pause_vfs";
    shim.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    shim.xOpen = Open;
    // Version 2 of the method table has the shared-memory functions that WAL mode needs. The two
    // null entries belong to version 3 and are not called at this version.
    methods = sqlite3_io_methods{2,
                                 Close,
                                 Read,
                                 Write,
                                 Truncate,
                                 Sync,
                                 FileSize,
                                 Lock,
                                 Unlock,
                                 CheckReservedLock,
                                 FileControl,
                                 SectorSize,
                                 DeviceCharacteristics,
                                 ShmMap,
                                 ShmLock,
                                 ShmBarrier,
                                 ShmUnmap,
                                 nullptr,
                                 nullptr};
    sqlite3_vfs_register(&shim, 1);
}

}  // namespace pause_vfs

// Runs in the child: commits generation after generation, writing 'c' after each Save returns.
[[noreturn]] void RunWriter(const std::filesystem::path& file, long pauseAtStep, int signalFd) {
    // Must come before the store is opened, so that its files go through the shim. Writes and
    // syncs made while opening count as steps too.
    pause_vfs::Install(pauseAtStep, signalFd);
    auto opened = SqlitePreferenceStore::Open(file);
    if (!opened) {
        _exit(3);
    }
    SqlitePreferenceStore& store = **opened;
    // Goes on from the generation found in the file; in a new file the default of -1 makes the
    // first one 0. Each generation rewrites every payload key, so a half-applied commit would
    // leave values of two generations side by side.
    for (int generation = store.GetInt("gen", -1) + 1;; ++generation) {
        for (int key = 0; key < KEY_COUNT; ++key) {
            store.SetString("k" + std::to_string(key), Payload(generation, key));
        }
        store.SetFloat("half", generation * 0.5f);
        // The key exists after odd generations and is gone after even ones, so deletions are
        // checked as part of the same commit as the new values.
        if (generation % 2 == 0) {
            store.DeleteKey("odd");
        } else {
            store.SetInt("odd", generation);
        }
        store.SetInt("gen", generation);
        if (!store.Save().ok()) {
            _exit(4);
        }
        const char byte = 'c';
        if (write(signalFd, &byte, 1) != 1) {
            _exit(5);
        }
    }
}

}  // namespace

// A real child process writes preferences and is killed with SIGKILL in the middle of writing, at a
// different write or sync each round (of a commit or of a WAL checkpoint). Every reopen must find
// exactly the last finished Save or the one in flight, never a broken file or a mix of the two.
TEST(SqlitePreferenceStore, KilledWriterLeavesTheLastOrTheNextCommit) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    // The fixed seed gives the same series of kill points on each run with the same standard
    // library, so a failing round can be repeated.
    std::mt19937 random(20240611);
    // A commit takes about fifty steps; the range reaches past the first WAL checkpoint.
    std::uniform_int_distribution<long> pauseAt(1, 2000);
    int committed = -1;
    for (int round = 0; round < 40; ++round) {
        const long step = pauseAt(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed at write or sync " + std::to_string(step));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            RunWriter(file, step, pipeFds[1]);
        }
        // The parent must give up its copy of the write end. Otherwise read would wait forever if
        // the child stopped by itself, instead of reporting the end of the pipe.
        close(pipeFds[1]);
        int acks = 0;
        char byte = 0;
        bool paused = false;
        // Bytes arrive in the order they were written, so every 'c' sent before the pause is
        // counted by the time 'w' is read. If the child exits early, read returns 0 and paused
        // stays false.
        while (!paused && read(pipeFds[0], &byte, 1) == 1) {
            acks += byte == 'c' ? 1 : 0;
            paused = byte == 'w';
        }
        kill(child, SIGKILL);
        int status = 0;
        // Waiting until the child is gone makes sure that its file locks are released before the
        // store is opened here.
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        ASSERT_TRUE(paused) << "the writer stopped by itself, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        auto store = OpenOrFail(file);
        ASSERT_TRUE(store);
        ASSERT_FALSE(store->MovedAside().has_value()) << "the kill left an unusable file";
        const int generation = store->GetInt("gen", -1);
        // With committed at 5 and 3 acks, the child finished generations 6, 7 and 8, so the file
        // must hold at least 8. It may hold 9 if the kill came inside a Save whose commit had
        // already taken effect. In the first round, -1 and no acks allow -1 or 0.
        EXPECT_GE(generation, committed + acks) << "a finished Save was lost";
        EXPECT_LE(generation, committed + acks + 1);
        // A generation of -1 means that the child was stopped before its first commit took effect,
        // so there are no values to compare.
        if (generation >= 0) {
            for (int key = 0; key < KEY_COUNT; ++key) {
                ASSERT_TRUE(store->GetString("k" + std::to_string(key)) == Payload(generation, key))
                    << "key k" << key << " does not belong to generation " << generation;
            }
            EXPECT_EQ(store->GetFloat("half"), generation * 0.5f);
            EXPECT_EQ(store->HasKey("odd"), generation % 2 == 1);
        }
        // The next child continues from the generation in the file, so the next round has to count
        // from it too, even when that one was not acknowledged.
        committed = generation;
    }
    // Guards against a test that passes without testing much: the rounds together must get past
    // generation 40, more than one commit a round on average.
    EXPECT_GT(committed, 40);
}

namespace {

// Works on the file through its own connection, past the store. The ASSERT leaves just this
// function, so the calling test goes on after a failure here.
void Exec(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// The value column has no declared type, so SQLite keeps what is inserted as it is: 41 stays a
// number and x'4142' a blob.
constexpr const char* PREFS_TABLE =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;";

}  // namespace

TEST(SqlitePreferenceStore, AValueOfAnotherTypeThanItsKindIsReadAsTextAndLoggedByName) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    Exec(file, (std::string(PREFS_TABLE) +
                "INSERT INTO prefs VALUES ('pd_level', 2, 41), ('pd_money', 2, x'4142'), ('count', 0, 'abc'),"
                "('pd_select', 2, NULL);")
                   .c_str());
    // Set up before opening, so that complaints made while the file is being read are counted as
    // well.
    LogCapture log;
    auto store = OpenOrFail(file);
    ASSERT_TRUE(store);
    // The rows pair a kind with a value of another type. The number 41 comes back as the text
    // "41", and the bytes 0x41 0x42 as "AB". The text 'abc' is no number, so GetInt gives the
    // default, and NULL counts as no value at all.
    EXPECT_EQ(store->GetString("pd_level", "absent"), "41");
    EXPECT_EQ(store->GetString("pd_money", "absent"), "AB");
    EXPECT_EQ(store->GetInt("count", -1), -1);
    EXPECT_FALSE(store->HasKey("pd_select"));
    for (const char* key : {"pd_level", "pd_money", "count", "pd_select"}) {
        EXPECT_EQ(log.CountContaining(std::string("stored preference \"") + key + "\""), 1) << key;
    }
}

TEST(SqlitePreferenceStore, AFileThatRefusesSavesIsMovedAsideAndAFreshOneTakesEveryValue) {
    struct Case {
        const char* name;
        const char* schema;  // run on the file while the store has it open, or before it is opened
        bool beforeOpen;
    };
    // The cases refuse a save in different ways. Inserting into a view fails with an error, as
    // does RAISE(ABORT), but RAISE(IGNORE) skips the row while the statement still succeeds, so a
    // store that trusts the result code alone would lose the value unnoticed.
    const Case cases[] = {
        {"view at open",
         "DROP TABLE prefs; CREATE TABLE real_prefs (key, kind, value); CREATE VIEW prefs AS SELECT * FROM "
         "real_prefs;",
         true},
        {"silent trigger at open",
         "CREATE TRIGGER drop_saves BEFORE INSERT ON prefs BEGIN SELECT RAISE(IGNORE); END;", true},
        {"view while running",
         "DROP TABLE prefs; CREATE TABLE real_prefs (key, kind, value);"
         "CREATE VIEW prefs AS SELECT * FROM real_prefs;",
         false},
        {"refusing trigger while running",
         "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto file = folder / "prefs.db";
        {
            auto first = OpenOrFail(file);
            first->SetString("kept", "from before");
            ASSERT_TRUE(first->Save().ok());
        }
        if (c.beforeOpen) Exec(file, c.schema);
        LogCapture log;
        auto store = OpenOrFail(file);
        ASSERT_TRUE(store);
        // In the view case this drops the table that held "kept", so the value can reach the fresh
        // file only from what the store read when it opened.
        if (!c.beforeOpen) Exec(file, c.schema);
        store->SetString("new", "value");
        const auto saved = store->Save();
        EXPECT_TRUE(saved.ok()) << saved.error();
        // Asked after the Save, so the test does not fix whether the file is moved while opening
        // or while saving.
        ASSERT_TRUE(store->MovedAside().has_value());
        EXPECT_TRUE(std::filesystem::exists(*store->MovedAside()));
        EXPECT_GE(log.CountContaining("error prefs: the preference file"), 1);
        store.reset();
        auto reopened = OpenOrFail(file);
        EXPECT_FALSE(reopened->MovedAside().has_value());
        EXPECT_EQ(reopened->GetString("new", ""), "value");
        // What the first file held before it went wrong is only lost when it was unreadable at open.
        EXPECT_EQ(reopened->GetString("kept", ""), c.beforeOpen ? "" : "from before");
    }
}

TEST(SqlitePreferenceStore, ASaveMeetingAnotherProgramsLockKeepsItsChangesUntilTheLockGoes) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    auto store = OpenOrFail(file);
    ASSERT_TRUE(store);
    store->SetInt("pd_level", 3);
    ASSERT_TRUE(store->Save().ok());

    // Another program (a second copy, a backup tool) holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The empty transaction changes nothing in the file but keeps other connections from writing
    // until its COMMIT.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    store->SetInt("pd_level", 4);
    // Repeated failures must neither drop the pending change nor, as checked further down, have
    // the file moved aside as if it were damaged.
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(store->Save().ok());
        ASSERT_TRUE(store->UnsavedChanges().has_value());
    }
    EXPECT_EQ(store->GetInt("pd_level"), 4);                              // kept in memory
    EXPECT_EQ(log.CountContaining("another program holds the file"), 1);  // said once, not per retry

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // No value is set again before this Save, so the 4 read at the end must come from the change
    // kept through the three failed attempts.
    ASSERT_TRUE(store->Save().ok());
    EXPECT_FALSE(store->UnsavedChanges().has_value());
    EXPECT_FALSE(store->MovedAside().has_value());
    store.reset();
    EXPECT_EQ(OpenOrFail(file)->GetInt("pd_level"), 4);
}
