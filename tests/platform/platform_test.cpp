#include "platform/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/read_ahead.h"
#include "platform/replacement_name.h"
#include "support/temp_folder.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

using platform::PathKind;
using platform::RealFileSystem;
using platform::WriteStatus;
using testing_support::TempFolder;

TEST(Platform, kind_of_file_folder_and_nothing) {
  TempFolder dir;
  const std::string file = dir.Write("a.csv", "x");
  EXPECT_EQ(RealFileSystem().Kind(file), PathKind::File);
  EXPECT_EQ(RealFileSystem().Kind(dir.path()), PathKind::Folder);
  EXPECT_EQ(RealFileSystem().Kind(dir.File("missing")), PathKind::None);
  EXPECT_EQ(RealFileSystem().Kind(""), PathKind::None);
}

// A query of a name tells its kind, a file's size (0 for whatever has none to tell) and the
// identity of whatever it leads to.
TEST(Platform, facts_of_a_name) {
  TempFolder dir;
  const struct {
    std::string path;
    PathKind kind;
    std::uint64_t size;
  } kCases[] = {
      {dir.Write("Файл данных.csv", std::string(70000, 'x')), PathKind::File, 70000},
      {dir.Write("empty.csv", ""), PathKind::File, 0},
      {dir.path(), PathKind::Folder, 0},
      {dir.File("missing"), PathKind::None, 0},
      {"", PathKind::None, 0},
  };
  for (const auto& c : kCases) {
    const platform::FileFacts facts = RealFileSystem().FactsOf(c.path);
    EXPECT_EQ(facts.kind, c.kind) << c.path;
    EXPECT_EQ(facts.size, c.size) << c.path;
    EXPECT_EQ(facts.id.has_value(), c.kind != PathKind::None) << c.path;
    EXPECT_FALSE(facts.special) << c.path;
  }
  EXPECT_NE(RealFileSystem().FactsOf(dir.path()).id, RealFileSystem().FactsOf(kCases[0].path).id);
}

#ifndef _WIN32
// Devices, FIFOs and sockets, named directly or through links, are told from files.
TEST(Platform, special_files) {
  TempFolder dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string socketName = dir.File("socket");
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketName.size(), sizeof address.sun_path);
  socketName.copy(address.sun_path, socketName.size());
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  const std::string file = dir.Write("r.set", "x");
  const std::pair<const char*, std::string> kLinks[] = {{"fifo-link", fifo},
                                                        {"null-link", "/dev/null"},
                                                        {"file-link", file},
                                                        {"dangling-link", dir.File("missing")},
                                                        {"stdout-link", "/proc/self/fd/1"},
                                                        {"stdout-link-link", "stdout-link"}};
  for (const auto& [link, target] : kLinks) ASSERT_EQ(::symlink(target.c_str(), dir.File(link).c_str()), 0);
  const struct {
    std::string path;
    bool special;
  } kCases[] = {
      {fifo, true},
      {socketName, true},
      {dir.File("fifo-link"), true},
      {dir.File("null-link"), true},
      {"/dev/null", true},
      {"/dev/stdout", true},
      {dir.File("stdout-link"), true},
      {dir.File("stdout-link-link"), true},
      {"/proc/self/fd/1", true},
      {file, false},
      {dir.File("file-link"), false},
      {dir.File("dangling-link"), false},
      {dir.path(), false},
      {dir.File("missing"), false},
      {"", false},
  };
  for (const auto& c : kCases) EXPECT_EQ(RealFileSystem().FactsOf(c.path).special, c.special) << c.path;
}
#endif

TEST(Platform, read_all_takes_every_byte) {
  TempFolder dir;
  const std::string bytes("DEF\r\n\0\xFF\xC0;\n", 9);
  const std::string file = dir.Write("Файл данных.csv", bytes);
  const platform::ReadResult read = platform::ReadAll(RealFileSystem(), file);
  EXPECT_EQ(read.error, 0u);
  EXPECT_EQ(read.bytes, bytes);
  // Files smaller and larger than one piece of the read, and one large enough to be read ahead.
  for (const std::size_t size : {0, 1, (128 << 10) - 1, 128 << 10, (300 << 10) + 7, (16 << 20) + 7}) {
    std::string large(size, '\0');
    for (std::size_t i = 0; i < size; ++i) large[i] = static_cast<char>(i * 31 + i / 997);
    const platform::ReadResult whole = platform::ReadAll(RealFileSystem(), dir.Write("large.csv", large));
    EXPECT_EQ(whole.error, 0u);
    EXPECT_TRUE(whole.bytes == large) << size;
  }
}

