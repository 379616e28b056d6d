// Replays what the fuzzer has found, and a few runs that between them reach most of the pipeline.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/fuzz/hostile_host.h"

namespace hxr::test {
namespace {

TEST(hostile_input, leaves_the_pipeline_sound) {
  usize replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(HXR_CORPUS)) {
    std::ifstream file(entry.path(), std::ios::binary);
    const std::vector<u8> bytes(std::istreambuf_iterator<char>(file), {});
    ASSERT_GE(bytes.size(), fuzz::record_bytes) << entry.path();
    std::fprintf(stderr, "replaying %s\n", entry.path().filename().c_str());  // a crash should say which it was
    EXPECT_EQ(fuzz::run(bytes), "") << entry.path();
    ++replayed;
  }
  EXPECT_GT(replayed, 0U);
}

}  // namespace
}  // namespace hxr::test
