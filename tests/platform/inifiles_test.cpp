// Tests of TIniFile: what it reads, what it leaves alone, and how a commit fails.
// Sections: reading and writing, committing, other users and links, two writers, files that are no
// settings file, leftovers of killed writers.
#include "platform/inifiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.Made()); }

  std::string Path(const std::string& name = "kolu.ini") const { return (dir_ / name).string(); }

  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Names in the folder: a failed commit must leave no temporary behind.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Permission bits bind everyone but root: for root, the body runs in a child as the user nobody, in
  // the test's folder made theirs. A failure in the body fails the child's exit.
  void AsOrdinaryUser(const std::function<void()>& body) {
    if (::geteuid() != 0) return body();
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chown(dir_.c_str(), kNobody, kNobody), 0);
    EXPECT_EXIT(
        {
          if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) std::_Exit(2);
          body();
          std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
  }

  TempFolder temp_{"kolu-ini"};
  const fs::path dir_ = temp_.Path();
};

// ---- reading and writing

TEST_F(IniFileTest, FreshFileIsExactlyTheKeysInOrder) {
  {
    TIniFile ini(Path());
    ini.WriteBool("setup", "ral", false);
    ini.WriteBool("setup", "r50", false);
    ini.WriteBool("setup", "ri1", true);
    ini.WriteBool("setup", "ri2", false);
  }
  EXPECT_EQ(Get(Path()), "[setup]\nral=0\nr50=0\nri1=1\nri2=0\n");

  const mode_t mask = ::umask(022);
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat(Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(IniFileTest, RoundTripThroughTheFile) {
  {
    TIniFile ini(Path());
    EXPECT_EQ(ini.FileName(), Path());
    ini.WriteString("game", "name", "  Ann Lee  ");
    ini.WriteString("game", "empty", "");
    ini.WriteInteger("game", "low", INT_MIN);
    ini.WriteInteger("game", "high", INT_MAX);
    ini.WriteBool("other", "on", true);
    ini.WriteString("game", "name", "Bob");  // overwrite before the commit
    EXPECT_EQ(ini.ReadString("game", "name", "?"), "Bob");
  }
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadString("game", "name", "?"), "Bob");
  EXPECT_EQ(ini.ReadString("game", "empty", "?"), "");  // present but empty is not the default
  EXPECT_EQ(ini.ReadInteger("game", "low", 0), INT_MIN);
  EXPECT_EQ(ini.ReadInteger("game", "high", 0), INT_MAX);
  EXPECT_TRUE(ini.ReadBool("other", "on", false));
  EXPECT_EQ(ini.ReadString("game", "missing", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadString("nosuch", "name", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadInteger("game", "name", 42), 42);  // not an integer
}

TEST_F(IniFileTest, RewriteKeepsEverythingElseInPlace) {
  Put(Path(),
      "; top comment\n"
      "stray=before any section\n"
      "\n"
      "[Setup]\n"
      "  Ral = 1  \n"
      "RAL=2\n"
      "# comment = with equals\n"
      "no equals sign here\n"
      "unknown=kept\n"
      "; trailing comment of setup\n"
      "\n"
      "[other]\n"
      "x=1\n"
      "[empty]\n"
      "; only a comment\n"
      "[setup]\n"
      "ral=second block, not used\n");
  {
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString("setup", "ral", "?"), "1");  // the first of a repeated key counts
    ini.WriteBool("setup", "ral", false);                 // rewritten where it is, keeps its spelling
    ini.WriteString("setup", "added", "new");             // after the last key, before the comments
    ini.WriteString("empty", "k", "v");                   // right after the header
    ini.WriteString("fresh", "a", "b");                   // new section at the end
    ini.WriteString("fresh", "c", "d");
  }
  EXPECT_EQ(Get(Path()),
            "; top comment\n"
            "stray=before any section\n"
            "\n"
            "[Setup]\n"
            "Ral=0\n"
            "RAL=2\n"
            "# comment = with equals\n"
            "no equals sign here\n"
            "unknown=kept\n"
            "added=new\n"
            "; trailing comment of setup\n"
            "\n"
            "[other]\n"
            "x=1\n"
            "[empty]\n"
            "k=v\n"
            "; only a comment\n"
            "[setup]\n"
            "ral=second block, not used\n"
            "[fresh]\n"
            "a=b\n"
            "c=d\n");
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadString("", "stray", "dflt"), "dflt");  // keys before any section belong to none
  EXPECT_EQ(ini.ReadString("setup", "# comment", "dflt"), "dflt");
}

TEST_F(IniFileTest, NamesIgnoreCaseAndSurroundingBlanks) {
  Put(Path(), "[ Setup ]\n\tRaL\t=\tvalue here\t\n");
  {
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString("SETUP", "ral", "?"), "value here");
    EXPECT_EQ(ini.ReadString(" setup ", " RAL ", "?"), "value here");
    ini.WriteString("sEtUp", "rAl", "changed");
    ini.WriteString("SETUP", "New", "1");
    ini.WriteString("setup", "NEW", "2");  // same key as the line above
  }
  EXPECT_EQ(Get(Path()), "[ Setup ]\nRaL=changed\nNew=2\n");
}