// A sink slower than the reads: the pieces read ahead fill up and wait for it, and it still
// gets every byte in order.
TEST(Platform, read_ahead_waits_for_a_slow_sink) {
  TempFolder dir;
  std::string large((17 << 20) + 5, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 + i / 4093);
  const std::string file = dir.Write("large.csv", large);
  std::string read;
  std::size_t pieces = 0;
  EXPECT_EQ(RealFileSystem().ReadPieces(file,
                                        [&](std::string_view piece) {
                                          if (pieces++ % 40 == 0) {
                                            std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                          }
                                          read.append(piece);
                                          return true;
                                        }),
            0u);
  EXPECT_TRUE(read == large);
}

// A read that fails partway through a file read ahead: the sink gets every piece before the
// failed one, whole and in order, and none after, and the read returns the failure's code,
// also when the sink is slow and the ring is full when the read fails.
TEST(Platform, read_ahead_stops_at_a_read_that_fails) {
  constexpr std::size_t kPiece = platform::kPieceSize;
  constexpr platform::ErrorCode kFailure = 5;
  const auto byte = [](std::uint64_t at) { return static_cast<char>(at * 7 + at / 4093); };
  for (const std::size_t failing : {0, 1, 15, 16, 17, 40}) {
    for (const bool partly : {false, true}) {
      for (const bool slow : {false, true}) {
        const platform::ReadAt readAt = [&](std::uint64_t offset, char* into, std::size_t size,
                                            platform::ErrorCode& error) {
          const bool fails = offset == failing * kPiece;
          const std::size_t got = fails ? (partly ? size / 2 : 0) : size;
          for (std::size_t i = 0; i < got; ++i) into[i] = byte(offset + i);
          if (fails) error = kFailure;
          return got;
        };
        std::size_t pieces = 0;
        bool sound = true;
        const platform::ErrorCode error = platform::ReadAheadPieces(readAt, [&](std::string_view piece) {
          if (slow && pieces == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
          for (std::size_t i = 0; i < piece.size(); ++i) sound = sound && piece[i] == byte(pieces * kPiece + i);
          sound = sound && piece.size() == kPiece;
          ++pieces;
          return true;
        });
        EXPECT_EQ(error, kFailure) << failing;
        EXPECT_EQ(pieces, failing) << failing << (partly ? ", partly read" : "");
        EXPECT_TRUE(sound) << failing;
      }
    }
  }
}

// The sink may stop the read, or fail it, at any piece: the read then ends at once, also
// for a file large enough to be read ahead.
TEST(Platform, read_pieces_stops_when_the_sink_stops) {
  TempFolder dir;
  const std::string file = dir.Write("large.csv", std::string(17 << 20, 'x'));
  std::size_t pieces = 0;
  EXPECT_EQ(RealFileSystem().ReadPieces(file, [&](std::string_view) { return ++pieces < 2; }), 0u);
  EXPECT_EQ(pieces, 2u);
  pieces = 0;
  EXPECT_THROW(RealFileSystem().ReadPieces(file,
                                           [&](std::string_view) -> bool {
                                             if (++pieces == 3) throw std::runtime_error("sink");
                                             return true;
                                           }),
               std::runtime_error);
  EXPECT_EQ(pieces, 3u);
}

// The open tells a file's size, kind and identity (the one a query of its name tells) before
// its bytes, and a read the sink of the open stops reads nothing.
TEST(Platform, read_pieces_tells_what_the_open_found) {
  TempFolder dir;
  const std::string file = dir.Write("Файл данных.csv", std::string(70000, 'x'));
  std::vector<platform::FileFacts> told;
  std::size_t bytes = 0;
  const auto read = [&](const std::string& path, bool readOn) {
    bytes = 0;
    return RealFileSystem().ReadPieces(
        path,
        [&](const platform::FileFacts& facts) {
          told.push_back(facts);
          EXPECT_EQ(bytes, 0u);  // before any byte
          return readOn;
        },
        [&](std::string_view piece) {
          bytes += piece.size();
          return true;
        });
  };
  EXPECT_EQ(read(file, true), 0u);
  EXPECT_EQ(bytes, 70000u);
  EXPECT_EQ(read(file, false), 0u);
  EXPECT_EQ(bytes, 0u);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].kind, PathKind::File);
  EXPECT_EQ(told[0].size, 70000u);
  ASSERT_TRUE(told[0].id.has_value());
  EXPECT_EQ(told[0].id, RealFileSystem().FactsOf(file).id);
  EXPECT_NE(read(dir.File("missing"), true), 0u);
  EXPECT_EQ(told.size(), 2u);
