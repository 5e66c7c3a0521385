// The house network's background loader: one worker thread that prepares adverts (reads
// the content folder, decodes or builds the pictures) while the game runs. The main thread
// submits jobs and later takes each finished result by id, never waiting for one; nothing
// else crosses between the threads.
// The thread starts with the first job and is joined when the worker is destroyed. A build
// without threads (the browser's) makes each job as it is submitted.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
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

  // What a job makes, on the worker thread; by default makeHouseCreative over adsDir
  // (tests give one that stalls, as a slow disk does).
  using Maker = std::function<HouseCreative(const std::string& adsDir, const Job& job)>;

  explicit HouseAdWorker(std::string adsDir, Maker maker = {});
  ~HouseAdWorker();
  HouseAdWorker(const HouseAdWorker&) = delete;
  HouseAdWorker& operator=(const HouseAdWorker&) = delete;

  void submit(Job job);
  // The result of a submitted job once the worker has finished it; nothing before. Never
  // waits for the job.
  std::optional<HouseCreative> tryTake(std::uint64_t id);
  // The same, waiting for the worker to finish the job.
  HouseCreative take(std::uint64_t id);
  // Waits until every job submitted so far is finished (tests; never on a frame path).
  void flush();
  // Jobs submitted and not yet finished.
  size_t unfinished() const;

 private:
  void run();
  HouseCreative make(const Job& job) const;

  const std::string adsDir_;
  const Maker maker_;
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
