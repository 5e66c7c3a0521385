/*
 * Moves jobs from submit through a queue to one worker thread and keeps each result by id until
 * take or tryTake removes it. One mutex guards the queue, the results, the busy count and the stop
 * flag, and is released while an advert is being made.
 */
#include "engine/ads/house_ad_worker.h"

#include <utility>

#include "engine/device/build_threads.h"

namespace zep {

HouseAdWorker::HouseAdWorker(std::string adsDir, Maker maker)
    : adsDir_(std::move(adsDir)), maker_(std::move(maker)) {}

// The job in hand is finished before the join returns; jobs still queued are abandoned.
HouseAdWorker::~HouseAdWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void HouseAdWorker::submit(Job job) {
  if (!kBuildHasThreads) {  // a build without threads makes each advert when it is submitted
    HouseCreative made = make(job);
    std::lock_guard lock(mutex_);
    results_.emplace(job.id, std::move(made));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
}

HouseCreative HouseAdWorker::take(std::uint64_t id) {
  std::unique_lock lock(mutex_);
  // The id must be submitted and not yet taken, or this wait never ends.
  done_.wait(lock, [&] { return results_.count(id) > 0; });
  auto node = results_.extract(id);
  return std::move(node.mapped());
}

std::optional<HouseCreative> HouseAdWorker::tryTake(std::uint64_t id) {
  // The worker holds the lock only to move jobs and results, never while it works.
  std::lock_guard lock(mutex_);
  auto node = results_.extract(id);
  if (node.empty()) return std::nullopt;
  return std::move(node.mapped());
}

void HouseAdWorker::flush() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: the last job may still be in the making, which busy_ shows.
  done_.wait(lock, [&] { return jobs_.empty() && busy_ == 0; });
}

size_t HouseAdWorker::unfinished() const {
  std::lock_guard lock(mutex_);
  return jobs_.size() + busy_;
}

HouseCreative HouseAdWorker::make(const Job& job) const {
  try {
    return maker_ ? maker_(adsDir_, job)
                  : makeHouseCreative(adsDir_, job.kind, job.turn, job.background);
  } catch (...) {
    return HouseCreative{};  // no picture: the main thread reports the load as failed
  }
}

void HouseAdWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
    if (stop_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    ++busy_;
    lock.unlock();
    HouseCreative made = make(job);
    lock.lock();
    results_.emplace(job.id, std::move(made));
    --busy_;
    // Wakes all waiters, since take and flush wait here for different conditions.
    done_.notify_all();
  }
}

}  // namespace zep
