// Faults around a run: an output that cannot be written, an input that
// shrinks or vanishes while it is read, a database file that cannot be used,
// and a compaction file left over from an earlier run. Each ends with a clear
// message, and what was there before (the database, the files already
// written) keeps its bytes.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/run_state.h"
#include "run/run_driver.h"
#include "store/database.h"
#include "tests/faults/converter_run.h"
#include "tests/run/run_fixture.h"
#include "tests/support/killed_process.h"
#include "tests/support/scripted_port.h"

namespace lw::test {
namespace {

bool RunningAsRoot() {
  return ::geteuid() == 0;
}

// Every recipe of the input, by its title, is either in the output or in the
// leftover file: nothing is lost.
void EachTitleKept(const std::vector<std::string>& titles, const std::string& out,
                   const std::string& leftover) {
  for (const std::string& t : titles) {
    std::string converted = t.substr(0, 1);
    for (size_t i = 1; i < t.size(); ++i) converted += static_cast<char>(t[i] - 'A' + 'a');
    EXPECT_TRUE(out.find("Title: " + converted) != std::string::npos ||
                leftover.find(t) != std::string::npos)
        << t << " is lost";
  }
}

// ------------------------------------------------------------ output faults

using OutputFaultTest = ConverterTest;

TEST_F(OutputFaultTest, FullDiskFailsTheRunAndTheLeftoverKeepsTheInput) {
  const std::vector<std::string> titles = {"FIRSTCAKE", "SECONDCAKE", "THIRDCAKE"};
  std::string in;
  for (const std::string& t : titles) in += RecipePosting(t) + kSeparatorLine;
  WriteBytes(Path("in.txt"), in);

  const ConvertResult r =
      Convert({"--overwrite", "--leftover", Path("left.txt"), Path("in.txt"), "/dev/full"});
  EXPECT_EQ(r.status, 5) << r.err;
  EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Conversion Complete!"), std::string::npos) << r.err;
  EXPECT_EQ(ReadBytes(Path("in.txt")), in);
  EachTitleKept(titles, "", ReadBytes(Path("left.txt")));
}

// Output goes to the file in blocks of many postings. A block that cannot be
// written loses none of the postings whose output it held: the leftover file
// starts with them, as the input has them. Here the first block fails in the
// middle of the input, and later when the run pauses for a recipe without a
// title, with the output of the postings before it still waiting.
TEST_F(OutputFaultTest, FullDiskLosesNoPostingOfAnUnwrittenBlock) {
  std::vector<std::string> titles;
  std::string in;
  for (int i = 0; i < 400; ++i) {
    titles.push_back(std::string("CAKE") + static_cast<char>('A' + i / 26 % 26) +
                     static_cast<char>('A' + i % 26));
    in += RecipePosting(titles.back()) + kSeparatorLine;
  }
  WriteBytes(Path("in.txt"), in);
  ConvertResult r =
      Convert({"--overwrite", "--leftover", Path("left.txt"), Path("in.txt"), "/dev/full"});
  EXPECT_EQ(r.status, 5) << r.err;
  EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
  std::string leftover = ReadBytes(Path("left.txt"));
  EXPECT_EQ(leftover.substr(0, in.size() / 4), in.substr(0, in.size() / 4))
      << "the leftover starts with the input's first posting, unchanged";
  EachTitleKept(titles, "", leftover);

  const std::string untitled =
      CrLf({"from cook", "", "1 c flour", "2 tb sugar", "", "stir in the untitledmark."});
  in = RecipePosting("FIRSTPIE") + kSeparatorLine + untitled + kSeparatorLine +
       RecipePosting("LASTPIE");
  WriteBytes(Path("in.txt"), in);
  r = Convert({"--overwrite", "--leftover", Path("left.txt"), Path("in.txt"), "/dev/full"});
  EXPECT_EQ(r.status, 5) << r.err;
  leftover = ReadBytes(Path("left.txt"));
  EXPECT_EQ(leftover.find(RecipePosting("FIRSTPIE")), 0u) << leftover;
  EXPECT_NE(leftover.find("untitledmark"), std::string::npos) << leftover;
  EachTitleKept({"FIRSTPIE", "LASTPIE"}, "", leftover);
}

// 'CAKEAB' and so on: titles that convert to "Cakeab".
std::vector<std::string> CakeTitles(int count) {
  std::vector<std::string> titles;
  for (int i = 0; i < count; ++i)
    titles.push_back(std::string("CAKE") + static_cast<char>('A' + i / 676 % 26) +
                     static_cast<char>('A' + i / 26 % 26) + static_cast<char>('A' + i % 26));
  return titles;
}

std::string Converted(const std::string& title) {
  std::string converted = title.substr(0, 1);
  for (size_t i = 1; i < title.size(); ++i) converted += static_cast<char>(title[i] - 'A' + 'a');
  return converted;
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const QString& n : QDir(QString::fromStdString(folder))
                              .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
    names.push_back(n.toStdString());
  return names;
}

// Overwriting: the old output stays as it was until the new one is whole. A
// run that cannot read its input before it converted anything, and a run
// whose output does not fit on the disk (a file size limit on the
// converter), leave the old file byte for byte; a run that ends early on a
// refused posting puts in its place what it converted. None leaves anything
// of its own beside it.
TEST_F(OutputFaultTest, OverwritingKeepsTheOldFileUntilTheNewOneIsWhole) {
  const std::string old_output = CrLf({"MMMMM----- the recipes of last year", "", "MMMMM", ""});
  WriteBytes(Path("seed.txt"), RecipePosting("SEEDCAKE"));
  ASSERT_EQ(Convert({Path("seed.txt"), Path("seed.mmf")}).status, 0);  // the database

  struct Case {
    const char* name;
    std::string input;
    long long limit;
    int status;
    const char* says;
    const char* holds;  // nullptr: the old file, byte for byte
  };
  std::string many;
  for (const std::string& t : CakeTitles(400)) many += RecipePosting(t) + kSeparatorLine;
  std::string too_long = RecipePosting("FIRSTCAKE") + kSeparatorLine;
  for (int i = 0; i < 600; ++i) too_long += "a line of a posting far too long\r\n";
  const Case cases[] = {
      {"unreadable before anything was converted", RecipePosting("ONLYCAKE") + "a lone CR\r", -1, 3,
       "This file is can not be converted!", nullptr},
      {"full disk", many, 30'000, 5, "File too large", nullptr},
      {"refused posting", too_long, -1, 4, "Check your seperator string", "Title: Firstcake\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("out.mmf"), old_output);
    WriteBytes(Path("in.txt"), c.input);
    ConvertLaunch launch;
    launch.file_size_limit = c.limit;
    const ConvertResult r = Convert({"--overwrite", Path("in.txt"), Path("out.mmf")}, true, launch);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    const std::string out = ReadBytes(Path("out.mmf"));
    if (c.holds) {
      EXPECT_EQ(CountOf(out, c.holds), 1u) << out;
      EXPECT_EQ(out.find("the recipes of last year"), std::string::npos);
    } else {
      EXPECT_EQ(out, old_output);
    }
    for (const std::string& name : NamesIn(dir_.path().toStdString()))
      EXPECT_EQ(name.find(".out.mmf"), std::string::npos) << name << " left beside the output";
  }
}

// Appending to a file when the disk fills up: every byte the file held
// stays, the file ends on a whole recipe (the block that did not fit is cut
// off again), and each recipe is either in it or in the leftover file, once.
TEST_F(OutputFaultTest, AppendingToAFullDiskKeepsEveryEarlierByteAndEndsOnAWholeRecipe) {
  WriteBytes(Path("seed.txt"), RecipePosting("SEEDCAKE"));
  ASSERT_EQ(Convert({Path("seed.txt"), Path("seed.mmf")}).status, 0);  // the database
  std::string old_output;
  while (old_output.size() < 200'000) old_output += ReadBytes(Path("seed.mmf"));
  WriteBytes(Path("out.mmf"), old_output);
  const std::vector<std::string> titles = CakeTitles(1000);
  std::string in;
  for (const std::string& t : titles) in += RecipePosting(t) + kSeparatorLine;
  WriteBytes(Path("in.txt"), in);

  ConvertLaunch launch;
  // Room for a block of output and a half, and for the whole input as the
  // leftover.
  launch.file_size_limit = static_cast<long long>(old_output.size()) + 96 * 1024;
  ASSERT_LT(in.size() + 1000, static_cast<size_t>(launch.file_size_limit));
  const ConvertResult r = Convert(
      {"--append", "--leftover", Path("left.txt"), Path("in.txt"), Path("out.mmf")}, true, launch);
  EXPECT_EQ(r.status, 5) << r.err;
  const std::string out = ReadBytes(Path("out.mmf"));
  ASSERT_GE(out.size(), old_output.size());
  EXPECT_EQ(out.compare(0, old_output.size(), old_output), 0) << "earlier bytes changed";
  const std::string appended = out.substr(old_output.size());
  EXPECT_GT(appended.size(), 0u) << "a first block fits";
  EXPECT_TRUE(appended.size() >= 9 &&
              appended.compare(appended.size() - 9, 9, "MMMMM\r\n\r\n") == 0)
      << "ends inside a recipe: ..."
      << appended.substr(appended.size() - std::min<size_t>(200, appended.size()));
  const std::string leftover = ReadBytes(Path("left.txt"));
  for (const std::string& t : titles) {
    const size_t kept = CountOf(appended, "Title: " + Converted(t) + "\r\n") +
                        CountOf(leftover, "\r\n" + t + "\r\n");
    EXPECT_EQ(kept, 1u) << t;
  }
}

struct UnwritableOutput {
  const char* name;
  bool needs_permissions;  // root writes anywhere: such a case runs without root's rights
  // Prepares the fault in `dir` and returns the output path.
  std::function<std::string(const std::string& dir)> prepare;
};

void PrintTo(const UnwritableOutput& c, std::ostream* os) {
  *os << c.name;
}

class UnwritableOutputTest : public ConverterTest,
                             public ::testing::WithParamInterface<UnwritableOutput> {};

// True when `command` runs and ends well.
bool Runs(const QStringList& command) {
  QProcess p;
  p.start(command.front(), command.mid(1));
  return p.waitForFinished(10'000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Root writes anywhere; so that a folder without write permission refuses it
// too, the converter runs as a user without root's rights: as uid 1000 of a
// user namespace of its own, or, where the system allows no user namespaces,
// with the folder mounted read-only in a mount namespace of its own. Empty
// `why` when one of them can be had; otherwise what the system refused.
ConvertLaunch WithoutRootsRights(const std::string& folder, std::string* why) {
  ConvertLaunch launch;
  why->clear();
  if (!RunningAsRoot()) return launch;
  if (Runs({"unshare", "--user", "--map-user=1000", "--map-group=1000", "true"})) {
    launch.through = {"unshare", "--user", "--map-user=1000", "--map-group=1000"};
    return launch;
  }
  if (Runs({"unshare", "--mount", "--propagation", "private", "true"})) {
    launch.through = {"unshare",
                      "--mount",
                      "--propagation",
                      "private",
                      "sh",
                      "-c",
                      "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" \"$0\" && "
                      "exec \"$@\"",
                      folder};
    return launch;
  }
  *why =
      "running as root, and this system gives neither a user namespace nor a mount namespace "
      "(unshare --user and unshare --mount both fail), so no folder can refuse root a write";
  return launch;
}

TEST_P(UnwritableOutputTest, RefusesTheRunWithoutTouchingTheInput) {
  const UnwritableOutput& c = GetParam();
  const std::string in = RecipePosting("ONLYCAKE") + kSeparatorLine;
  WriteBytes(Path("in.txt"), in);
  const std::string out = c.prepare(dir_.path().toStdString());
  ConvertLaunch launch;
  if (c.needs_permissions) {
    std::string why;
    launch = WithoutRootsRights(QFileInfo(QString::fromStdString(out)).path().toStdString(), &why);
    if (!why.empty()) GTEST_SKIP() << why;
  }

  const ConvertResult r = Convert({Path("in.txt"), out}, true, launch);
  EXPECT_EQ(r.status, 5) << r.err;
  EXPECT_NE(r.err.find("cannot open " + out + " for writing"), std::string::npos) << r.err;
  EXPECT_EQ(ReadBytes(Path("in.txt")), in);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(out)));
}

INSTANTIATE_TEST_SUITE_P(Outputs, UnwritableOutputTest,
                         ::testing::Values(UnwritableOutput{"FolderWithoutWritePermission", true,
                                                            [](const std::string& dir) {
                                                              const std::string folder =
                                                                  dir + "/locked";
                                                              ::mkdir(folder.c_str(), 0555);
                                                              return folder + "/out.txt";
                                                            }},
                                           UnwritableOutput{"FolderIsAFile", false,
                                                            [](const std::string& dir) {
                                                              WriteBytes(dir + "/plain",
                                                                         "not a folder\r\n");
                                                              return dir + "/plain/out.txt";
                                                            }},
                                           UnwritableOutput{"FolderMissing", false,
                                                            [](const std::string& dir) {
                                                              return dir + "/gone/out.txt";
                                                            }}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ input faults

// Conversion runs on the engine with a scripted port, on real files and a
// real database, so the input can be changed between two lines of the run.
class InputFaultTest : public RunTest {
 protected:
  void RunToTheEnd() {
    port.dialog_paths = {Path("in.txt"), Path("out.txt")};
    RunAnsweringEnter();
    ASSERT_FALSE(run.Cancelled);
  }
};

// A recipe posting, then postings of chatter far beyond the input buffer,
// then a last recipe posting.
std::string LongInput() {
  std::string in = RecipePosting("FIRSTCAKE") + kSeparatorLine;
  for (int p = 0; in.size() < 1'000'000; ++p) {
    for (int i = 0; i < 20; ++i) in += "chatter of posting " + std::to_string(p) + "\r\n";
    in += kSeparatorLine;
  }
  return in + RecipePosting("LASTCAKE") + kSeparatorLine;
}

struct InputChange {
  const char* name;
  std::function<void(const std::string& path)> change;
  bool unreadable;  // the run must end with the unreadable-file message
};

void PrintTo(const InputChange& c, std::ostream* os) {
  *os << c.name;
}

class InputChangeTest : public InputFaultTest, public ::testing::WithParamInterface<InputChange> {};

TEST_P(InputChangeTest, ChangedWhileReadKeepsWhatWasConverted) {
  const InputChange& c = GetParam();
  const std::string in = LongInput();
  WriteBytes(Path("in.txt"), in);
  bool changed = false;
  port.on_pump = [&] {
    if (changed || run.BytesRead < 100'000) return;
    changed = true;
    c.change(Path("in.txt"));
  };
  RunToTheEnd();
  ASSERT_TRUE(changed);

  const std::vector<std::string> shown = port.MessagePrompts();
  auto was_shown = [&](const std::string& m) {
    return std::find(shown.begin(), shown.end(), m) != shown.end();
  };
  const std::string out = ReadBytes(Path("out.txt"));
  EXPECT_EQ(CountOf(out, "Title: Firstcake\r\n"), 1u);
  EXPECT_EQ(was_shown("This file is can not be converted!"), c.unreadable);
  EXPECT_EQ(was_shown("Conversion Complete!"), !c.unreadable);
  EXPECT_EQ(CountOf(out, "Title: Lastcake\r\n"), c.unreadable ? 0u : 1u);
  EXPECT_EQ(run.Aborted, c.unreadable ? 1 : 0);
  EXPECT_FALSE(run.InFile.IsOpen());
  EXPECT_FALSE(run.OutFile.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, InputChangeTest,
    ::testing::Values(
        InputChange{"TruncatedToHalf",
                    [](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), 500'000), 0); },
                    true},
        InputChange{"TruncatedToNothing",
                    [](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), 0), 0); }, true},
        // The open file stays readable to its end after its name is gone.
        InputChange{"Deleted", [](const std::string& p) { ASSERT_EQ(::unlink(p.c_str()), 0); },
                    false},
        InputChange{"ReplacedByAnotherFile",
                    [](const std::string& p) {
                      const std::string other = p + ".new";
                      WriteBytes(other, "other text\r\n");
                      ASSERT_EQ(::rename(other.c_str(), p.c_str()), 0);
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// Another program takes the database's write lock in the middle of a run:
// the ingredient rows can no longer be stored, but every recipe still goes
// out with all its ingredients.
TEST_F(InputFaultTest, DatabaseLockedMidRunLosesNoIngredient) {
  WriteBytes(Path("in.txt"), LongInput());
  sqlite3* other = nullptr;
  port.on_pump = [&] {
    if (other != nullptr || run.BytesRead < 100'000) return;
    run.Ingredients.Commit();
    ASSERT_EQ(sqlite3_open(Path("Ladlewix.mdb").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  };
  RunToTheEnd();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  const std::string out = ReadBytes(Path("out.txt"));
  const std::string ingredients = "      1 c  Flour\r\n      2 tb Sugar\r\n      1 ts Salt\r\n";
  EXPECT_EQ(CountOf(out, "Title: Firstcake\r\n"), 1u);
  EXPECT_EQ(CountOf(out, "Title: Lastcake\r\n"), 1u);
  EXPECT_EQ(CountOf(out, ingredients), 2u) << out;
}

// ------------------------------------------------------------ database faults

struct DatabaseFault {
  const char* name;
  // Makes the fault at `path`; returns an action that undoes a lock, if any.
  std::function<std::function<void()>(const std::string& path)> prepare;
  int status;
  std::string message;  // follows "The database file <path>"
};

void PrintTo(const DatabaseFault& c, std::ostream* os) {
  *os << c.name;
}

// A database made by the program, then closed.
void MakeDatabase(const std::string& path) {
  Database db;
  std::string error;
  ASSERT_TRUE(db.Open(path, &error)) << error;
  db.CloseDatabase();
}

// Locks the database at `path` exclusively, in rollback-journal mode, from a
// child process: a lock of this process would drop as soon as the test reads
// the file's bytes (closing any descriptor of a file releases every POSIX
// lock the process holds on it). Returns the action that ends the child.
std::function<void()> LockFromAnotherProcess(const std::string& path) {
  int ready[2], done[2];
  EXPECT_EQ(::pipe(ready), 0);
  EXPECT_EQ(::pipe(done), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    ::close(done[1]);
    sqlite3* db = nullptr;
    const char locked =
        sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (::write(ready[1], &locked, 1) == 1) {
      char end;
      while (::read(done[0], &end, 1) > 0) {
      }
    }
    ::_exit(0);  // the lock goes with the process
  }
  ::close(ready[1]);
  ::close(done[0]);
  char locked = 0;
  EXPECT_EQ(::read(ready[0], &locked, 1), 1);
  EXPECT_EQ(locked, 1) << "the child could not lock " << path;
  ::close(ready[0]);
  return [child, end = done[1]] {
    ::close(end);
    ::waitpid(child, nullptr, 0);
  };
}

class DatabaseFaultTest : public ConverterTest,
                          public ::testing::WithParamInterface<DatabaseFault> {};

TEST_P(DatabaseFaultTest, RefusesTheRunAndLeavesTheFileAsItWas) {
  const DatabaseFault& c = GetParam();
  const std::string db = Path("Ladlewix.mdb");
  std::function<void()> release = c.prepare(db);
  const bool existed = QFileInfo::exists(QString::fromStdString(db));
  const std::string before = ReadBytes(db);
  WriteBytes(Path("in.txt"), RecipePosting("ONLYCAKE") + kSeparatorLine);

  const ConvertResult r = Convert({Path("in.txt"), Path("out.txt")});
  if (release) release();
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_NE(r.err.find("The database file " + db + c.message), std::string::npos) << r.err;
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("out.txt"))));
  EXPECT_EQ(QFileInfo::exists(QString::fromStdString(db)), existed);
  EXPECT_EQ(ReadBytes(db), before);
}

INSTANTIATE_TEST_SUITE_P(
    Databases, DatabaseFaultTest,
    ::testing::Values(DatabaseFault{"Empty",
                                    [](const std::string& p) {
                                      WriteBytes(p, "");
                                      return std::function<void()>();
                                    },
                                    1, " is empty"},
                      DatabaseFault{"NotADatabase",
                                    [](const std::string& p) {
                                      WriteBytes(p, "Standard Jet DB\0 and then some text\r\n");
                                      return std::function<void()>();
                                    },
                                    1, " is not a database"},
                      DatabaseFault{"DamagedAfterTheHeader",
                                    [](const std::string& p) {
                                      MakeDatabase(p);
                                      std::string bytes = ReadBytes(p);
                                      for (size_t i = 100; i < bytes.size(); ++i) bytes[i] = '\x5A';
                                      WriteBytes(p, bytes);
                                      return std::function<void()>();
                                    },
                                    1, ""},
                      DatabaseFault{"ReadOnly",
                                    [](const std::string& p) {
                                      MakeDatabase(p);
                                      ::chmod(p.c_str(), 0444);
                                      return std::function<void()>();
                                    },
                                    1, " is read-only"},
                      // The converter only reads, which a writer in the
                      // write-ahead log the program uses never blocks; an
                      // exclusive lock on a file in rollback-journal mode
                      // keeps even readers out.
                      DatabaseFault{"LockedByAnotherProcess",
                                    [](const std::string& p) {
                                      MakeDatabase(p);
                                      return LockFromAnotherProcess(p);
                                    },
                                    1, " is in use by another program"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConverterTest, MissingDatabaseIsCreatedWithTheShippedRows) {
  const std::string db = Path("Ladlewix.mdb");
  WriteBytes(Path("in.txt"), RecipePosting("ONLYCAKE") + kSeparatorLine);
  const ConvertResult r = Convert({Path("in.txt"), Path("out.txt")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(CountOf(ReadBytes(Path("out.txt")), "Title: Onlycake\r\n"), 1u);

  Database reopened;
  std::string error;
  ASSERT_TRUE(reopened.Open(db, &error)) << error;
  ReferenceData data;
  ASSERT_TRUE(reopened.LoadReferenceData(data, nullptr, &error)) << error;
  ShippedRows shipped;
  ASSERT_TRUE(LoadShippedRows(shipped, &error)) << error;
  EXPECT_EQ(data.categories, shipped.categories);
}

// ------------------------------------------------------------ compaction

class CompactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ASSERT_TRUE(dir_.isValid());
    db_ = Path("Ladlewix.mdb");
    MakeDatabase(db_);
  }

  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

  std::vector<std::string> Categories() {
    Database db;
    std::string error;
    EXPECT_TRUE(db.Open(db_, &error)) << error;
    ReferenceData data;
    EXPECT_TRUE(db.LoadReferenceData(data, nullptr, &error)) << error;
    return data.categories;
  }

  QTemporaryDir dir_;
  std::string db_;
};

// Two databases in one folder, each compacted by a window of its own: the
// compaction of one touches no file of the other (nor a temp.mdb of anyone
// else), removes the copy that a killed compaction of its own file left, and
// leaves no copy of its own behind, whether it succeeds or fails.
TEST_F(CompactionTest, ACompactionTouchesNoFileButItsOwn) {
  MakeDatabase(Path("Other.mdb"));
  const std::string others_copy = "the other window's copy, being written\r\n";
  WriteBytes(Path("Other.mdb.compact-Ab12Cd"), others_copy);
  WriteBytes(Path("temp.mdb"), "someone else's file\r\n");
  WriteBytes(Path("Ladlewix.mdb.compact-Zz99Yy"), "left by a killed compaction\r\n");
  const std::vector<std::string> before = Categories();
  const std::vector<std::string> untouched = {"Ladlewix.mdb", "Other.mdb",
                                              "Other.mdb.compact-Ab12Cd", "temp.mdb"};

  std::string error;
  EXPECT_TRUE(CompactDatabaseFile(db_, &error)) << error;
  EXPECT_EQ(NamesIn(dir_.path().toStdString()), untouched);
  EXPECT_EQ(ReadBytes(Path("Other.mdb.compact-Ab12Cd")), others_copy);
  EXPECT_EQ(ReadBytes(Path("temp.mdb")), "someone else's file\r\n");
  EXPECT_EQ(Categories(), before);

  // A failure (the file is in use: its write-ahead log holds rows) removes
  // the copy too, and the file keeps its bytes.
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "lw-holder");
    db.setDatabaseName(QString::fromStdString(db_));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("PRAGMA journal_mode=WAL"));
    ASSERT_TRUE(q.exec("PRAGMA wal_autocheckpoint=0"));
    ASSERT_TRUE(q.exec("INSERT INTO CATEGORIES (name) VALUES ('Held')"));
    const std::string bytes = ReadBytes(db_);
    EXPECT_FALSE(CompactDatabaseFile(db_, &error));
    EXPECT_NE(error.find("was not compacted"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(db_), bytes);
    std::vector<std::string> names = NamesIn(dir_.path().toStdString());
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& n) {
                                 return n == "Ladlewix.mdb-wal" || n == "Ladlewix.mdb-shm";
                               }),
                names.end());
    EXPECT_EQ(names, untouched);
    db.close();
  }
  QSqlDatabase::removeDatabase("lw-holder");
}

// The program killed at any moment of a compaction (kill -9 of a child
// process, at a spread of moments across it): the database file opens and
// passes SQLite's integrity check, with every row, and the next compaction
// goes through and removes what the killed one left.
TEST_F(CompactionTest, AKilledCompactionLeavesAWholeDatabase) {
  {
    Database db;
    std::string error;
    ASSERT_TRUE(db.Open(db_, &error)) << error;
    std::vector<std::string> names;
    for (int i = 0; i < 20000; ++i)
      names.push_back("Category " + std::to_string(i) + std::string(200, 'x'));
    ASSERT_TRUE(db.SaveCategories(names, &error)) << error;
    db.CloseDatabase();
  }
  const size_t rows = Categories().size();
  // How long one compaction takes here, to spread the kills across it.
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  ASSERT_TRUE(CompactDatabaseFile(db_, &error)) << error;
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
  constexpr int kKills = 12;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) CompactDatabaseFile(db_, nullptr);  // until killed
    }
    ::usleep(static_cast<useconds_t>(took * (k + 1) / kKills + k * 37));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(IntegrityCheck(db_), "ok");
    EXPECT_EQ(Categories().size(), rows);
  }
  EXPECT_TRUE(CompactDatabaseFile(db_, &error)) << error;
  EXPECT_EQ(NamesIn(dir_.path().toStdString()), std::vector<std::string>{"Ladlewix.mdb"});
  EXPECT_EQ(IntegrityCheck(db_), "ok");
}

}  // namespace
}  // namespace lw::test
