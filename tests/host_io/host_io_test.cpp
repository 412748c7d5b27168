// Outside text and outside files, as every program meets them: no byte that can steer a terminal
// reaches a message, no read outlasts its bound whatever the path is.
#include "bounded_read.h"
#include "message_text.h"
#include "strict_number.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Valid multibyte characters pass unchanged, while control bytes and every byte of a malformed
// sequence become \x and two upper-case hex digits. A backslash is doubled, so text that already
// contains \x1B can't be mistaken for an escaped byte.
TEST(Shown, ControlBytesAndBrokenCharactersAreEscaped) {
  // The C1 case splits its literal after \x9b because a hex escape takes in every hex digit that
  // follows, and the 31 would otherwise join it.
  const struct {
    std::string text, shown;
  } cases[] = {
      {"plain text", "plain text"},
      {"ESC \x1b[2J BEL \a CR \r DEL \x7f", "ESC \\x1B[2J BEL \\x07 CR \\x0D DEL \\x7F"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"half \xc3", "half \\xC3"},
      {"\xe2\x82 cut", "\\xE2\\x82 cut"},
      {"lone \xa9", "lone \\xA9"},
      {"C1 CSI \xc2\x9b" "31m", "C1 CSI \\xC2\\x9B31m"},
      {"overlong \xc0\xaf \xe0\x80\xaf", "overlong \\xC0\\xAF \\xE0\\x80\\xAF"},
      {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
      {"past U+10FFFF \xf4\x90\x80\x80", "past U+10FFFF \\xF4\\x90\\x80\\x80"},
      {"back\\slash", "back\\\\slash"},
  };
  for (const auto& c : cases) EXPECT_EQ(host_io::shown(c.text), c.shown) << c.shown;
  EXPECT_EQ(host_io::quoted("a\x1b"), "'a\\x1B'");
  // Cut inside a character: the character goes whole.
  EXPECT_EQ(host_io::shown("ab\xc3\xa9", 3), "ab... (4 bytes)");
}

// The word replaces the last comma, so it appears only from two items on. An empty list gives
// empty text.
TEST(Listed, CommasThenTheLastWord) {
  const struct {
    std::vector<std::string> items;
    const char *want;
  } cases[] = {{{}, ""}, {{"a"}, "a"}, {{"a", "b"}, "a or b"}, {{"a", "b", "c"}, "a, b or c"}};
  for (const auto &c : cases) EXPECT_EQ(host_io::listed(c.items, "or"), c.want);
}

// Runs each text through four parsers that differ in form and range. Leading or trailing blanks, a
// plus sign in front and leftover characters are refused by all of them.
TEST(StrictNumber, AllOfTheTextOrNothing) {
  const struct {
    const char* text;
    // parse_whole 0..1000, parse_unsigned base 16 to 0xFFFF, parse_decimal and parse_scientific -1..1e6
    bool whole, hex, decimal, scientific;
  } cases[] = {
      {"12", true, true, true, true},         {"-1", false, false, true, true},      {"+1", false, false, false, false},
      {" 1", false, false, false, false},     {"1 ", false, false, false, false},    {"", false, false, false, false},
      {"1e3", false, true, false, true},      {"inf", false, false, false, false},   {"nan", false, false, false, false},
      {"1001", false, true, true, true},      {"0x1F", false, false, false, false},  {"ff", false, true, false, false},
      {"2.5", false, false, true, true},      {"2.", false, false, false, false},    {".5", false, false, false, false},
      {"-", false, false, false, false},      {"10000", false, false, true, true},
      {"99999999999999999999", false, false, false, false},
      {"-2.5E-3", false, false, false, true}, {"4e+2", false, false, false, true},   {"1e7", false, true, false, false},
      {"1e", false, true, false, false},      {"e3", false, true, false, false},     {"1e-", false, false, false, false},
      {"1e2.5", false, false, false, false},  {"1e 2", false, false, false, false},  {"2.e1", false, false, false, false},
  };
  for (const auto& c : cases) {
    int64_t whole = 0;
    uint64_t hex = 0;
    double decimal = 0, scientific = 0;
    // Only acceptance is compared here, not the parsed values.
    EXPECT_EQ(host_io::parse_whole(c.text, 0, 1000, &whole), c.whole) << c.text;
    EXPECT_EQ(host_io::parse_unsigned(c.text, 0xFFFF, &hex, 16), c.hex) << c.text;
    EXPECT_EQ(host_io::parse_decimal(c.text, -1, 1e6, &decimal), c.decimal) << c.text;
    EXPECT_EQ(host_io::parse_scientific(c.text, -1, 1e6, &scientific), c.scientific) << c.text;
  }
}

TEST(StrictNumber, ColoursAreSixHexDigits) {
  uint8_t r = 0, g = 0, b = 0;
  ASSERT_TRUE(host_io::parse_colour("#FF8000", &r, &g, &b));
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{255, 128, 0}));
  // The first three have six characters after the # and split into pairs such as "-1" or " F",
  // which a lenient number parser would accept. "#0x1234" has the right length too, but x is not a
  // hex digit. The others fail on length, the missing # or the letter G.
  for (const char* bad : {"#-1-1-1", "# F F F", "#+1+2+3", "#12345", "#1234567", "FF8000", "#GG0000", "#0x1234"}) {
    EXPECT_FALSE(host_io::parse_colour(bad, &r, &g, &b)) << bad;
  }
}