#ifndef _WIN32
  // A folder opens for reading here, and says so.
  EXPECT_EQ(read(dir.path(), false), 0u);
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[2].kind, PathKind::Folder);
#else
  EXPECT_NE(read(dir.path(), false), 0u);  // a folder does not open
#endif
}

TEST(Platform, read_all_error) {
  TempFolder dir;
  const platform::ReadResult read = platform::ReadAll(RealFileSystem(), dir.File("missing"));
  EXPECT_NE(read.error, 0u);
  const std::string text = RealFileSystem().ErrorText(read.error);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text, platform::TrimErrorText(text));
  // A folder opens for reading on Linux, and its first read fails.
  EXPECT_NE(platform::ReadAll(RealFileSystem(), dir.path()).error, 0u);
}

// The file of the name is kept as the backup, itself and not a copy, an older backup
// replaced; with no file of the name there is nothing to keep.
TEST(Platform, write_replacing_replaces_the_whole_file_and_keeps_the_old_one) {
  TempFolder dir;
  const std::string file = dir.Write("r.set", "old content that is longer");
  const std::string backup = dir.Write("r.set.bak", "older");
  const std::optional<platform::FileId> old = RealFileSystem().FactsOf(file).id;
  const platform::WriteResult written = RealFileSystem().WriteReplacing(file, "new\r\n", backup);
  EXPECT_EQ(written.status, WriteStatus::Written);
  EXPECT_TRUE(written.kept);
  EXPECT_EQ(dir.Read("r.set"), "new\r\n");
  EXPECT_EQ(dir.Read("r.set.bak"), "old content that is longer");
  EXPECT_EQ(RealFileSystem().FactsOf(backup).id, old);
  EXPECT_NE(RealFileSystem().FactsOf(file).id, old);
  const platform::WriteResult made = RealFileSystem().WriteReplacing(dir.File("new.set"), "x", dir.File("new.set.bak"));
  EXPECT_EQ(made.status, WriteStatus::Written);
  EXPECT_FALSE(made.kept);
  EXPECT_EQ(dir.Read("new.set"), "x");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"new.set", "r.set", "r.set.bak"}));  // nothing else left
}

// Sizes about the disk's blocks, from memory on a page's boundary (written past the file
// cache where the system allows it) and off one, over a longer file.
TEST(Platform, write_replacing_keeps_every_byte_of_any_size) {
  TempFolder dir;
  const std::string file = dir.Write("r.set", std::string(6 << 20, 'o'));
  std::vector<char> memory((6 << 20) + 8192);
  const auto address = reinterpret_cast<std::uintptr_t>(memory.data());
  char* const page = memory.data() + (4096 - address % 4096) % 4096;
  for (const std::size_t offset : {0, 1}) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{4096},
                                   std::size_t{4097}, std::size_t{2 << 20}, (std::size_t{5} << 20) + 4097}) {
      char* const bytes = page + offset;
      for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
      const std::string_view written(bytes, size);
      ASSERT_EQ(RealFileSystem().WriteReplacing(file, written, file + ".bak").status, WriteStatus::Written) << size;
      EXPECT_TRUE(dir.Read("r.set") == written) << "offset " << offset << ", size " << size;
    }
  }
}

