#pragma once

namespace cantiva {

// What applying or reverting a command of the song's history does to the transport: it makes
// the running synthesis stale (the transport sends an interrupt request), and it must pause
// playback. The history's commands carry it, so that the session reacts to a move of the
// history's index without knowing the commands themselves. It never changes.
class TransportEffect {
 public:
  TransportEffect(bool need_shut_down_ai, bool need_shut_down_play)
      : need_shut_down_ai_(need_shut_down_ai), need_shut_down_play_(need_shut_down_play) {}
  virtual ~TransportEffect() = default;

  bool need_shut_down_ai() const { return need_shut_down_ai_; }
  bool need_shut_down_play() const { return need_shut_down_play_; }

 private:
  const bool need_shut_down_ai_;
  const bool need_shut_down_play_;
};

}  // namespace cantiva
