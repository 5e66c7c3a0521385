// The house network's background loader: one worker thread that prepares adverts (reads
// the content folder, builds the pictures) while the game runs. The main thread submits
// jobs and later takes each result by id; nothing else crosses between the threads.
// The thread starts with the first job and is joined when the worker is destroyed.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/ads/house_ad_creative.h"

namespace zep {

class HouseAdWorker {
 public:
  struct Job {
    std::uint64_t id = 0;
    HouseAdKind kind = HouseAdKind::Interstitial;
    std::uint64_t turn = 0;  // which advert of the kind, in turn
    std::optional<Color> background;
  };

  explicit HouseAdWorker(std::string adsDir);
  ~HouseAdWorker();
  HouseAdWorker(const HouseAdWorker&) = delete;
  HouseAdWorker& operator=(const HouseAdWorker&) = delete;

  void submit(Job job);
  // The result of a submitted job; waits for it if the worker has not finished it yet.
  HouseCreative take(std::uint64_t id);
  // Waits until every job submitted so far is finished (tests; never on a frame path).
  void flush();
  // Jobs submitted and not yet finished.
  size_t unfinished() const;

 private:
  void run();

  const std::string adsDir_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // a job arrived, or stop
  std::condition_variable done_;  // a job finished
  std::deque<Job> jobs_;
  std::map<std::uint64_t, HouseCreative> results_;
  size_t busy_ = 0;  // jobs taken off the queue and not finished
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace zep