// No new file can be made, or it cannot take the name's place, or the backup cannot be made
// of the name: what was there stays, and no new file is left behind.
TEST(Platform, write_replacing_error) {
  TempFolder dir;
  dir.Write("r.set", "old");
  const std::string backup = dir.File("r.set.bak");
  const platform::WriteResult missingFolder =
      RealFileSystem().WriteReplacing(dir.File("no/such/r.set"), "x", dir.File("no/such/r.set.bak"));
  EXPECT_EQ(missingFolder.status, WriteStatus::CreateFailed);
  EXPECT_NE(missingFolder.error, 0u);
  const std::string folder = dir.File("folder");
  std::filesystem::create_directory(folder);
  const platform::WriteResult onFolder = RealFileSystem().WriteReplacing(folder, "x", folder + ".bak");
  EXPECT_EQ(onFolder.status, WriteStatus::ReplaceFailed);
  EXPECT_NE(onFolder.error, 0u);
  EXPECT_EQ(RealFileSystem().Kind(folder), PathKind::Folder);
  EXPECT_EQ(RealFileSystem().WriteReplacing("", "x", ".bak").status, WriteStatus::CreateFailed);
  std::filesystem::create_directory(backup);
  EXPECT_EQ(RealFileSystem().WriteReplacing(dir.File("r.set"), "x", backup).status, WriteStatus::BackupNotAFile);
  EXPECT_EQ(RealFileSystem().Kind(backup), PathKind::Folder);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder", "r.set", "r.set.bak"}));
  EXPECT_EQ(dir.Read("r.set"), "old");
}

// The backup and the file of the name swap, so that a second call undoes the first; a
// backup alone takes the name; a folder of the name is not replaced.
TEST(Platform, put_back_swaps_a_file_and_its_backup) {
  TempFolder dir;
  const std::string file = dir.Write("r.set", "new");
  const std::string backup = dir.Write("r.set.bak", "old");
  const std::optional<platform::FileId> newId = RealFileSystem().FactsOf(file).id,
                                        oldId = RealFileSystem().FactsOf(backup).id;
  for (const bool back : {true, false}) {
    const platform::WriteResult put = RealFileSystem().PutBack(file, backup);
    EXPECT_EQ(put.status, WriteStatus::Written);
    EXPECT_TRUE(put.kept);
    EXPECT_EQ(dir.Read("r.set"), back ? "old" : "new");
    EXPECT_EQ(dir.Read("r.set.bak"), back ? "new" : "old");
    EXPECT_EQ(RealFileSystem().FactsOf(file).id, back ? oldId : newId);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"r.set", "r.set.bak"}));
  }
  ASSERT_EQ(RealFileSystem().Delete(file), 0u);
  const platform::WriteResult alone = RealFileSystem().PutBack(file, backup);
  EXPECT_EQ(alone.status, WriteStatus::Written);
  EXPECT_FALSE(alone.kept);
  EXPECT_EQ(dir.Read("r.set"), "old");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"r.set"});

  const std::string folder = dir.File("folder");
  std::filesystem::create_directory(folder);
  dir.Write("folder.bak", "old");
  EXPECT_EQ(RealFileSystem().PutBack(folder, folder + ".bak").status, WriteStatus::ReplaceFailed);
  EXPECT_EQ(RealFileSystem().Kind(folder), PathKind::Folder);
  EXPECT_EQ(dir.Read("folder.bak"), "old");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder", "folder.bak", "r.set"}));
}

