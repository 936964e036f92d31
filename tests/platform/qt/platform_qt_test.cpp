#include <QtTest/QtTest>

#include "platform/list_order.h"
#include "platform/qt/command_target.h"
#include "platform/qt/display_text.h"
#include "platform/qt/qt_yield_pump.h"
#include "platform/qt/system_clipboard.h"

using namespace pellora;

namespace {

class Target : public CommandTarget {
 public:
  using CommandTarget::OnCommand;
  using CommandTarget::OnUpdateCommand;
};

}  // namespace

// The Qt side of the platform layer.
class PlatformQtTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void routerEnablesOnlyHandledCommands();
  void routerRunsTheFirstHandler();
  void linesDecodeAsUtf8ElseWindows1252();
  void clipboardLineEndsConvertAtTheBoundary();
  void pumpRunsAtMostEveryTenMilliseconds();
  void listOrderIgnoresCaseThenBytes();
};

void PlatformQtTest::routerEnablesOnlyHandledCommands() {
  Target view, frame;
  bool selection = false;
  view.OnUpdateCommand(1, [&](CmdUI& ui) { ui.Enable(selection); });  // rule, no handler yet
  view.OnUpdateCommand(2, [&](CmdUI& ui) { ui.Enable(selection); });
  frame.OnCommand(2, [] {});
  frame.OnCommand(3, [] {});
  frame.OnUpdateCommand(4, [](CmdUI& ui) { ui.SetCheck(true); });
  frame.OnCommand(4, [] {});
  CommandRouter router;
  router.SetChain({&view, &frame, nullptr});
  QVERIFY(!router.Query(1).enabled);  // nothing handles it
  QVERIFY(!router.Query(2).enabled);  // the view's rule decides
  selection = true;
  QVERIFY(router.Query(2).enabled);
  QVERIFY(router.Query(3).enabled);  // handled, no rule
  QVERIFY(router.Query(4).enabled && *router.Query(4).checked);
  QVERIFY(!router.Query(5).enabled);
}

void PlatformQtTest::routerRunsTheFirstHandler() {
  Target view, frame;
  QStringList ran;
  view.OnCommand(7, [&] { ran << "view"; });
  frame.OnCommand(7, [&] { ran << "frame"; });
  frame.OnCommand(8, [&] { ran << "frame8"; });
  frame.OnUpdateCommand(8, [](CmdUI& ui) { ui.Enable(false); });
  CommandRouter router;
  router.SetChain({&view, &frame});
  QVERIFY(router.Execute(7));
  QVERIFY(!router.Execute(8));  // disabled commands do not run from keys either
  QVERIFY(!router.Execute(9));
  QCOMPARE(ran, QStringList({"view"}));
}

void PlatformQtTest::linesDecodeAsUtf8ElseWindows1252() {
  QCOMPARE(DecodeLine("caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9"));
  QCOMPARE(DecodeLine("caf\xE9 \x80"), QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"));
  QCOMPARE(DecodeLine("\xC3"), QString::fromUtf8("\xC3\x83"));  // a cut sequence is no UTF-8
  // Byte offsets and character counts agree both ways.
  std::string mixed =
      "a\xC3\xA9"
      "b\xF0\x9F\x98\x80"
      "c";  // a é b 😀 c
  QCOMPARE(CharCountOfPrefix(mixed, 3), 2);
  QCOMPARE(CharCountOfPrefix(mixed, 8), 5);  // the emoji takes two UTF-16 units
  QCOMPARE(ByteOffsetOfChar(mixed, 2), std::size_t(3));
  QCOMPARE(ByteOffsetOfChar(mixed, 5), std::size_t(8));
  QCOMPARE(ByteOffsetOfChar("caf\xE9", 3), std::size_t(3));
}

void PlatformQtTest::clipboardLineEndsConvertAtTheBoundary() {
  QCOMPARE(SystemClipboard::ToDesktop(std::string("one\r\ntwo\r\n\0", 11)),
           std::string("one\ntwo\n"));
  QCOMPARE(SystemClipboard::FromDesktop("one\ntwo\r\nthree"),
           std::string("one\r\ntwo\r\nthree\0", 16));
  QCOMPARE(SystemClipboard::FromDesktop(""), std::string("\0", 1));
}

void PlatformQtTest::pumpRunsAtMostEveryTenMilliseconds() {
  QtYieldPump pump;
  int delivered = 0;
  pump.PumpMessages();
  QElapsedTimer since;
  since.start();
  QTimer::singleShot(0, this, [&] { ++delivered; });
  QTimer::singleShot(0, this, [&] { ++delivered; });
  pump.PumpMessages();                              // right after the last: does nothing
  if (since.elapsed() < 9) QCOMPARE(delivered, 0);  // unless a loaded machine stalled us
  QTest::qSleep(12);
  pump.PumpMessages();
  QCOMPARE(delivered, 2);
}

void PlatformQtTest::listOrderIgnoresCaseThenBytes() {
  std::vector<std::string> v = {"b.c", "B.C", "a.h", "A_B", "ab", "Zeta", "/x/y", "/x/Y"};
  std::sort(v.begin(), v.end(),
            [](const std::string& a, const std::string& b) { return ListTextLess(a, b); });
  QCOMPARE(QString::fromStdString(v[0]), QStringLiteral("/x/Y"));
  std::vector<std::string> expected = {"/x/Y", "/x/y", "a.h", "A_B", "ab", "B.C", "b.c", "Zeta"};
  QVERIFY(v == expected);
}

QTEST_MAIN(PlatformQtTest)
#include "platform_qt_test.moc"
