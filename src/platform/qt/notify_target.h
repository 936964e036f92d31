#pragma once

namespace pellora {

// Panes report to their owner the way controls do: the pane's notification
// number and an event code (1 a list selection, 2 a double-click, 100 a word
// picked in the viewer or a search cancelled).
class INotifyTarget {
 public:
  virtual ~INotifyTarget() = default;
  virtual void OnNotify(int id, int code) = 0;
};

}  // namespace pellora
