// A process-wide slot for one desktop service, which tests can replace for a scope.
//
//   platform::Service<MessageBoxes>::Get().Show(...);
//   platform::ScopedService<MessageBoxes> use(recorder);   // in a test
#pragma once

namespace tintra::platform {

template <typename Interface>
class Service {
 public:
  // The installed implementation, or the desktop's own one.
  static Interface& Get() { return installed_ ? *installed_ : Interface::Desktop(); }
  static void Install(Interface* implementation) { installed_ = implementation; }

 private:
  static inline Interface* installed_ = nullptr;
};

template <typename Interface>
class ScopedService {
 public:
  explicit ScopedService(Interface& implementation) {
    Service<Interface>::Install(&implementation);
  }
  ~ScopedService() { Service<Interface>::Install(nullptr); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;
};

}  // namespace tintra::platform
