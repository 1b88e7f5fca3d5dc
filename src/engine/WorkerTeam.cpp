#include "engine/WorkerTeam.h"

namespace zanth {

namespace {

// Rounds of waiting before a worker (or the caller) sleeps: the jobs of one time step
// follow each other within microseconds.
constexpr int SpinRounds = 4000;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Waits until `value` no longer holds `old`; returns what it holds then.
template <typename T>
T WaitForChange(const std::atomic<T>& value, T old) {
  for (int round = 0; round < SpinRounds; ++round) {
    const T now = value.load(std::memory_order_acquire);
    if (now != old) return now;
    Pause();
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
