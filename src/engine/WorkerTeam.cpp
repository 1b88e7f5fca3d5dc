#include "engine/WorkerTeam.h"

#include <chrono>
#include <system_error>

namespace zanth {

namespace {

// How long a worker (or the caller) waits awake before it sleeps. The jobs of a
// trajectory follow each other within a fraction of this, so that the workers stay
// awake through it: on a busy machine a sleeping worker may wait milliseconds for a
// processor once woken.
// After the first PausesAlone rounds a waiting thread offers its processor to others
// between the rounds, so that on a machine with more threads than processors the
// worker the others wait for gets one sooner.
constexpr auto AwakeFor = std::chrono::milliseconds(5);
constexpr int PausesBetweenClockReadings = 64;
constexpr int PausesAlone = 2000;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Waits until `value` no longer holds `old`; returns what it holds then.
template <typename T>
T WaitForChange(const std::atomic<T>& value, T old) {
  const auto until = std::chrono::steady_clock::now() + AwakeFor;
  for (int round = 1;; ++round) {
    const T now = value.load(std::memory_order_acquire);
    if (now != old) return now;
    if (round < PausesAlone) {
      Pause();
    } else {
      std::this_thread::yield();
    }
    if (round % PausesBetweenClockReadings == 0 && std::chrono::steady_clock::now() > until) break;
  }
  for (;;) {
    value.wait(old, std::memory_order_acquire);
    const T now = value.load(std::memory_order_acquire);
    if (now != old) return now;
  }
}

constexpr int PartBits = 16;

}  // namespace

int32_t WorkerTeam::Start(int32_t workers) {
  Stop();
  const int32_t wanted = workers > 1 ? workers : 1;
  if (wanted == 1) return size_;
  const auto slots = static_cast<std::size_t>(PartsPerWorkerAtMost * wanted);
  taken_ = std::make_unique<std::atomic<uint64_t>[]>(slots);
  for (std::size_t p = 0; p < slots; ++p) taken_[p].store(0, std::memory_order_relaxed);
  // A refused thread means a limit is reached, of tasks or of address space: the team
  // starts again one worker short, so that a stack's worth is left to the simulation's
  // own arrays.
  const int32_t started = StartThreads(wanted - 1);
  if (started < wanted - 1 && started > 0) {
    StopThreads();
    StartThreads(started - 1);
  }
  // The workers read the size only in a job, and the first job is dispatched after it
  // is known.
  size_ = static_cast<int32_t>(threads_.size()) + 1;
  return size_;
}

int32_t WorkerTeam::StartThreads(int32_t count) {
  stopping_.store(false, std::memory_order_relaxed);
  threads_.reserve(static_cast<std::size_t>(count));
  try {
    for (int32_t w = 1; w <= count; ++w) threads_.emplace_back([this, w] { Work(w); });
  } catch (const std::system_error&) {
  }
  return static_cast<int32_t>(threads_.size());
}

void WorkerTeam::StopThreads() {
  stopping_.store(true, std::memory_order_relaxed);
  job_.store(++jobs_ << PartBits, std::memory_order_release);
  job_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

void WorkerTeam::Stop() {
  if (!threads_.empty()) StopThreads();
  size_ = 1;
}

void WorkerTeam::TakeParts(int32_t worker, uint64_t job) {
  const uint64_t number = job >> PartBits;
  const auto parts = static_cast<int32_t>(job & ((uint64_t{1} << PartBits) - 1));
  // Its own parts first, then on through the others' and round.
  const int32_t first = static_cast<int32_t>(static_cast<int64_t>(parts) * worker / size_);
  for (int32_t k = 0; k < parts; ++k) {
    const int32_t p = first + k < parts ? first + k : first + k - parts;
    std::atomic<uint64_t>& taken = taken_[static_cast<std::size_t>(p)];
    uint64_t last = taken.load(std::memory_order_relaxed);
    // Every part of an earlier job has been taken in it or later: a worker that is
    // late for a job finds nothing left of it.
    if (last >= number || !taken.compare_exchange_strong(last, number, std::memory_order_relaxed))
      continue;
    // This job is not over while the part runs: the call is still this job's.
    call_.load(std::memory_order_relaxed)(arguments_.load(std::memory_order_relaxed), p);
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == parts) done_.notify_one();
  }
}

void WorkerTeam::Dispatch(Call call, const void* arguments, int32_t parts) {
  call_.store(call, std::memory_order_relaxed);
  arguments_.store(arguments, std::memory_order_relaxed);
  done_.store(0, std::memory_order_relaxed);
  const uint64_t job = ++jobs_ << PartBits | static_cast<uint64_t>(parts);
  job_.store(job, std::memory_order_release);
  job_.notify_all();
  TakeParts(0, job);
  for (int32_t finished = done_.load(std::memory_order_acquire); finished != parts;
       finished = done_.load(std::memory_order_acquire)) {
    WaitForChange(done_, finished);
  }
}

void WorkerTeam::Work(int32_t worker) {
  uint64_t seen = 0;
  for (;;) {
    seen = WaitForChange(job_, seen);
    if (stopping_.load(std::memory_order_relaxed)) return;
    TakeParts(worker, seen);
  }
}

}  // namespace zanth
