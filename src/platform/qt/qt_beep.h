/*
 * Answers a beep request with Qt's own alert through QApplication.
 */
#pragma once

#include <QApplication>

#include "platform/beep.h"

namespace pellora {

class QtBeep final : public IBeep {
 public:
  void Beep() override { QApplication::beep(); }
};

}  // namespace pellora
