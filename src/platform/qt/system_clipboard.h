#pragma once

#include "platform/clipboard_store.h"

namespace pellora {

// The desktop clipboard. Inside the program a text is lines each ended by
// CR LF, then a NUL; the desktop gets LF line ends, as UTF-8 when the bytes
// are valid UTF-8 and else as Windows-1252, and text from other programs has
// every bare LF turned into CR LF so it pastes line by line. The program's
// own block goes along, so that what it copies pastes back unchanged.
class SystemClipboard final : public IClipboardStore {
 public:
  bool HasText() const override;
  bool HasAnyData() const override;
  std::optional<std::string> GetText() override;
  bool SetText(std::string block) override;
  void Clear() override;

  // The conversions at the boundary, for tests.
  static std::string ToDesktop(std::string_view block);
  static std::string FromDesktop(std::string_view text);
};

}  // namespace pellora
