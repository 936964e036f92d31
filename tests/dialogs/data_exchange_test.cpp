// The binder on a small form of every field kind: what opening shows, what OK
// reads, and what the first failing field does to the message, the focus and
// the members.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>
#include <QtTest>
#include <cstdint>
#include <string>

#include "dialogs/data_exchange.h"
#include "support/scripted_prompts.h"

using namespace pellora;

namespace {

// A form bound in the order text, check, int, unsigned, float, radio.
struct Form {
  // Every control below is a child of window, which deletes them. It stands first because their
  // initialisers take its address, and so it is destroyed last, after the binder that points at
  // them.
  QWidget window;
  QLineEdit* text = new QLineEdit(&window);
  QCheckBox* check = new QCheckBox(QStringLiteral("Check"), &window);
  QLineEdit* integer = new QLineEdit(&window);
  QLineEdit* count = new QLineEdit(&window);
  QLineEdit* number = new QLineEdit(&window);
  QRadioButton* first = new QRadioButton(QStringLiteral("First"), &window);
  QRadioButton* second = new QRadioButton(QStringLiteral("Second"), &window);

  std::string m_strText = "abc";
  bool m_bCheck = true;
  std::int16_t m_nInt = 17;  // out of range: shown without complaint
  std::uint16_t m_nCount = 4095;
  float m_fNumber = 0.0f;
  int m_nRadio = 1;

  test::ScriptedPrompts prompts;
  // Declared after the prompts and the members, so that everything it is given a pointer to
  // outlives it.
  DataExchange dx{&prompts};

  // The binding order is the order in which Read checks the fields, and firstFailingField depends
  // on it: swapping two calls here changes which field is reported.
  Form() {
    dx.Text(text, &m_strText);
    dx.Check(check, &m_bCheck);
    dx.Int(integer, &m_nInt, 0, 16);
    dx.Unsigned(count, &m_nCount, 0, 4095);
    dx.Float(number, &m_fNumber, 0.0f, 8.0f);
    dx.Radio({first, second}, &m_nRadio);
  }
};

}  // namespace

// Each test builds its own Form, so no value carries over from one to the next.
class DataExchangeTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void showWritesEveryMemberIntoItsControl();
  void readTakesEveryField();
  void firstFailingField_data();
  void firstFailingField();
};

void DataExchangeTest::showWritesEveryMemberIntoItsControl() {
  Form f;
  f.dx.Show();
  QCOMPARE(f.text->text(), QStringLiteral("abc"));
  QVERIFY(f.check->isChecked());
  QCOMPARE(f.integer->text(), QStringLiteral("17"));
  QCOMPARE(f.count->text(), QStringLiteral("4095"));
  // Zero keeps its point and loses the digits behind it, the same form the range message uses for
  // its bounds.
  QCOMPARE(f.number->text(), QStringLiteral("0."));
  QVERIFY(!f.first->isChecked() && f.second->isChecked());
  QVERIFY(f.prompts.asked.empty());

  // -1 clears the whole group, though its buttons are exclusive.
  f.m_nRadio = -1;
  f.dx.Show();
  QVERIFY(!f.first->isChecked() && !f.second->isChecked());
}

void DataExchangeTest::readTakesEveryField() {
  Form f;
  f.dx.Show();
  // U+00E9 is one character in the field and the two bytes C3 A9 in the member, because the text
  // is stored as UTF-8.
  f.text->setText(QStringLiteral("x\u00e9"));
  f.check->setChecked(false);
  // Blanks around the digits are accepted, and so is a fraction without a leading digit, as in
  // ".5" below.
  f.integer->setText(QStringLiteral(" 5 "));
  f.count->setText(QStringLiteral("0"));
  f.number->setText(QStringLiteral(".5"));
  // The buttons share a parent and are exclusive, so checking this one unchecks the second. The
  // member receives the index in the list given to Radio, here 0.
  f.first->setChecked(true);
  QVERIFY(f.dx.Read());
  QCOMPARE(f.m_strText, std::string("x\xc3\xa9"));
  QCOMPARE(f.m_bCheck, false);
  QCOMPARE(f.m_nInt, std::int16_t{5});
  QCOMPARE(f.m_nCount, std::uint16_t{0});
  QCOMPARE(f.m_fNumber, 0.5f);
  QCOMPARE(f.m_nRadio, 0);
  QVERIFY(f.prompts.asked.empty());

  // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity goes off
  // first. With no button checked, Read stores -1, the value that clears the group in Show.
  f.first->setAutoExclusive(false);
  f.first->setChecked(false);
  QVERIFY(f.dx.Read());
  QCOMPARE(f.m_nRadio, -1);
}

