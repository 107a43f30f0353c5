#include "cli/batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "cli/messages.h"

namespace tintra::cli {

namespace {

struct Outcome {
  std::string messages;
  bool converted = false;
  bool done = false;
};

bool RunTask(const BatchTask& task, const ConversionContext& context) {
  if (!task.refusal) return ConvertFile(task.job, context);
  context.messages << *task.refusal;
  return false;
}

std::string NormalizedAbsolute(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

// True when some FILE is read that another task writes, by name or as the same file.
bool OutputsFeedInputs(const std::vector<BatchTask>& tasks) {
  std::set<std::string> outputs;
  std::set<std::pair<dev_t, ino_t>> output_files;
  for (const BatchTask& task : tasks) {
    if (task.refusal || task.job.output.standard_output) continue;
    outputs.insert(NormalizedAbsolute(task.job.output.path));
    struct stat status {};
    if (::stat(task.job.output.path.c_str(), &status) == 0) {
      output_files.insert({status.st_dev, status.st_ino});
    }
  }
  for (const BatchTask& task : tasks) {
    if (task.refusal) continue;
    struct stat status {};
    if (outputs.count(NormalizedAbsolute(task.job.input)) != 0) return true;
    if (::stat(task.job.input.c_str(), &status) == 0 &&
        output_files.count({status.st_dev, status.st_ino}) != 0) {
      return true;
    }
  }
  return false;
}

bool ConvertInOrder(const std::vector<BatchTask>& tasks, const ConversionContext& context) {
  bool all_converted = true;
  for (const BatchTask& task : tasks) all_converted = RunTask(task, context) && all_converted;
  return all_converted;
}

// "12 of 40 files" on standard error, redrawn in place, only where a person watches a batch
// that takes a while; it is erased before any message and at the end.
class ProgressLine {
 public:
  ProgressLine(MessageOutput& out, std::size_t total)
      : out_(out),
        total_(total),
        start_(std::chrono::steady_clock::now()),
        enabled_(::isatty(STDERR_FILENO) == 1) {}

  void Show(std::size_t finished) {
    if (!enabled_ || std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1)) return;
    out_ << "\r\033[K" << message::Progress(finished, total_);
    out_.Flush();
    shown_ = true;
  }
  void Erase() {
    if (!shown_) return;
    out_ << "\r\033[K";
    out_.Flush();
    shown_ = false;
  }

 private:
  MessageOutput& out_;
  std::size_t total_;
  std::chrono::steady_clock::time_point start_;
  bool enabled_;
  bool shown_ = false;
};

class ParallelBatch {
 public:
  ParallelBatch(const std::vector<BatchTask>& tasks, const ConversionContext& context)
      : tasks_(tasks), context_(context), outcomes_(tasks.size()) {}

  bool Run(unsigned threads) {
    std::vector<std::jthread> workers;
    try {
      for (unsigned i = 0; i < threads; ++i) workers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // Fewer threads than asked for still convert every FILE.
    }
    if (workers.empty()) Work();  // no thread could start: this one converts them all
    return PrintInOrder();
  }

 private:
  void Work() {
    for (std::size_t i = next_++; i < tasks_.size(); i = next_++) {
      MessageBuffer messages;
      ConversionContext own{context_.options,   context_.settings,   context_.encoding,
                            context_.stx_dir,   context_.streams,    messages,
                            context_.languages, context_.stx_folders};
      const bool converted = RunTask(tasks_[i], own);
      std::lock_guard lock(mutex_);
      outcomes_[i] = Outcome{std::move(messages).TakeText(), converted, true};
      changed_.notify_one();
    }
  }

  bool PrintInOrder() {
    ProgressLine progress(context_.messages, tasks_.size());
    bool all_converted = true;
    std::unique_lock lock(mutex_);
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
      while (!outcomes_[i].done) {
        changed_.wait_for(lock, std::chrono::milliseconds(100));
        progress.Show(Finished());
      }
      Outcome outcome = std::move(outcomes_[i]);
      lock.unlock();
      if (!outcome.messages.empty()) {
        progress.Erase();
        context_.messages << outcome.messages;
        context_.messages.Flush();
      }
      all_converted = outcome.converted && all_converted;
      lock.lock();
    }
    progress.Erase();
    return all_converted;
  }

  std::size_t Finished() const {
    return static_cast<std::size_t>(
        std::count_if(outcomes_.begin(), outcomes_.end(), [](const Outcome& o) { return o.done; }));
  }

  const std::vector<BatchTask>& tasks_;
  const ConversionContext& context_;
  std::vector<Outcome> outcomes_;
  std::atomic<std::size_t> next_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace

bool ConvertBatch(const std::vector<BatchTask>& tasks, const ConversionContext& context,
                  unsigned threads) {
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, tasks.size()));
  if (threads <= 1 || OutputsFeedInputs(tasks)) return ConvertInOrder(tasks, context);
  return ParallelBatch(tasks, context).Run(threads);
}

}  // namespace tintra::cli
