// A team of workers that run one job together: the calling thread is worker 0, the
// others wait on threads of their own between jobs, awake for a few milliseconds before
// they sleep (the force step hands them four jobs per time step). A team of one runs every
// job on the calling thread. Nothing is allocated per job.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace zanth {

class WorkerTeam {
 public:
  WorkerTeam() = default;
  WorkerTeam(const WorkerTeam&) = delete;
  WorkerTeam& operator=(const WorkerTeam&) = delete;
  ~WorkerTeam() { Stop(); }

  // Starts workers-1 threads (none for 1 or less); a running team is stopped first.
  void Start(int32_t workers);
  // Ends the threads; the team is then one worker again.
  void Stop();
  int32_t Size() const { return size_; }

  // Runs job(w) for every worker w = 0..Size()-1, w = 0 on the calling thread, and
  // returns when all have finished. What the job wrote is then seen by the caller,
  // and what the caller wrote before is seen by the job.
  template <typename Job>
  void Run(const Job& job) {
    if (size_ == 1) {
      job(0);
      return;
    }
    Dispatch([](const void* j, int32_t w) { (*static_cast<const Job*>(j))(w); }, &job);
  }

 private:
  using Call = void (*)(const void* job, int32_t worker);
  void Dispatch(Call call, const void* job);
  void Work(int32_t worker);

  std::vector<std::thread> threads_;
  int32_t size_ = 1;
  std::atomic<uint32_t> generation_{0};  // one more per job; workers wait for a change
  std::atomic<int32_t> running_{0};      // workers other than 0 still in the job
  Call call_ = nullptr;                  // the job, published by generation_
  const void* job_ = nullptr;
  bool stopping_ = false;
};

}  // namespace zanth