void DataExchangeTest::firstFailingField_data() {
  QTest::addColumn<QString>("integer");
  QTest::addColumn<QString>("count");
  QTest::addColumn<QString>("number");
  QTest::addColumn<int>("field");  // 0 integer, 1 count, 2 number
  QTest::addColumn<QString>("message");
  const QString ok = QStringLiteral("3");
  // All three fields are bad here (9999 is above 4095, 9 is above 8), yet only the integer may be
  // reported.
  QTest::newRow("empty integer") << ""
                                 << "9999"
                                 << "9" << 0 << "Please enter an integer.";
  // Both out of range: only the first is reported.
  QTest::newRow("integer range") << "17"
                                 << "4096" << ok << 0
                                 << "Please enter an integer between 0 and 16.";
  // A minus sign makes the text no integer at all for an unsigned field, so the message names no
  // range.
  QTest::newRow("-1 unsigned") << ok << "-1" << ok << 1 << "Please enter an integer.";
  QTest::newRow("unsigned range") << ok << "4096" << ok << 1
                                  << "Please enter an integer between 0 and 4095.";
  QTest::newRow("point zero") << ok << ok << ".0" << 2 << "Please enter a number.";
  QTest::newRow("float range")
      << ok << ok << "8.01" << 2
      << "Please enter a number between 0. and 8..";  // bounds written as the field shows them
}

void DataExchangeTest::firstFailingField() {
  QFETCH(QString, integer);
  QFETCH(QString, count);
  QFETCH(QString, number);
  QFETCH(int, field);
  QFETCH(QString, message);
  Form f;
  f.dx.Show();
  f.window.show();
  f.text->setText(QStringLiteral("new"));
  f.check->setChecked(false);
  f.integer->setText(integer);
  f.count->setText(count);
  f.number->setText(number);
  // Focus starts on a field that cannot fail, so finding it on the failing one afterwards proves
  // that Read moved it.
  f.text->setFocus();

  QVERIFY(!f.dx.Read());
  QCOMPARE(f.prompts.asked.size(), std::size_t{1});
  QCOMPARE(QString::fromStdString(f.prompts.asked[0].text), message);
  QCOMPARE(f.prompts.asked[0].icon, PromptIcon::kExclamation);
  QVERIFY(f.prompts.asked[0].caption.empty());  // the application's title
  // Indexed by the field column, so the order must match the numbering given there.
  QLineEdit* failing[] = {f.integer, f.count, f.number};
  QCOMPARE(f.window.focusWidget(), failing[field]);
  QCOMPARE(failing[field]->selectedText(), failing[field]->text());
  // In the empty row both texts compared above are empty and would match without a selection, so a
  // selection is demanded only where there is text.
  if (!failing[field]->text().isEmpty()) QVERIFY(failing[field]->hasSelectedText());
  // The fields before it keep their new values; the radio after it is untouched.
  QCOMPARE(f.m_strText, std::string("new"));
  QCOMPARE(f.m_bCheck, false);
  if (field > 0) QCOMPARE(f.m_nInt, std::int16_t{3});
  QCOMPARE(f.m_nRadio, 1);
}

QTEST_MAIN(DataExchangeTest)
#include "data_exchange_test.moc"
