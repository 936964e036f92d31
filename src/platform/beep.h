/*
 * Puts the beep behind an interface, with a silent implementation.
 */
#pragma once

namespace pellora {

class IBeep {
 public:
  virtual ~IBeep() = default;
  virtual void Beep() = 0;
};

class NullBeep final : public IBeep {
 public:
  void Beep() override {}
};

}  // namespace pellora
