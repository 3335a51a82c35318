#include "gif/frame_workers.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// What the calling thread and the workers of one step share, guarded by mutex.
struct StepQueue {
  std::mutex mutex;
  std::condition_variable workReady;  // workers wait here for a frame they may start
  std::condition_variable frameDone;  // the calling thread waits here for the next result
  int count = 0;
  int window = 0;  // how many frames may be started beyond the last one taken
  int next = 0;    // the next frame to start
  int taken = 0;   // frames taken by the calling thread
  bool stop = false;
  std::vector<char> done;
};

void WorkerLoop(StepQueue* queue, const FrameStep* step, int worker) {
  std::unique_lock lock(queue->mutex);
  for (;;) {
    queue->workReady.wait(lock, [queue] {
      return queue->stop || queue->next >= queue->count || queue->next < queue->taken + queue->window;
    });
    if (queue->stop || queue->next >= queue->count) return;
    const int frame = queue->next++;
    lock.unlock();
    step->work(worker, frame);
    lock.lock();
    queue->done[frame] = 1;
    queue->frameDone.notify_one();
  }
}

FrameStepEnd RunOnCallingThread(int count, const ProgressSink* progress, const FrameStep& step) {
  for (int i = 0; i < count; ++i) {
    if (ReportProgress(progress, i * 100 / count)) return FrameStepEnd::kCancelled;
    step.work(0, i);
    if (step.take && !step.take(i)) return FrameStepEnd::kStopped;
  }
  return FrameStepEnd::kDone;
}

// Joins the workers on every way out, after telling them to stop.
struct WorkerThreads {
  StepQueue* queue;
  std::vector<std::thread> threads;

  explicit WorkerThreads(StepQueue* q) : queue(q) {}
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;
  ~WorkerThreads() {
    {
      std::lock_guard lock(queue->mutex);
      queue->stop = true;
    }
    queue->workReady.notify_all();
    for (std::thread& thread : threads) thread.join();
  }
};

}  // namespace

int ProcessorCount() { return std::max(1u, std::thread::hardware_concurrency()); }

int FrameWorkers(int threads, int count) {
  if (threads <= 0) threads = ProcessorCount();
  return std::max(1, std::min(threads, count));
}

FrameStepEnd RunFrameStep(int count, int workers, const ProgressSink* progress, const FrameStep& step) {
  if (workers <= 1 || count <= 1) return RunOnCallingThread(count, progress, step);

  StepQueue queue;
  queue.count = count;
  // Each worker has a frame in hand and two wait to be taken: more would only hold
  // memory (new images of a large recording) without keeping a worker busier.
  queue.window = workers + 2;
  queue.done.assign(static_cast<std::size_t>(count), 0);
  WorkerThreads pool(&queue);
  // A thread the system refuses leaves its frames to the others; with none at all the
  // calling thread does the work itself.
  for (int worker = 0; worker < workers; ++worker) {
    try {
      pool.threads.emplace_back(WorkerLoop, &queue, &step, worker);
    } catch (const std::system_error&) {
      break;
    }
  }
  if (pool.threads.empty()) return RunOnCallingThread(count, progress, step);

  for (int i = 0; i < count; ++i) {
    if (ReportProgress(progress, i * 100 / count)) return FrameStepEnd::kCancelled;
    {
      std::unique_lock lock(queue.mutex);
      queue.frameDone.wait(lock, [&queue, i] { return queue.done[i] != 0; });
    }
    if (step.take && !step.take(i)) return FrameStepEnd::kStopped;
    {
      std::lock_guard lock(queue.mutex);
      queue.taken = i + 1;
    }
    queue.workReady.notify_all();
  }
  return FrameStepEnd::kDone;
}