TEST_F(IniFileTest, IntegerAndBoolParsing) {
  struct Case {
    const char* text;
    bool parses;
    int value;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"1", true, 1},
      {"2", true, 2},
      {" 1 ", true, 1},
      {"-7", true, -7},
      {"+7", true, 7},
      {"007", true, 7},
      {"2147483647", true, INT_MAX},
      {"-2147483648", true, INT_MIN},
      {"0x1", true, 1},
      {"0X1f", true, 31},
      {"$0", true, 0},
      {"$ff", true, 255},
      {"0xFFFFFFFF", true, -1},  // a 32-bit pattern
      {"0x000000000010", true, 16},
      {"", false, 0},
      {"   ", false, 0},
      {"yes", false, 0},
      {"true", false, 0},
      {"1x", false, 0},
      {"1 2", false, 0},
      {"-", false, 0},
      {"0x", false, 0},
      {"$", false, 0},
      {"0xg", false, 0},
      {"-0x1", false, 0},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"0x100000000", false, 0},
      {"1.5", false, 0},
  };
  std::string text = "[v]\n";
  for (std::size_t i = 0; i < std::size(cases); ++i)
    text += "k" + std::to_string(i) + "=" + cases[i].text + "\n";
  Put(Path(), text);
  TIniFile ini(Path());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string key = "k" + std::to_string(i);
    SCOPED_TRACE(std::string("value \"") + c.text + "\"");
    if (c.parses) {
      EXPECT_EQ(ini.ReadInteger("v", key, 12345), c.value);
      EXPECT_EQ(ini.ReadBool("v", key, c.value == 0), c.value != 0);  // default is the opposite
    } else {
      EXPECT_EQ(ini.ReadInteger("v", key, 12345), 12345);
      EXPECT_TRUE(ini.ReadBool("v", key, true));
      EXPECT_FALSE(ini.ReadBool("v", key, false));
    }
  }
}

TEST_F(IniFileTest, LineEndsFollowTheFilesMajority) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"crlf", "; c\r\n[s]\r\na=1\r\nb = 2 \r\n", "; c\r\n[s]\r\na=9\r\nb = 2 \r\nz=1\r\n"},
      {"mostly lf", "[s]\na=1\r\nb=2\n", "[s]\na=9\nb=2\nz=1\n"},
      {"no final line end", "[s]\r\na=1\r\nb=2", "[s]\r\na=9\r\nb=2\r\nz=1\r\n"},
      {"lone cr is content", "[s]\na=1\nc=x\ry\n", "[s]\na=9\nc=x\ry\nz=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(Path(), c.before);
    {
      TIniFile ini(Path());
      EXPECT_EQ(ini.ReadInteger("s", "a", -1), 1);
      EXPECT_EQ(ini.ReadInteger("s", "b", 2), 2);
      ini.WriteInteger("s", "a", 9);
      ini.WriteInteger("s", "z", 1);
    }
    EXPECT_EQ(Get(Path()), c.after);
  }
}

// ---- committing

