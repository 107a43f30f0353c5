#include "platform/removal_on_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace tintra::platform {

namespace {

// A fixed table, so that the handler touches no allocator and no lock: only atomics, unlinkat,
// sigaction, sigprocmask and raise, all safe in a signal handler.
constexpr int kSlots = 64;
enum SlotState : int { kFree = 0, kFilling = 1, kReady = 2 };

struct Slot {
  std::atomic<int> state{kFree};
  int folder_fd = -1;
  char name[kMaxRemovableNameBytes + 1] = {};
};

Slot g_slots[kSlots];
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void RemoveRegisteredFiles(int signal_number) {
  for (Slot& slot : g_slots) {
    if (slot.state.load(std::memory_order_acquire) == kReady) {
      ::unlinkat(slot.folder_fd, slot.name, 0);
    }
  }
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  ::sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  sigset_t unblocked;
  ::sigemptyset(&unblocked);
  ::sigaddset(&unblocked, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
  ::raise(signal_number);
}

// Only signals that would end the process untouched get the handler.
void InstallHandlers() {
  for (int signal_number : kSignals) {
    struct sigaction current {};
    if (::sigaction(signal_number, nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction removing {};
    removing.sa_handler = RemoveRegisteredFiles;
    ::sigemptyset(&removing.sa_mask);
    for (int other : kSignals) ::sigaddset(&removing.sa_mask, other);
    removing.sa_flags = SA_RESTART;
    ::sigaction(signal_number, &removing, nullptr);
  }
}

}  // namespace

int RemoveOnSignal(int folder_fd, const char* name) {
  static std::once_flag installed;
  std::call_once(installed, InstallHandlers);
  if (std::strlen(name) > static_cast<std::size_t>(kMaxRemovableNameBytes)) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!g_slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    g_slots[i].folder_fd = folder_fd;
    std::strcpy(g_slots[i].name, name);
    g_slots[i].state.store(kReady, std::memory_order_release);
    return i;
  }
  return -1;
}

void ForgetRemovalOnSignal(int slot) {
  if (slot >= 0 && slot < kSlots) g_slots[slot].state.store(kFree, std::memory_order_release);
}

}  // namespace tintra::platform
