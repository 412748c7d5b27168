// Replays every file of a harness's seed corpus and regression folder (FUZZ_CORPUS_DIR,
// FUZZ_REGRESSION_DIR) through its LLVMFuzzerTestOneInput, one test per file: a past finding crashes
// here, or is reported by the sanitizer builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

struct Input {
  fs::path path;
};

// Test names show the input as "<folder>/<target>/<file>", not as a path of this machine.
void PrintTo(const Input& input, std::ostream* out) {
  *out << (input.path.parent_path().parent_path().filename() / input.path.parent_path().filename() /
           input.path.filename()).string();
}

std::vector<Input> inputs() {
  std::vector<Input> files;
  for (const fs::path dir : {FUZZ_CORPUS_DIR, FUZZ_REGRESSION_DIR}) {
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file() && entry.path().filename().string().front() != '.' &&
          entry.path().extension() != ".md") {
        files.push_back({entry.path()});
      }
    }
  }
  std::sort(files.begin(), files.end(), [](const Input& a, const Input& b) { return a.path < b.path; });
  return files;
}

// "<folder>_<file>", with every character gtest does not take in a name made '_'.
std::string case_name(const testing::TestParamInfo<Input>& info) {
  std::string name = info.param.path.parent_path().parent_path().filename().string() + "_" +
                     info.param.path.filename().string();
  std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
  return name;
}

class FuzzReplay : public testing::TestWithParam<Input> {};

TEST_P(FuzzReplay, RunsClean) {
  std::ifstream file(GetParam().path, std::ios::binary);
  ASSERT_TRUE(file) << GetParam().path;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzReplay, testing::ValuesIn(inputs()), case_name);

}  // namespace
