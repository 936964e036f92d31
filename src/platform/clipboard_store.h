#pragma once

#include <optional>
#include <string>

namespace pellora {

// The program's clipboard text: every line followed by CR LF, then one NUL byte.
// The system clipboard adapter converts line ends at its own boundary.
class IClipboardStore {
 public:
  virtual ~IClipboardStore() = default;
  virtual bool HasText() const = 0;
  // Data of any kind, text or not (another program's image counts too).
  virtual bool HasAnyData() const = 0;
  // The whole block, NUL included; nullopt when the clipboard holds no text or cannot be read.
  virtual std::optional<std::string> GetText() = 0;
  // Replaces the clipboard's content; false when the clipboard could not be written.
  virtual bool SetText(std::string block) = 0;
  virtual void Clear() = 0;
};

class InMemoryClipboard final : public IClipboardStore {
 public:
  bool HasText() const override { return m_block.has_value(); }
  bool HasAnyData() const override { return HasText(); }
  std::optional<std::string> GetText() override { return m_block; }
  bool SetText(std::string block) override {
    m_block = std::move(block);
    return true;
  }
  void Clear() override { m_block.reset(); }

 private:
  std::optional<std::string> m_block;
};

}  // namespace pellora
