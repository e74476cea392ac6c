// Where the database file lives: beside a program in the build tree, in the
// per-user folder for an installed one.
#include "store/database_location.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "tests/store/store_fixture.h"

namespace lw {
namespace {

TEST(DatabaseLocation, BesideTheProgramUnlessInstalled) {
  test::EnsureApplication();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString user = dir.filePath("home/.local/share/LadleWix/LadleWix");
  // A build tree: bin/ with nothing of an installation beside it.
  const QString build = dir.filePath("build/bin");
  ASSERT_TRUE(QDir().mkpath(build));
  // An installation prefix as `cmake --install` and the package lay it out.
  const QString installed = dir.filePath("prefix/bin");
  ASSERT_TRUE(QDir().mkpath(installed));
  ASSERT_TRUE(QDir().mkpath(dir.filePath("prefix/share/ladlewix")));
  // A prefix with other programs' data but not ours is no installation of
  // this program.
  const QString foreign = dir.filePath("other/bin");
  ASSERT_TRUE(QDir().mkpath(foreign));
  ASSERT_TRUE(QDir().mkpath(dir.filePath("other/share/someone-else")));

  struct Case {
    QString program;
    QString expected;
  };
  const Case cases[] = {
      {build, build},
      {foreign, foreign},
      {installed, user},
      {QString(), user},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DatabaseFolderFor(c.program, user).toStdString(), c.expected.toStdString())
        << c.program.toStdString();
  EXPECT_TRUE(IsInstalledProgramFolder(installed));
  EXPECT_FALSE(IsInstalledProgramFolder(build));
}

// The test program runs from the build tree, so the file lies beside it: the
// build tree keeps its database where it always was.
TEST(DatabaseLocation, TheBuildTreeKeepsTheFileBesideThePrograms) {
  test::EnsureApplication();
  EXPECT_EQ(DefaultDatabasePath(),
            test::Bytes(QCoreApplication::applicationDirPath() + "/Ladlewix.mdb"));
}

}  // namespace
}  // namespace lw
