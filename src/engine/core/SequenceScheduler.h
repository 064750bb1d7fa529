#pragma once
// SequenceScheduler: runs the timed sequences and delayed calls of one scene. Owned by the scene; game code
// reaches it through Behaviour (StartSequence, Invoke, ...).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class Behaviour;

class SequenceScheduler {
 public:
  SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;
  ~SequenceScheduler();

  /// Takes the sequence, runs it up to its first wait and returns its id (0 if it finished at once).
  uint64_t Start(Behaviour* owner, Sequence sequence);
  void Stop(uint64_t id);
  void StopAll(const Behaviour* owner);
  size_t RunningCount(const Behaviour* owner) const;
  size_t RunningCount() const;

  /// Delayed calls by name, on scaled time. A repeat rate <= 0 calls once.
  void Invoke(Behaviour* owner, std::string name, double delay, double repeatRate,
              std::function<void()> call);
  void CancelInvoke(const Behaviour* owner, const std::string& name);
  void CancelAllInvokes(const Behaviour* owner);
  bool IsInvoking(const Behaviour* owner, const std::string& name) const;

  /// Drops everything an owner has (its removal).
  void ForgetOwner(const Behaviour* owner);

  /// The frame phase: resumes the sequences whose wait is over, then fires the due delayed calls.
  void Tick();

  // Used by the awaiters.
  uint64_t StartChild(Sequence::Handle parent, Sequence child);

 private:
  struct Running {
    uint64_t id;
    Sequence::Handle handle;
    Handle<Behaviour> owner;
    const Behaviour* ownerKey;
  };
  struct Delayed {
    std::string name;
    Handle<Behaviour> owner;
    const Behaviour* ownerKey;
    double due;
    int64_t startFrame;
    double repeat;
    std::function<void()> call;
    bool cancelled = false;
  };
  bool Ready(const SequenceWait& w) const;
  /// Resumes running_[index] once; returns false when the sequence is finished (and has been destroyed).
  bool Resume(size_t index);
  bool IsExecuting(Sequence::Handle h) const;
  void StopEntry(Running& r);

  std::vector<Running> running_;
  std::vector<Delayed> delayed_;
  uint64_t nextId_ = 1;
  std::vector<void*> executing_;  // frames currently inside resume(), innermost last
};

}  // namespace engine
