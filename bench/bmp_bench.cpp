// GUI_ReadBmp of a full-screen file beside stb_image decoding the same file and truncating it to
// RGB565, at 1, 8, 16 (5-5-5) and 24 bits per pixel.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GUI_BMP.h"
#include "GUI_Paint.h"
#include "bmp_files.h"

namespace {

constexpr uint16_t kWidth = 172;
constexpr uint16_t kHeight = 320;

// One file per bit count, made on first use and removed at exit.
struct ScreenFiles {
  std::map<uint16_t, std::string> paths;
  ~ScreenFiles() {
    for (const auto &entry : paths) std::remove(entry.second.c_str());
  }
};

const std::string &screen_file(uint16_t bits) {
  static ScreenFiles files;
  auto [it, made] = files.paths.try_emplace(bits);
  if (made) {
    bmp_files::Picture p{bits, kWidth, kHeight, false, 40, 0, {}, {}};
    bmp_files::fill_random(p, bits);
    it->second = (std::filesystem::temp_directory_path() /
                  ("lcd_bmp_bench_" + std::to_string(getpid()) + "_" + std::to_string(bits) + ".bmp"))
                     .string();
    bmp_files::write_file(it->second, bmp_files::encode(p));
  }
  return it->second;
}

// The loader's progress lines go to /dev/null while it is timed; the benchmark's own report does not.
class QuietStdout {
 public:
  QuietStdout() : saved_(dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  QuietStdout(const QuietStdout &) = delete;
  QuietStdout &operator=(const QuietStdout &) = delete;

 private:
  int saved_;
};

void BM_GUI_ReadBmp(benchmark::State &state) {
  const auto bits = static_cast<uint16_t>(state.range(0));
  const std::string &path = screen_file(bits);
  std::vector<uint16_t> canvas(size_t{kWidth} * kHeight);
  Paint_NewImage(canvas.data(), kWidth, kHeight, 0, 0, 16);
  const QuietStdout quiet;
  for (auto _ : state) {
    GUI_ReadBmp(path.c_str());
    benchmark::DoNotOptimize(canvas.data());
    benchmark::ClobberMemory();
  }
}

void BM_StbImageToRgb565(benchmark::State &state) {
  const auto bits = static_cast<uint16_t>(state.range(0));
  const std::string &path = screen_file(bits);
  for (auto _ : state) {
    bmp_files::Decoded decoded = bmp_files::stb_rgb565(path, bits == 16);
    benchmark::DoNotOptimize(decoded.colours.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_GUI_ReadBmp)->ArgName("bits")->Arg(1)->Arg(8)->Arg(16)->Arg(24);
BENCHMARK(BM_StbImageToRgb565)->ArgName("bits")->Arg(1)->Arg(8)->Arg(16)->Arg(24);

}  // namespace