// The new file's name: beside the replaced one, hidden where a dot hides, six random letters
// and digits at its end, and never half a UTF-8 character of a long name.
TEST(Platform, replacement_name) {
  const std::string longName = std::string(99, 'a') + "Ж" + std::string(20, 'b');  // Ж spans bytes 100 and 101
  const struct {
    std::string path;
    const char* separators;
    std::string start;
  } kCases[] = {
      {"/srv/data/DEFCodes.set", "/", "/srv/data/.DEFCodes.set."},
      {"DEFCodes.set", "/", ".DEFCodes.set."},
      {"dir/", "/", "dir/.."},
      {"C:\\ZORB\\INI\\DEFCodes.set", "\\/:", "C:\\ZORB\\INI\\.DEFCodes.set."},
      {"C:DEFCodes.set", "\\/:", "C:.DEFCodes.set."},
      {"C:/ZORB/Результат.set", "\\/:", "C:/ZORB/.Результат.set."},
      {"/srv/" + longName, "/", "/srv/." + std::string(99, 'a') + "."},
      {"/srv/" + std::string(150, 'c'), "/", "/srv/." + std::string(100, 'c') + "."},
  };
  for (const auto& c : kCases) {
    const std::string name = platform::ReplacementName(c.path, c.separators);
    ASSERT_EQ(name.size(), c.start.size() + 6) << c.path;
    EXPECT_EQ(name.substr(0, c.start.size()), c.start) << c.path;
    EXPECT_EQ(name.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz", c.start.size()), std::string::npos)
        << name;
  }
  EXPECT_NE(platform::ReplacementName("r.set", "/"), platform::ReplacementName("r.set", "/"));
}

// A name leads to the file an open read: the same path written two ways, or the identity the
// open told found again by a query of the name, through a link, a link on the way or another
// name of the same file (a hard link); never another file of the same bytes.
TEST(Platform, same_file) {
  TempFolder dir;
  const std::string file = dir.Write("Kody_DEF-9kh.csv", "x");
  const std::string other = dir.Write("other.csv", "x");
  std::filesystem::create_directory(dir.File("sub"));
  std::filesystem::create_hard_link(file, dir.File("hard-link.csv"));
  const struct {
    std::string a, b;
    bool same;
  } kCases[] = {
      {file, file, true},
      {file, dir.File("sub/../Kody_DEF-9kh.csv"), true},
      {dir.File("sub/../Kody_DEF-9kh.csv"), file, true},
      {file, dir.File("hard-link.csv"), true},
      {dir.File("hard-link.csv"), file, true},
      {dir.File("missing.set"), dir.File("sub/../missing.set"), true},
      {file, other, false},
      {file, dir.File("missing.set"), false},
      {dir.File("missing.set"), dir.File("missing-too.set"), false},
      {file, dir.path(), false},
      {"", "", false},
#ifdef _WIN32
      {file, dir.File("KODY_def-9KH.CSV"), true},
#else
      {file, dir.File("sym-link.csv"), true},
      {dir.File("sym-link.csv"), file, true},
      {file, dir.File("linked-folder/Kody_DEF-9kh.csv"), true},
      {file, dir.File("linked-folder/other.csv"), false},
#endif
  };
#ifndef _WIN32
  ASSERT_EQ(::symlink(file.c_str(), dir.File("sym-link.csv").c_str()), 0);
  ASSERT_EQ(::symlink(dir.path().c_str(), dir.File("linked-folder").c_str()), 0);
#endif
  for (const auto& c : kCases) {
    std::optional<platform::FileId> id;
    RealFileSystem().ReadPieces(
        c.a,
        [&](const platform::FileFacts& facts) {
          id = facts.id;
          return false;
        },
        [](std::string_view) { return true; });
    EXPECT_EQ(RealFileSystem().SameFile(c.a, id, c.b, RealFileSystem().FactsOf(c.b)), c.same) << c.a << " | " << c.b;
  }
}

#ifndef _WIN32
// A link planted at the name is replaced, never written through: the file it leads to keeps
// its bytes, and so does the other name of a file with two. The link itself is kept as the
// backup, and a link at the backup's name is replaced as well.
TEST(Platform, write_replacing_never_writes_through_a_link) {
  TempFolder dir;
  const std::string victim = dir.Write("victim.txt", "victim");
  ASSERT_EQ(::symlink(victim.c_str(), dir.File("sym.set").c_str()), 0);
  ASSERT_EQ(::link(victim.c_str(), dir.File("hard.set").c_str()), 0);
  ASSERT_EQ(::symlink(dir.File("missing.txt").c_str(), dir.File("dangling.set").c_str()), 0);
  dir.Write("r.set", "old");
  ASSERT_EQ(::symlink(victim.c_str(), dir.File("r.set.bak").c_str()), 0);
  for (const char* name : {"sym.set", "hard.set", "dangling.set", "r.set"}) {
    const platform::WriteResult written =
        RealFileSystem().WriteReplacing(dir.File(name), "result", dir.File(std::string(name) + ".bak"));
    ASSERT_EQ(written.status, WriteStatus::Written) << name;
    EXPECT_TRUE(written.kept) << name;
    struct stat st {};
    ASSERT_EQ(::lstat(dir.File(name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_nlink == 1) << name;
    EXPECT_EQ(dir.Read(name), "result") << name;
  }
  EXPECT_EQ(dir.Read("victim.txt"), "victim");
  for (const char* link : {"sym.set.bak", "dangling.set.bak"}) {
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File(link))) << link;
  }
  EXPECT_EQ(dir.Read("hard.set.bak"), "victim");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.File("r.set.bak")));
  EXPECT_EQ(dir.Read("r.set.bak"), "old");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"dangling.set", "dangling.set.bak", "hard.set", "hard.set.bak",
                                                   "r.set", "r.set.bak", "sym.set", "sym.set.bak", "victim.txt"}));
}

