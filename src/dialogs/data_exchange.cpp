/*
 * Moves values between dialog members and Qt controls through a list of fields, each a pair of
 * closures that show or read one control. The binding calls append to the list; Show runs all of
 * it, while Read stops at the first field that returns a message and hands that to Fail. The
 * closures keep raw pointers to controls and members, so both must still exist whenever Show or
 * Read runs.
 */
#include "dialogs/data_exchange.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/dialog_numbers.h"
#include "platform/prompts.h"
#include "platform/qt/display_text.h"
#include "platform/qt/path_text.h"

namespace pellora {
namespace {

// Number and text fields use the document's byte conversion; Path goes through PathBytes instead.
std::string FieldText(const QLineEdit* edit) {
  return ToDocumentBytes(edit->text());
}

void SetFieldText(QLineEdit* edit, const std::string& text) {
  edit->setText(DecodeLine(text));
}

}  // namespace

std::string RangeMessage(const char* text, const std::string& low, const std::string& high) {
  std::string message = text;
  // Replaces the first occurrence of each mark, two characters long, and skips a mark the text
  // lacks. With "0" and "4095" the integer text ends in "between 0 and 4095."
  for (auto [mark, value] : {std::pair{"%1", &low}, std::pair{"%2", &high}}) {
    const std::size_t at = message.find(mark);
    if (at != std::string::npos) message.replace(at, 2, *value);
  }
  return message;
}

// A number field: read parses the text, write shows a value; the member
// takes any number read, in range or not.
template <typename T, typename Bound, typename Reader, typename Writer>
DataExchange::Field DataExchange::NumberField(QLineEdit* edit, T* member, Bound low, Bound high,
                                              Reader read, Writer write, const char* notNumber,
                                              const char* outOfRange) {
  // Everything is captured by value, including the message pointers, so those texts must outlive
  // the field, as string constants do. The member is captured as a pointer and read when the field
  // is shown.
  return {[=] { SetFieldText(edit, write(*member)); },
          [=]() -> std::optional<std::string> {
            const auto value = read(FieldText(edit));
            // A text that is not a number leaves the member as it was.
            if (!value) return notNumber;
            *member = *value;
            // Written as a negated test so that a NaN, for which both comparisons are false, fails
            // too.
            if (!(*value >= low && *value <= high))
              return RangeMessage(outOfRange, write(low), write(high));
            return std::nullopt;
          },
          edit};
}

void DataExchange::Int(QLineEdit* edit, std::int16_t* member, int low, int high) {
  m_fields.push_back(NumberField(edit, member, low, high, ReadDialogInt, WriteDialogInt,
                                 kEnterInteger, kEnterIntegerBetween));
}

void DataExchange::Unsigned(QLineEdit* edit, std::uint16_t* member, unsigned low, unsigned high) {
  m_fields.push_back(NumberField(edit, member, low, high, ReadDialogUnsigned, WriteDialogUnsigned,
                                 kEnterInteger, kEnterIntegerBetween));
}

void DataExchange::Float(QLineEdit* edit, float* member, float low, float high) {
  m_fields.push_back(NumberField(edit, member, low, high, ReadDialogFloat, WriteDialogFloat,
                                 kEnterNumber, kEnterNumberBetween));
}

void DataExchange::Text(QLineEdit* edit, std::string* member, int maxChars) {
  // The limit counts characters in the control, which need not equal the number of bytes in the
  // member.
  if (maxChars > 0) edit->setMaxLength(maxChars);
  m_fields.push_back({[=] { SetFieldText(edit, *member); },
                      [=]() -> std::optional<std::string> {
                        *member = FieldText(edit);
                        return std::nullopt;
                      },
                      edit});
}

void DataExchange::Path(QLineEdit* edit, std::string* member) {
  m_fields.push_back({[=] { edit->setText(PathText(*member)); },
                      [=]() -> std::optional<std::string> {
                        *member = PathBytes(edit->text());
                        return std::nullopt;
                      },
                      edit});
}

void DataExchange::Check(QCheckBox* box, bool* member) {
  // The field has no edit, which is fine because its read cannot fail.
  m_fields.push_back({[=] { box->setChecked(*member); },
                      [=]() -> std::optional<std::string> {
                        *member = box->isChecked();
                        return std::nullopt;
                      }});
}

void DataExchange::Radio(std::initializer_list<QRadioButton*> group, int* member) {
  // Copied because the initializer list's array is gone after this call, while the closures run
  // later.
  std::vector<QRadioButton*> buttons(group);
  m_fields.push_back({[=] {
                        // Exclusive buttons cannot all be cleared: an index out of the
                        // group clears them all.
                        for (std::size_t i = 0; i < buttons.size(); ++i) {
                          // Each button leaves the exclusive group only while its own state is
                          // set. With member 1 and two buttons, the first is cleared and the
                          // second checked; with -1 both are cleared.
                          buttons[i]->setAutoExclusive(false);
                          buttons[i]->setChecked(static_cast<int>(i) == *member);
                          buttons[i]->setAutoExclusive(true);
                        }
                      },
                      [=]() -> std::optional<std::string> {
                        *member = -1;
                        for (std::size_t i = 0; i < buttons.size(); ++i)
                          if (buttons[i]->isChecked()) *member = static_cast<int>(i);
                        return std::nullopt;
                      }});
}

void DataExchange::Rule(QLineEdit* edit, std::function<std::optional<std::string>()> check) {
  // There is nothing to show. The rule runs at its place in the list, so the fields it depends on
  // must be bound before it.
  m_fields.push_back({[] {}, std::move(check), edit});
}

void DataExchange::Show() const {
  for (const Field& field : m_fields) field.show();
}

bool DataExchange::Read() const {
  for (const Field& field : m_fields) {
    // Any message counts as a failure, even an empty one, since only nullopt passes.
    if (auto message = field.read()) {
      Fail(field, *message);
      return false;
    }
  }
  return true;
}

void DataExchange::Fail(const Field& field, const std::string& message) const {
  if (m_prompts) m_prompts->Tell(message, PromptIcon::kExclamation);
  // Check boxes and radio groups are bound without an edit.
  if (!field.edit) return;
  field.edit->setFocus(Qt::OtherFocusReason);
  // With the whole text selected, typing replaces the rejected value.
  field.edit->selectAll();
}

}  // namespace pellora
