#include "platform/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

#ifndef _WIN32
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

// The size of a file; 0 for whatever has none to tell.
TEST(Platform, size_hint) {
  TempFolder dir;
  EXPECT_EQ(RealFileSystem().SizeHint(dir.Write("Файл данных.csv", std::string(70000, 'x'))), 70000u);
  EXPECT_EQ(RealFileSystem().SizeHint(dir.Write("empty.csv", "")), 0u);
  EXPECT_EQ(RealFileSystem().SizeHint(dir.File("missing")), 0u);
  EXPECT_EQ(RealFileSystem().SizeHint(dir.path()), 0u);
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
  const std::pair<const char*, std::string> kLinks[] = {
      {"fifo-link", fifo}, {"null-link", "/dev/null"}, {"file-link", file}, {"dangling-link", dir.File("missing")},
      {"stdout-link", "/proc/self/fd/1"}, {"stdout-link-link", "stdout-link"}};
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
  for (const auto& c : kCases) EXPECT_EQ(RealFileSystem().IsSpecialFile(c.path), c.special) << c.path;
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

TEST(Platform, create_and_write_replaces_the_whole_file) {
  TempFolder dir;
  const std::string file = dir.Write("r.set", "old content that is longer");
  EXPECT_EQ(RealFileSystem().CreateAndWrite(file, "new\r\n").status, WriteStatus::Written);
  EXPECT_EQ(dir.Read("r.set"), "new\r\n");
}

// Sizes about the disk's blocks, from memory on a page's boundary (written past the file
// cache where the system allows it) and off one, over a longer file.
TEST(Platform, create_and_write_keeps_every_byte_of_any_size) {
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
      ASSERT_EQ(RealFileSystem().CreateAndWrite(file, written).status, WriteStatus::Written) << size;
      EXPECT_TRUE(dir.Read("r.set") == written) << "offset " << offset << ", size " << size;
    }
  }
}

TEST(Platform, create_and_write_error) {
  TempFolder dir;
  const platform::WriteResult missingFolder =
      RealFileSystem().CreateAndWrite(dir.File("no/such/r.set"), "x");
  EXPECT_EQ(missingFolder.status, WriteStatus::CreateFailed);
  EXPECT_NE(missingFolder.error, 0u);
  EXPECT_EQ(RealFileSystem().CreateAndWrite(dir.path(), "x").status, WriteStatus::CreateFailed);
  EXPECT_EQ(RealFileSystem().CreateAndWrite("", "x").status, WriteStatus::CreateFailed);
}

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
