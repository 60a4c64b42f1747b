// Replays what the fuzzers start from and everything they ever stopped on through the fuzzers'
// own entry points, without libFuzzer: the fixtures of each target's formats and the committed
// reproducers. A crash or a sanitizer report fails the test program; an input that runs past its
// time limit ends it, naming the input, so that a reintroduced hang fails too.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "fuzz/fuzz_targets.hpp"

namespace velmo::fuzz {
namespace {

namespace fs = std::filesystem;

// Generous for the sanitizer build; a hang never ends.
constexpr auto kTimeLimit = std::chrono::seconds(20);

const fs::path kReproducers = (fs::path(VELMO_TEST_DATA_DIR) / ".." / "fuzz" / "reproducers").lexically_normal();

std::vector<fs::path> Inputs(const TargetInfo& t) {
  std::vector<fs::path> out = SeedFiles(t, VELMO_TEST_DATA_DIR);
  const fs::path own = kReproducers / t.name;
  if (fs::is_directory(own))
    for (const auto& e : fs::directory_iterator(own))
      if (e.is_regular_file()) out.push_back(e.path());
  return out;
}

// Ends the process when one input takes longer than the limit.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  void Start(const std::string& input) {
    std::lock_guard lock(mutex_);
    input_ = input;
    ++serial_;
    running_ = true;
    changed_.notify_all();
  }
  void Done() {
    std::lock_guard lock(mutex_);
    running_ = false;
    changed_.notify_all();
  }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      if (!running_) {
        changed_.wait(lock);
        continue;
      }
      const auto serial = serial_;
      if (!changed_.wait_for(lock, kTimeLimit, [&] { return stop_ || !running_ || serial_ != serial; }))
        Broken("an input ran past its time limit: " + input_);
    }
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string input_;
  unsigned long serial_ = 0;
  bool running_ = false, stop_ = false;
  std::thread thread_;
};

class ReplayTest : public ::testing::TestWithParam<TargetInfo> {};

TEST_P(ReplayTest, SeedsAndReproducersEndWithinTheirTimeLimit) {
  const TargetInfo& t = GetParam();
  const std::vector<fs::path> inputs = Inputs(t);
  ASSERT_FALSE(inputs.empty()) << "no input for " << t.name;
  Watchdog watchdog;
  const long read_before = SuccessfulReads();
  for (const fs::path& p : inputs) {
    SCOPED_TRACE(p.string());
    std::ifstream in(p, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    watchdog.Start(p.string());
    RunInput(t.target, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    watchdog.Done();
  }
  // The fixtures are readable files: a target that refuses them all checks nothing past a refusal.
  EXPECT_GT(SuccessfulReads(), read_before);
}

INSTANTIATE_TEST_SUITE_P(Targets, ReplayTest, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<TargetInfo>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace velmo::fuzz
