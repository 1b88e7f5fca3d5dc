// A team of workers that run jobs together. A job is cut into parts, and each part
// runs once: worker w first takes its own parts (the same from job to job, so that
// it finds their data in its cache), then any part that no other worker has taken
// yet. The calling thread is worker 0; the others wait on threads of their own
// between jobs, awake for a few milliseconds before they sleep (the force step hands
// them two jobs per time step). A worker that the system has not given a processor
// when a job starts thus holds up none of its parts: the others take them. A team of
// one runs every job on the calling thread. Nothing is allocated per job.
#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>
#include <memory>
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
  // When the system refuses a thread (a limit on threads, processes or address space),
  // the team is the workers that started: every size gives the same results. Returns
  // Size().
  int32_t Start(int32_t workers);
  // Ends the threads; the team is then one worker again.
  void Stop();
  int32_t Size() const { return size_; }
  // The most parts a job may have.
  int32_t MostParts() const { return PartsPerWorkerAtMost * size_; }

  // Runs part(p) for every p = 0..parts-1 (1 to MostParts()), each once, and returns
  // when all have finished; the parts of worker w are those from w·parts/Size() on.
  // What the parts wrote is then seen by the caller, and what the caller wrote before
  // is seen by every part.
  template <typename Part>
  void Share(int32_t parts, const Part& part) {
    assert(parts >= 1 && parts <= MostParts());
    if (size_ == 1) {
      for (int32_t p = 0; p < parts; ++p) part(p);
      return;
    }
    Dispatch([](const void* j, int32_t p) { (*static_cast<const Part*>(j))(p); }, &part, parts);
  }
  // Share with one part per worker.
  template <typename Part>
  void Run(const Part& part) {
    Share(size_, part);
  }

 private:
  static constexpr int32_t PartsPerWorkerAtMost = 16;
  using Call = void (*)(const void* job, int32_t part);
  void Dispatch(Call call, const void* job, int32_t parts);
  // Starts workers 1..count, fewer when the system refuses one; returns how many.
  int32_t StartThreads(int32_t count);
  void StopThreads();
  // Runs worker w's parts of the job, then those no worker has taken.
  void TakeParts(int32_t worker, uint64_t job);
  void Work(int32_t worker);

  std::vector<std::thread> threads_;
  int32_t size_ = 1;
  uint64_t jobs_ = 0;  // jobs dispatched, counted on the calling thread
  // The job's number (from bit 16 on) and its parts; workers wait for a change.
  std::atomic<uint64_t> job_{0};
  // Per part: the number of the last job in which a worker took it.
  std::unique_ptr<std::atomic<uint64_t>[]> taken_;
  std::atomic<int32_t> done_{0};  // parts of the job finished
  std::atomic<Call> call_{nullptr};
  std::atomic<const void*> arguments_{nullptr};
  std::atomic<bool> stopping_{false};
};

}  // namespace zanth
