#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace pellora {

class IPrompts;

// Binds a dialog's members to its controls, in the dialog's exchange order.
// Show moves every member into its control (an out-of-range value is shown as
// it is). Read moves the controls back into the members in order and stops at
// the first field that fails: its message goes through the prompts, the focus
// goes to that field with its whole text selected, and Read returns false.
// The members of the fields before it already hold their new values.
class DataExchange {
 public:
  // Null prompts answer nothing: the failure still keeps the dialog open.
  explicit DataExchange(IPrompts* prompts) : m_prompts(prompts) {}

  // Signed and unsigned 16-bit fields, "%d" / "%u", within [low, high].
  void Int(QLineEdit* edit, std::int16_t* member, int low, int high);
  void Unsigned(QLineEdit* edit, std::uint16_t* member, unsigned low, unsigned high);
  void Float(QLineEdit* edit, float* member, float low, float high);
  // Text as the document's bytes; maxChars 0 leaves the control's own limit.
  void Text(QLineEdit* edit, std::string* member, int maxChars = 0);
  // A file name's bytes, through the conversion that loses none.
  void Path(QLineEdit* edit, std::string* member);
  void Check(QCheckBox* box, bool* member);
  // The index of the checked button of the group, or -1 when none is.
  void Radio(std::initializer_list<QRadioButton*> group, int* member);
  // A check of members already read, which fails at edit with the message
  // that check gives; nullopt passes.
  void Rule(QLineEdit* edit, std::function<std::optional<std::string>()> check);

  void Show() const;
  bool Read() const;

 private:
  struct Field {
    std::function<void()> show;
    // Writes the member, or gives the message of the failure.
    std::function<std::optional<std::string>()> read;
    QLineEdit* edit = nullptr;  // the control that takes the focus on failure
  };

  template <typename T, typename Bound, typename Reader, typename Writer>
  static Field NumberField(QLineEdit* edit, T* member, Bound low, Bound high, Reader read,
                           Writer write, const char* notNumber, const char* outOfRange);
  void Fail(const Field& field, const std::string& message) const;

  IPrompts* m_prompts;
  std::vector<Field> m_fields;
};

// The texts of a failed field, with %1 and %2 replaced by the bounds.
std::string RangeMessage(const char* text, const std::string& low, const std::string& high);

inline constexpr const char* kEnterInteger = "Please enter an integer.";
inline constexpr const char* kEnterIntegerBetween = "Please enter an integer between %1 and %2.";
inline constexpr const char* kEnterNumber = "Please enter a number.";
inline constexpr const char* kEnterNumberBetween = "Please enter a number between %1 and %2.";

}  // namespace pellora