// Reading alone writes nothing; a write call writes the file, also one that changes no value, once.
TEST_F(IniFileTest, EveryWriteIsCommittedOnce) {
  {
    TIniFile ini(Path());
    EXPECT_TRUE(ini.UpdateFile());
  }
  EXPECT_FALSE(fs::exists(Path()));

  Put(Path(), "[s]\na = 1\n");
  struct stat before {};
  ASSERT_EQ(::stat(Path().c_str(), &before), 0);
  {
    TIniFile ini(Path());
    ini.WriteString("s", "a", "1");  // the value it already has
  }
  struct stat after {};
  ASSERT_EQ(::stat(Path().c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // replaced by a commit's rename
  EXPECT_EQ(Get(Path()), "[s]\na = 1\n");

  TIniFile ini(Path());
  ini.WriteString("s", "a", "2");
  EXPECT_TRUE(ini.UpdateFile());
  ASSERT_EQ(::stat(Path().c_str(), &before), 0);
  EXPECT_TRUE(ini.UpdateFile());  // committed already
  ASSERT_EQ(::stat(Path().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(Get(Path()), "[s]\na=2\n");
}

TEST_F(IniFileTest, NamesTheFileCannotHoldAreIgnored) {
  {
    TIniFile ini(Path());
    ini.WriteString("s", "a=b", "1");
    ini.WriteString("s", "", "1");
    ini.WriteString("s", "x\ny", "1");
    ini.WriteString("s", ";c", "1");
    ini.WriteString("s", "[k", "1");
    ini.WriteString("a]b", "k", "1");
    ini.WriteString(" ", "k", "1");
    EXPECT_TRUE(ini.UpdateFile());
  }
  EXPECT_FALSE(fs::exists(Path()));
  {
    TIniFile ini(Path());
    ini.WriteString("s", "k", "two\r\nlines");
    EXPECT_EQ(ini.ReadString("s", "k", "?"), "two  lines");
  }
  EXPECT_EQ(Get(Path()), "[s]\nk=two  lines\n");
}

TEST_F(IniFileTest, ReplacingKeepsPermissionBitsAndFollowsSymlinks) {
  Put(Path("real.ini"), "[s]\na=1\n");
  ASSERT_EQ(::chmod(Path("real.ini").c_str(), 0640), 0);
  fs::create_symlink("real.ini", Path("link.ini"));
  {
    TIniFile ini(Path("link.ini"));
    EXPECT_EQ(ini.ReadInteger("s", "a", 0), 1);
    ini.WriteInteger("s", "a", 2);
    EXPECT_TRUE(ini.UpdateFile());
  }
  EXPECT_TRUE(fs::is_symlink(Path("link.ini")));
  EXPECT_EQ(Get(Path("real.ini")), "[s]\na=2\n");
  struct stat st {};
  ASSERT_EQ(::stat(Path("real.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"link.ini", "real.ini"}));
}

// These fail for root as well: permission bits alone would not stop root.
TEST_F(IniFileTest, FailedCommitReportsAndLeavesNoTrace) {
  Put(Path("blocker"), "not a folder");
  {
    TIniFile ini(Path("blocker") + "/kolu.ini");
    ini.WriteInteger("s", "a", 1);
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_FALSE(ini.UpdateFile());  // still pending, still failing
  }
  EXPECT_EQ(Get(Path("blocker")), "not a folder");

  fs::create_directory(Path());
  Put(Path() + "/inside", "x");
  {
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString("s", "a", "dflt"), "dflt");
    ini.WriteInteger("s", "a", 1);
    EXPECT_FALSE(ini.UpdateFile());
  }
  EXPECT_TRUE(fs::is_directory(Path()));
  EXPECT_EQ(Get(Path() + "/inside"), "x");

  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  {
    TIniFile ini(Path("pipe"));  // must not wait for a writer
    EXPECT_EQ(ini.ReadString("s", "a", "dflt"), "dflt");
    ini.WriteInteger("s", "a", 1);
    EXPECT_FALSE(ini.UpdateFile());
  }
  EXPECT_TRUE(fs::is_fifo(Path("pipe")));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"blocker", "kolu.ini", "pipe"}));

  fs::remove_all(Path());
  TIniFile ini(Path());
  ini.WriteInteger("s", "a", 1);
  EXPECT_TRUE(ini.UpdateFile());  // nothing was there to lose
}

// The file size limit stands in for a full disk: the write fails half way.
TEST_F(IniFileTest, WriteFailingHalfWayKeepsTheOldFile) {
  const std::string old = "[s]\n; keep me\na=1\n";
  Put(Path(), old);
  TIniFile ini(Path());
  ini.WriteString("s", "big", std::string(60000, 'x'));

  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit oldLimit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
  rlimit small = oldLimit;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool committed = ini.UpdateFile();
  ::setrlimit(RLIMIT_FSIZE, &oldLimit);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(committed);
  EXPECT_EQ(Get(Path()), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"kolu.ini"});
  EXPECT_TRUE(ini.UpdateFile());  // the pending change survives the failure
  EXPECT_EQ(TIniFile(Path()).ReadString("s", "big", "").size(), 60000u);
}

TEST_F(IniFileTest, ReadOnlyFolderRefusesTheCommit) {
  AsOrdinaryUser([this] {
    Put(Path(), "[s]\na=1\n");
    ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
    TIniFile ini(Path());
    ini.WriteInteger("s", "a", 2);
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_EQ(Get(Path()), "[s]\na=1\n");
  });
}

// A file the player made read-only stays as it is, though its folder would let it be replaced: also
// for root, whom the bits do not stop.
TEST_F(IniFileTest, ReadOnlyFileIsNotReplaced) {
  for (const mode_t mode : {0444, 0400, 0555}) {
    SCOPED_TRACE(mode);
    Put(Path(), "[s]\na=1\n");
    ASSERT_EQ(::chmod(Path().c_str(), mode), 0);
    {
      TIniFile ini(Path());
      EXPECT_EQ(ini.ReadInteger("s", "a", 7), 1);
      ini.WriteInteger("s", "a", 2);
      EXPECT_FALSE(ini.UpdateFile());
    }
    EXPECT_EQ(Get(Path()), "[s]\na=1\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"kolu.ini"});
    ASSERT_EQ(::chmod(Path().c_str(), 0644), 0);
  }
}

TEST_F(IniFileTest, UnreadableFileIsNotOverwritten) {
  AsOrdinaryUser([this] {
    Put(Path(), "[s]\na=1\n");
    ASSERT_EQ(::chmod(Path().c_str(), 0200), 0);
    {
      TIniFile ini(Path());
      EXPECT_FALSE(ini.Usable());
      EXPECT_EQ(ini.ReadInteger("s", "a", 7), 7);
      ini.WriteInteger("s", "b", 2);
      EXPECT_FALSE(ini.UpdateFile());  // replacing it would drop what could not be read
    }
    ASSERT_EQ(::chmod(Path().c_str(), 0600), 0);
    EXPECT_EQ(Get(Path()), "[s]\na=1\n");
  });
}

// A commit made ready is carried out later, from a signal handler, as UpdateFile would have made it; one
// for a file changed since, or for what UpdateFile would not write, writes nothing.
TEST_F(IniFileTest, PreparedCommitRunsInASignalHandler) {
  Put(Path(), "; mine\n[setup]\nral=0\n");
  std::unique_ptr<const TIniFile::TPrepared> prepared;
  {
    TIniFile ini(Path());
    ini.WriteBool("setup", "ral", true);
    prepared = ini.PrepareCommit();
  }  // the writes went into the prepared commit: nothing is written here
  ASSERT_TRUE(prepared);
  EXPECT_EQ(Get(Path()), "; mine\n[setup]\nral=0\n");
  static const TIniFile::TPrepared* pending = nullptr;
  static bool wrote = false;
  pending = prepared.get();
  struct sigaction sa {
  }, old{};
  sa.sa_handler = [](int) { wrote = TIniFile::CommitPrepared(*pending); };
  ASSERT_EQ(::sigaction(SIGUSR1, &sa, &old), 0);
  ::raise(SIGUSR1);
  ::sigaction(SIGUSR1, &old, nullptr);
  EXPECT_TRUE(wrote);
  EXPECT_EQ(Get(Path()), "; mine\n[setup]\nral=1\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"kolu.ini"});

  {
    TIniFile ini(Path());
    ini.WriteBool("setup", "ral", false);
    prepared = ini.PrepareCommit();
  }
  Put(Path(), "[setup]\nral=7\n");  // another writer came first
  EXPECT_FALSE(TIniFile::CommitPrepared(*prepared));
  EXPECT_EQ(Get(Path()), "[setup]\nral=7\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"kolu.ini"});

  for (const std::string& bytes : {std::string("[setup]\nral=1\n"), std::string("\xFF\xFE[\0s\0]\0", 8)}) {
    Put(Path(), bytes);
    const bool readOnly = bytes[0] == '[';
    if (readOnly) {
      ASSERT_EQ(::chmod(Path().c_str(), 0444), 0);
    }
    TIniFile ini(Path());
    ini.WriteBool("setup", "ral", false);
    EXPECT_EQ(ini.PrepareCommit(), nullptr) << (readOnly ? "read-only" : "UTF-16");
    ASSERT_EQ(::chmod(Path().c_str(), 0644), 0);
  }
}

// ---- other users and links

// Root makes no file in a folder of another user's (a home under sudo -E): the write fails and leaves
// nothing; a file of that user's already there is replaced and stays theirs.
TEST_F(IniFileTest, RootMakesNoFileInAnotherUsersFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can write into another user's folder";
  ASSERT_EQ(::chown(dir_.c_str(), 54321, 54321), 0);
  {
    TIniFile ini(Path());
    ini.WriteBool("setup", "ral", true);
    EXPECT_FALSE(ini.UpdateFile());
  }
  EXPECT_TRUE(Entries().empty());

  Put(Path(), "[setup]\nral=0\n");
  ASSERT_EQ(::chown(Path().c_str(), 54321, 54321), 0);
  {
    TIniFile ini(Path());
    ini.WriteBool("setup", "ral", true);
    EXPECT_TRUE(ini.UpdateFile());
  }
  EXPECT_EQ(Get(Path()), "[setup]\nral=1\n");
  struct stat st {};
  ASSERT_EQ(::stat(Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 54321u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"kolu.ini"});
  ASSERT_EQ(::chown(dir_.c_str(), 0, 0), 0);
}

// A link planted in a shared folder by another user must not lead us to a file of theirs or of root's
// (as the kernel's protected links rule has it); links of our own or of root's are followed.
TEST_F(IniFileTest, LinkOfAnotherUserIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  constexpr uid_t kNobody = 65534, kStranger = 54321;
  struct Case {
    const char* name;
    uid_t first, second;  // owners of the link and of the link it names
    bool followed;
  };
  const Case cases[] = {
      {"own link", kNobody, kNobody, true},
      {"root's link", 0, 0, true},
      {"a stranger's link", kStranger, kNobody, false},
      {"through a stranger's second link", kNobody, kStranger, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "x");
    fs::create_directory(dir_ / "x");
    Put((dir_ / "x" / "target").string(), "[s]\na=1\n");
    ASSERT_EQ(::chown((dir_ / "x" / "target").c_str(), kNobody, kNobody), 0);
    fs::create_symlink("target", dir_ / "x" / "second");
    fs::create_symlink("second", dir_ / "x" / "kolu.ini");
    ASSERT_EQ(::lchown((dir_ / "x" / "kolu.ini").c_str(), c.first, c.first), 0);
    ASSERT_EQ(::lchown((dir_ / "x" / "second").c_str(), c.second, c.second), 0);
    ASSERT_EQ(::chmod((dir_ / "x").c_str(), 01777), 0);
    AsOrdinaryUser([&] {
      TIniFile ini((dir_ / "x" / "kolu.ini").string());
      EXPECT_EQ(ini.Usable(), c.followed);
      EXPECT_EQ(ini.ReadInteger("s", "a", 7), c.followed ? 1 : 7);
      ini.WriteInteger("s", "b", 2);
      EXPECT_EQ(ini.UpdateFile(), c.followed);
    });
    EXPECT_EQ(Get((dir_ / "x" / "target").string()), c.followed ? "[s]\na=1\nb=2\n" : "[s]\na=1\n");
    EXPECT_TRUE(fs::is_symlink(dir_ / "x" / "kolu.ini"));
  }
}

// Root with a user's home (sudo -E): a folder on the way to the file that is that user's link leads only
// into a place of theirs, at any depth; root's own links are followed.
TEST_F(IniFileTest, RootFollowsNoFolderLinkOfAUserIntoAnotherOwnersPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  constexpr uid_t kUser = 54321;
  struct Case {
    const char* name;
    const char* file;  // below home; "cfg" is the link
    uid_t linkOwner, placeOwner;
    bool followed;
  };
  const Case cases[] = {
      {"the file's folder, into root's", "cfg/kolu.ini", kUser, 0, false},
      {"a folder further up, into root's", "cfg/kolu/kolu.ini", kUser, 0, false},
      {"into a third user's", "cfg/kolu.ini", kUser, 65534, false},
      {"into the user's own", "cfg/kolu.ini", kUser, kUser, true},
      {"root's link into root's", "cfg/kolu.ini", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "home");
    fs::remove_all(dir_ / "place");
    fs::create_directories(dir_ / "home");
    fs::create_directories(dir_ / "place" / "kolu");
    ASSERT_EQ(::chown((dir_ / "home").c_str(), kUser, kUser), 0);
    fs::create_symlink(dir_ / "place", dir_ / "home" / "cfg");
    ASSERT_EQ(::lchown((dir_ / "home" / "cfg").c_str(), c.linkOwner, c.linkOwner), 0);
    const fs::path real = dir_ / "place" / fs::path(c.file).lexically_relative("cfg");
    Put(real.string(), "[s]\na=1\n");
    for (const fs::path& f : {dir_ / "place", dir_ / "place" / "kolu", real})
      ASSERT_EQ(::chown(f.c_str(), c.placeOwner, c.placeOwner), 0);
    const std::string file = (dir_ / "home" / c.file).string();
    {
      TIniFile ini(file);
      EXPECT_EQ(ini.ReadInteger("s", "a", 7), c.followed ? 1 : 7);
      ini.WriteInteger("s", "a", 2);
      EXPECT_EQ(ini.UpdateFile(), c.followed);
    }
    EXPECT_EQ(Get(real.string()), c.followed ? "[s]\na=2\n" : "[s]\na=1\n");
    EXPECT_EQ(TIniFile::FoldersFollowable(file), c.followed);
  }
}

// The settings file may be a link into another folder (a folder of dotfiles, say): that is where the
// player keeps it. The file the link names is replaced, even when it does not exist yet, and the link
// stays; a link to a folder names no file and is refused, the folder left untouched.
TEST_F(IniFileTest, LinkIntoAnotherFolderWritesTheFileItNames) {
  struct Case {
    const char* name;
    const char* linkTo;    // relative to the link's own folder
    const char* existing;  // the file the link names, before; nullptr: none
    bool written;
  };
  const Case cases[] = {
      {"to a file", "../elsewhere/kolu.ini", "[s]\na=1\n", true},
      {"to a file not there yet", "../elsewhere/kolu.ini", nullptr, true},
      {"through a second link", "../elsewhere/link.ini", "[s]\na=1\n", true},
      {"to a folder", "../elsewhere", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "home");
    fs::remove_all(dir_ / "elsewhere");
    fs::create_directory(dir_ / "home");
    fs::create_directory(dir_ / "elsewhere");
    if (c.existing) {
      Put((dir_ / "elsewhere" / "kolu.ini").string(), c.existing);
      ASSERT_EQ(::chmod((dir_ / "elsewhere" / "kolu.ini").c_str(), 0640), 0);
    }
    fs::create_symlink("kolu.ini", dir_ / "elsewhere" / "link.ini");
    const fs::path link = dir_ / "home" / "kolu.ini";
    fs::create_symlink(c.linkTo, link);
    {
      TIniFile ini(link.string());
      EXPECT_EQ(ini.ReadInteger("s", "a", 0), c.existing ? 1 : 0);
      ini.WriteInteger("s", "a", 2);
      EXPECT_EQ(ini.UpdateFile(), c.written);
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), c.linkTo);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "home"), fs::directory_iterator()), 1);
    std::vector<std::string> there;
    for (const auto& e : fs::directory_iterator(dir_ / "elsewhere"))
      there.push_back(e.path().filename().string());
    std::sort(there.begin(), there.end());
    if (!c.written) {
      EXPECT_EQ(there, std::vector<std::string>{"link.ini"});
      continue;
    }
    EXPECT_EQ(there, (std::vector<std::string>{"kolu.ini", "link.ini"}));
    EXPECT_TRUE(fs::is_symlink(dir_ / "elsewhere" / "link.ini"));
    EXPECT_EQ(Get((dir_ / "elsewhere" / "kolu.ini").string()), "[s]\na=2\n");
    if (c.existing) {
      struct stat st {};
      ASSERT_EQ(::stat((dir_ / "elsewhere" / "kolu.ini").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
  }
}

// ---- two writers

// Two programs that end at once: the file is then the one's or the other's, whole; a reader meanwhile
// sees the old file or a new one, never a mix.
TEST_F(IniFileTest, TwoProcessesWritingAtOnceLeaveOneWholeFile) {
  const std::string old = "[setup]\nral=0\n";
  auto version = [](int k) {
    return "[setup]\nral=" + std::to_string(k) + "\nwho=" + std::string(60000, char('a' + k)) + "\n";
  };
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Put(Path(), old);
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    pid_t kids[2];
    for (int k = 0; k < 2; ++k) {
      kids[k] = ::fork();
      ASSERT_GE(kids[k], 0);
      if (kids[k] == 0) {
        ::close(go[1]);
        char ch;
        const bool started = ::read(go[0], &ch, 1) == 1;
        TIniFile ini(Path());
        ini.WriteInteger("setup", "ral", k + 1);
        ini.WriteString("setup", "who", std::string(60000, char('a' + k + 1)));
        ::_exit(started && ini.UpdateFile() ? 0 : 1);
      }
    }
    ::close(go[0]);
    ASSERT_EQ(::write(go[1], "go", 2), 2);  // both at once
    ::close(go[1]);
    int reads = 0;
    for (int live = 2; live > 0;) {
      const std::string seen = Get(Path());
      ++reads;
      ASSERT_TRUE(seen == old || seen == version(1) || seen == version(2))
          << "a reader saw " << seen.size() << " bytes";
      for (pid_t& kid : kids) {
        int status = 0;
        if (kid > 0 && ::waitpid(kid, &status, WNOHANG) == kid) {
          EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
          kid = 0;
          --live;
        }
      }
    }
    const std::string last = Get(Path());
    EXPECT_TRUE(last == version(1) || last == version(2)) << last.size() << " bytes";
    EXPECT_EQ(Entries(), std::vector<std::string>{"kolu.ini"});
    EXPECT_GT(reads, 0);
  }
}

// ---- files that are no settings file

TEST_F(IniFileTest, OddBytesAreReadAndKept) {
  using namespace std::string_literals;
  const std::string binaryHead = "\x01\xff\xfe[s\x7f]\n\x80\x81=\xc3\x28\n[s]\na=\x01x\n"s;
  struct Case {
    const char* name;
    std::string before, a, after;
  };
  const Case cases[] = {
      {"empty", "", "", "[s]\nz=1\n"},
      {"binary", binaryHead + "\xff", "\x01x"s, binaryHead + "z=1\n\xff\n"},
      {"byte order mark", "\xEF\xBB\xBF[s]\na=1\n", "1", "\xEF\xBB\xBF[s]\na=1\nz=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(Path(), c.before);
    {
      TIniFile ini(Path());
      EXPECT_EQ(ini.ReadString("s", "a", ""), c.a);
      ini.WriteString("s", "z", "1");
    }
    EXPECT_EQ(Get(Path()), c.after);
  }
}

// A file of many sections up to the size a settings file may have is read and rewritten in place.
TEST_F(IniFileTest, FileAtTheSizeLimit) {
  std::string big;
  for (int s = 0; big.size() < TIniFile::kMaxFileSize - 1000; ++s) {
    big += "[section" + std::to_string(s) + "]\n";
    for (int k = 0; k < 20; ++k)
      big += "key" + std::to_string(k) + "=value " + std::to_string(s * 100 + k) + "\n";
  }
  big += std::string(TIniFile::kMaxFileSize - big.size() - 1, ';') + "\n";
  ASSERT_EQ(big.size(), TIniFile::kMaxFileSize);
  Put(Path(), big);
  {
    TIniFile ini(Path());
    EXPECT_TRUE(ini.Usable());
    EXPECT_EQ(ini.ReadString("SECTION3", "KEY19", "?"), "value 319");
    ini.WriteString("section0", "key0", "value 1");
    EXPECT_TRUE(ini.UpdateFile());
    ini.WriteString("section0", "key0", "value 10");  // one byte more than a settings file may hold
    EXPECT_FALSE(ini.UpdateFile());
  }
  std::string want = big;
  want.replace(want.find("value 0"), 7, "value 1");
  EXPECT_EQ(Get(Path()), want);
}

// What is no settings file reads as nothing and stays exactly as it is: too long a file (also one of
// 100 GB, which must cost no memory nor time) and one that is not 8-bit text.
TEST_F(IniFileTest, NoSettingsFileIsLeftAsItIs) {
  using namespace std::string_literals;
  const std::string keys = "[s]\na=1\n";
  auto utf16 = [](const std::string& ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : ascii) out += bigEndian ? "\0"s + c : c + "\0"s;
    return out;
  };
  struct Case {
    const char* name;
    std::string bytes;
    std::uintmax_t sparseSize;  // non-zero: the file is grown to this size with a hole
  };
  const Case cases[] = {
      {"one byte too long", keys + std::string(TIniFile::kMaxFileSize - keys.size(), ';') + "\n", 0},
      {"one long line", keys + "b=" + std::string(10u << 20, 'v'), 0},
      {"100 GB", keys, 100ull << 30},
      {"UTF-16 little-endian", utf16(keys, false), 0},
      {"UTF-16 big-endian", utf16(keys, true), 0},
      {"UTF-16 without a byte order mark", utf16(keys, false).substr(2), 0},
      {"UTF-32", "\xFF\xFE\0\0[\0\0\0"s, 0},
      {"a zero byte", keys + "b=\0\n"s, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(Path(), c.bytes);
    if (c.sparseSize) fs::resize_file(Path(), c.sparseSize);
    struct stat before {};
    ASSERT_EQ(::stat(Path().c_str(), &before), 0);
    {
      TIniFile ini(Path());
      EXPECT_FALSE(ini.Usable());
      EXPECT_EQ(ini.ReadInteger("s", "a", 7), 7);
      ini.WriteInteger("s", "a", 2);
      EXPECT_FALSE(ini.UpdateFile());
    }
    struct stat after {};
    ASSERT_EQ(::stat(Path().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    if (!c.sparseSize) {
      EXPECT_EQ(Get(Path()), c.bytes);
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"kolu.ini"});
    fs::remove(Path());
  }
}

// ---- leftovers of killed writers

// A writer killed before its rename leaves its temporary beside the file; a later write removes it, but
// nothing of another user's, of another name, or that a live writer may still be working on.
TEST_F(IniFileTest, LeftoversOfKilledWritersGo) {
  // Kill writers until one leaves its temporary: that is what a leftover looks like.
  Put(Path(), "[s]\na=0\n");
  std::string leftover;
  for (int attempt = 0; attempt < 400 && leftover.empty(); ++attempt) {
    const pid_t kid = ::fork();
    ASSERT_GE(kid, 0);
    if (kid == 0) {
      for (int k = 1;; ++k) {
        TIniFile ini(Path());
        ini.WriteString("s", "a", std::string(60000, char('a' + k % 26)));
      }
    }
    ::usleep(useconds_t(1000 + attempt * 37 % 5000));
    ::kill(kid, SIGKILL);
    ::waitpid(kid, nullptr, 0);
    for (const std::string& n : Entries())
      if (n != "kolu.ini") leftover = n;
  }
  ASSERT_FALSE(leftover.empty()) << "no kill left a temporary";
  EXPECT_EQ(leftover.size(), std::string(".kolu.ini.12345678").size()) << leftover;
  EXPECT_EQ(leftover.rfind(".kolu.ini.", 0), 0u) << leftover;

  auto age = [this](const std::string& name, int seconds) {
    const timespec t[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Path(name).c_str(), t, 0), 0);
  };
  age(leftover, 60);
  // Near misses of the pattern are the player's own files: another first character, another separator,
  // other characters in the suffix, a suffix one shorter or one longer, another base.
  const std::vector<std::string> kept = {".kolu.ini.fresh123",  ".kolu.ini.locked12",  ".kolu.ini.x",
                                         ".kolu.ini.12345678x", ".other.ini.12345678", "kolu.ini.12345678",
                                         "_kolu.ini.12345678",  ".kolu.ini-12345678",  ".kolu.ini.1234567-",
                                         ".kolu.ini.1234 678",  ".kolu.ini.1234567",   ".kolu.ini.123456789",
                                         ".kolu.inix12345678",  "..kolu.ini.1234567"};
  for (const std::string& n : kept) {
    Put(Path(n), "x");
    if (n != ".kolu.ini.fresh123") age(n, 60);
  }
  const int held = ::open(Path(".kolu.ini.locked12").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);  // a writer at work, stopped in its fsync, however long ago
  age(".kolu.ini.locked12", 400 * 24 * 3600);
  std::vector<std::string> want = {"kolu.ini"};
  want.insert(want.end(), kept.begin(), kept.end());
  if (::geteuid() == 0) {
    Put(Path(".kolu.ini.stranger"), "x");
    ASSERT_EQ(::chown(Path(".kolu.ini.stranger").c_str(), 54321, 54321), 0);
    age(".kolu.ini.stranger", 60);
    want.push_back(".kolu.ini.stranger");
  }
  std::sort(want.begin(), want.end());

  const std::string before = Get(Path());
  {
    TIniFile ini(Path());
    ini.WriteString("s", "a", ini.ReadString("s", "a", ""));  // a write that changes nothing
  }
  ::close(held);
  EXPECT_EQ(Entries(), want);
  EXPECT_EQ(Get(Path()), before);
}

// The 10-s rule: a temporary touched a few seconds ago may be a writer's between its creating the file
// and locking it, and stays; one older than that goes.
TEST_F(IniFileTest, LeftoverTouchedLatelyStays) {
  Put(Path(), "[s]\na=0\n");
  const struct {
    const char* name;
    int age;
    bool stays;
  } cases[] = {
      {".kolu.ini.aaaaaaa2", 2, true}, {".kolu.ini.aaaaaaa9", 9, true}, {".kolu.ini.aaaaaa12", 12, false}};
  for (const auto& c : cases) {
    Put(Path(c.name), "x");
    const timespec t[2] = {{std::time(nullptr) - c.age, 0}, {std::time(nullptr) - c.age, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Path(c.name).c_str(), t, 0), 0);
  }
  {
    TIniFile ini(Path());
    ini.WriteString("s", "a", "1");
  }
  for (const auto& c : cases) EXPECT_EQ(fs::exists(Path(c.name)), c.stays) << c.age << " s old";
}

// A commit made ready for a file that was not there, carried out once the file has appeared, or for one
// that has gone meanwhile: the other writer's deed stands, nothing is written, and nothing is left.
TEST_F(IniFileTest, PreparedCommitLeavesAFileThatAppearedOrVanished) {
  for (const bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "vanished" : "appeared");
    fs::remove(Path());
    if (existed) Put(Path(), "[setup]\nral=0\n");
    std::unique_ptr<const TIniFile::TPrepared> prepared;
    {
      TIniFile ini(Path());
      ini.WriteBool("setup", "ral", true);
      prepared = ini.PrepareCommit();
    }
    ASSERT_TRUE(prepared);
    if (existed)
      fs::remove(Path());
    else
      Put(Path(), "; another's\n");
    EXPECT_FALSE(TIniFile::CommitPrepared(*prepared));
    EXPECT_EQ(fs::exists(Path()), !existed);
    if (!existed) {
      EXPECT_EQ(Get(Path()), "; another's\n");
    }
    EXPECT_EQ(Entries(), existed ? std::vector<std::string>{} : std::vector<std::string>{"kolu.ini"});
  }
}

}  // namespace