// Gives each test a scratch folder named after the process id, so test processes running side by
// side don't share files. TearDown removes it with everything in it.
class BoundedRead : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("host-io-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string file(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller gets the path.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).string();
  }
  std::string fifo(const std::string& name) {
    // ASSERT can't be used here because it returns without a value and this function returns a
    // string.
    EXPECT_EQ(mkfifo((dir_ / name).c_str(), 0600), 0);
    return (dir_ / name).string();
  }
  fs::path dir_;
};

TEST_F(BoundedRead, EveryKindOfPathEndsWithinItsBound) {
  // The table is built inside the test because its entries create the files and FIFOs as they are
  // initialised, which needs the folder from SetUp.
  const struct {
    std::string name, path;
    host_io::ReadResult result;
    // Holds the file's bytes when result is kRead, otherwise the error text.
    std::string bytes_or_error;
  } cases[] = {
      {"file at the bound", file("ten", "0123456789"), host_io::ReadResult::kRead, "0123456789"},
      {"empty file", file("empty", ""), host_io::ReadResult::kRead, ""},
      {"file past the bound", file("eleven", "0123456789A"), host_io::ReadResult::kTooLong, "is longer than 10 bytes"},
      {"endless device", "/dev/zero", host_io::ReadResult::kTooLong, "is longer than 10 bytes"},
      {"folder", dir_.string(), host_io::ReadResult::kFailed, "Is a directory"},
      {"missing", (dir_ / "missing").string(), host_io::ReadResult::kFailed, "No such file or directory"},
      {"FIFO nobody writes to", fifo("silent"), host_io::ReadResult::kFailed, "gave nothing for 2 s"},
  };
  for (const auto& c : cases) {
    std::string bytes, error;
    // The bound of 10 is inclusive: ten bytes are read and eleven are too long. The endless device
    // shows that reading stops at the bound, not at the end of the data.
    EXPECT_EQ(host_io::read_bounded(c.path, 10, &bytes, &error), c.result) << c.name;
    EXPECT_EQ(c.result == host_io::ReadResult::kRead ? bytes : error, c.bytes_or_error) << c.name;
  }
  // A reader that may not wait takes only what a pipe holds already.
  std::string bytes, error;
  // The last argument of 0 replaces the 2 s wait seen above, and the message then names no time.
  EXPECT_EQ(host_io::read_bounded(fifo("no-wait"), 10, &bytes, &error, 0), host_io::ReadResult::kFailed);
  EXPECT_EQ(error, "gave nothing");
}

TEST_F(BoundedRead, APipeIsReadToItsEnd) {
  const std::string path = fifo("written");
  // The writer needs its own thread: opening a FIFO for writing blocks until a reader opens it, so
  // doing both in one thread would hang.
  std::thread writer([&path] {
    const int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "abc", 3), 3);
    // During the pause the pipe is empty but still has a writer, so the reader must not take it
    // for the end. Only the close below ends the data.
    usleep(100000);  // a writer that pauses is waited for
    ASSERT_EQ(write(fd, "def", 3), 3);
    close(fd);
  });
  std::string bytes, error;
  // EXPECT rather than ASSERT, because returning before join would destroy a running thread object
  // and terminate the program.
  EXPECT_EQ(host_io::read_bounded(path, 10, &bytes, &error), host_io::ReadResult::kRead) << error;
  writer.join();
  EXPECT_EQ(bytes, "abcdef");
}

}  // namespace
