#pragma once

#include <unistd.h>

#include <string>

#include "platform/terminal_name.h"

namespace pellora {

// Names as they are shown: byte for byte into a file or a pipe, escaped on a
// terminal so that no name can send it control codes.
// With -0 the output is for a program (xargs -0), never quoted.
class NameForm {
 public:
  explicit NameForm(bool rawOutput)
      : m_out(!rawOutput && ::isatty(STDOUT_FILENO)), m_err(::isatty(STDERR_FILENO)) {
    if (m_out || m_err) m_utf8 = LocaleIsUtf8();
  }
  std::string ForOutput(const std::string& name) const { return Shown(name, m_out); }
  // Whether ForOutput gives every name as it is.
  bool Raw() const { return !m_out; }
  std::string ForErrors(const std::string& name) const { return Shown(name, m_err); }

 private:
  std::string Shown(const std::string& name, bool terminal) const {
    return terminal ? QuoteForTerminal(name, m_utf8) : name;
  }

  bool m_out, m_err;
  bool m_utf8 = false;
};

}  // namespace pellora
