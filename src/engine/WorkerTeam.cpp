#include "engine/WorkerTeam.h"

#include <chrono>

namespace zanth {

namespace {

// How long a worker (or the caller) waits awake before it sleeps. The jobs of a
// trajectory follow each other within a fraction of this, so that the workers stay
// awake through it: on a busy machine a sleeping worker may wait milliseconds for a
// processor once woken, and every job waits for its slowest worker.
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

}  // namespace

void WorkerTeam::Start(int32_t workers) {
  Stop();
  size_ = workers > 1 ? workers : 1;
  stopping_ = false;
  threads_.reserve(static_cast<std::size_t>(size_ - 1));
  for (int32_t w = 1; w < size_; ++w) threads_.emplace_back([this, w] { Work(w); });
}

void WorkerTeam::Stop() {
  if (threads_.empty()) return;
  stopping_ = true;
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  size_ = 1;
}

void WorkerTeam::Dispatch(Call call, const void* job) {
  call_ = call;
  job_ = job;
  running_.store(size_ - 1, std::memory_order_relaxed);
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  call(job, 0);
  for (int32_t left = running_.load(std::memory_order_acquire); left != 0;
       left = running_.load(std::memory_order_acquire)) {
    WaitForChange(running_, left);
  }
}

void WorkerTeam::Work(int32_t worker) {
  uint32_t seen = 0;
  for (;;) {
    seen = WaitForChange(generation_, seen);
    if (stopping_) return;
    call_(job_, worker);
    if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) running_.notify_one();
  }
}

}  // namespace zanth