// A FIFO or socket of the backup's name is not replaced: the file of the name stays.
TEST(Platform, write_replacing_keeps_no_backup_over_a_special_file) {
  TempFolder dir;
  const std::string file = dir.Write("r.set", "old");
  ASSERT_EQ(::mkfifo(dir.File("r.set.bak").c_str(), 0600), 0);
  EXPECT_EQ(RealFileSystem().WriteReplacing(file, "new", dir.File("r.set.bak")).status, WriteStatus::BackupNotAFile);
  EXPECT_EQ(dir.Read("r.set"), "old");
  EXPECT_TRUE(RealFileSystem().FactsOf(dir.File("r.set.bak")).special);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"r.set", "r.set.bak"}));
}

// A write that stops short (here at the process's file size limit, as at a full disk) leaves
// the old file as it was and no new file behind.
TEST(Platform, write_replacing_that_stops_short_keeps_the_old_file) {
  TempFolder dir;
  const std::string file = dir.Write("r.set", "old");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto savedSignal = ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails, and no more
  rlimit limited = saved;
  limited.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const platform::WriteResult written = RealFileSystem().WriteReplacing(file, std::string(100000, 'n'), file + ".bak");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, savedSignal);
  EXPECT_EQ(written.status, WriteStatus::WriteFailed);
  EXPECT_EQ(written.error, static_cast<platform::ErrorCode>(EFBIG));
  EXPECT_EQ(dir.Read("r.set"), "old");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"r.set"});
}
#endif

TEST(Platform, delete_once) {
  TempFolder dir;
  const std::string file = dir.Write("r.set", "x");
  EXPECT_EQ(RealFileSystem().Delete(file), 0u);
  EXPECT_FALSE(dir.Exists("r.set"));
  EXPECT_NE(RealFileSystem().Delete(file), 0u);
}

TEST(Platform, full_path) {
  TempFolder dir;
  EXPECT_EQ(RealFileSystem().FullPath(""), "");
  const std::string full = RealFileSystem().FullPath("some.set");
  ASSERT_GT(full.size(), 9u);
  EXPECT_EQ(full.substr(full.size() - 8), "some.set");
  EXPECT_TRUE(full[full.size() - 9] == '/' || full[full.size() - 9] == '\\') << full;
  EXPECT_EQ(RealFileSystem().FullPath(dir.File("a.csv")), dir.File("a.csv"));
}

TEST(Platform, trim_error_text) {
  const struct {
    const char* raw;
    const char* trimmed;
  } kCases[] = {
      {"The system cannot find the file specified.\r\n", "The system cannot find the file specified"},
      {"Access is denied. . \t", "Access is denied"},
      {"v1.2 ok", "v1.2 ok"},
      {"...", ""},
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(platform::TrimErrorText(c.raw), c.trimmed) << c.raw;
}

}  // namespace
