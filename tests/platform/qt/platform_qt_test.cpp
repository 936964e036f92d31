#include <QClipboard>
#include <QtTest/QtTest>
#include <filesystem>
#include <optional>

#include "platform/list_order.h"
#include "platform/qt/command_target.h"
#include "platform/qt/display_text.h"
#include "platform/qt/path_text.h"
#include "platform/qt/qt_yield_pump.h"
#include "platform/qt/system_clipboard.h"
#include "support/temp_dir.h"

using namespace pellora;

namespace {

class Target : public CommandTarget {
 public:
  using CommandTarget::OnCommand;
  using CommandTarget::OnUpdateCommand;
};

}  // namespace

Q_DECLARE_METATYPE(pellora::BusyRule)

// The Qt side of the platform layer.
class PlatformQtTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void routerEnablesOnlyHandledCommands();
  void routerRunsTheFirstHandler();
  void routerKeepsEachBusyRule_data();
  void routerKeepsEachBusyRule();
  void linesDecodeAsUtf8ElseWindows1252();
  void nameBytesRoundTripThroughTheirText_data();
  void nameBytesRoundTripThroughTheirText();
  void everyByteOfANameRoundTrips();
  void nameCutsKeepWholeCharacters();
  void aDialogsLossyNameFindsItsFile();
  void clipboardLineEndsConvertAtTheBoundary();
  void clipboardCopyPastesBackUnchangedAndOthersGetText();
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

void PlatformQtTest::routerKeepsEachBusyRule_data() {
  QTest::addColumn<BusyRule>("rule");
  QTest::addColumn<bool>("heldBefore");
  QTest::addColumn<bool>("runs");
  QTest::addColumn<bool>("heldWhileRunning");
  QTest::newRow("none, free") << BusyRule::kNone << false << true << false;
  QTest::newRow("none, busy") << BusyRule::kNone << true << true << true;
  QTest::newRow("tests, free") << BusyRule::kTests << false << true << false;
  QTest::newRow("tests, busy") << BusyRule::kTests << true << false << true;
  QTest::newRow("holds, free") << BusyRule::kHolds << false << true << true;
  QTest::newRow("holds, busy") << BusyRule::kHolds << true << false << true;
}

void PlatformQtTest::routerKeepsEachBusyRule() {
  QFETCH(BusyRule, rule);
  QFETCH(bool, heldBefore);
  QFETCH(bool, runs);
  QFETCH(bool, heldWhileRunning);
  constexpr int kCommand = 5, kOther = 6;
  LocalBusyGate gate;
  Target view, frame;
  std::optional<bool> seen;  // the flag as the handler saw it
  // The rule applies whichever target handles the command.
  view.OnCommand(kCommand, [&] { seen = gate.IsBusy(); });
  frame.OnCommand(kOther, [&] { seen = gate.IsBusy(); });
  CommandRouter router;
  router.SetChain({&view, &frame});
  router.SetBusyGate(&gate);
  router.SetBusyRules([rule](int id) { return id == kCommand ? rule : BusyRule::kNone; });
  if (heldBefore) QVERIFY(gate.TryHold());

  QCOMPARE(router.Execute(kCommand), runs);
  QCOMPARE(seen.has_value(), runs);
  if (runs) QCOMPARE(*seen, heldWhileRunning);
  // A refused holder leaves the other's hold alone; a holder gives its own back.
  QCOMPARE(gate.IsBusy(), heldBefore);
  // A command without a rule runs whatever the flag says.
  seen.reset();
  QVERIFY(router.Execute(kOther));
  QCOMPARE(*seen, heldBefore);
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

void PlatformQtTest::nameBytesRoundTripThroughTheirText_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("text");
  const QString e9(QChar(0xDCE9));
  QTest::newRow("ascii") << QByteArray("notes.txt") << QStringLiteral("notes.txt");
  QTest::newRow("utf-8 as it is") << QByteArray("caf\xC3\xA9") << QString::fromUtf8("caf\xC3\xA9");
  QTest::newRow("latin-1 byte") << QByteArray("caf\xE9") << QStringLiteral("caf") + e9;
  QTest::newRow("valid then not") << QByteArray("\xC3\xA9\xE9")
                                  << QString::fromUtf8("\xC3\xA9") + e9;
  QTest::newRow("cut sequence") << QByteArray("a\xC3") << QStringLiteral("a") + QChar(0xDCC3);
  QTest::newRow("overlong slash") << QByteArray("\xC0\xAF")
                                  << QString() + QChar(0xDCC0) + QChar(0xDCAF);
  QTest::newRow("encoded surrogate")
      << QByteArray("\xED\xA0\x80") << QString() + QChar(0xDCED) + QChar(0xDCA0) + QChar(0xDC80);
  QTest::newRow("beyond U+10FFFF")
      << QByteArray("\xF4\x90\x80\x80")
      << QString() + QChar(0xDCF4) + QChar(0xDC90) + QChar(0xDC80) + QChar(0xDC80);
  // U+1F080's low surrogate lies in the escape range, yet it is no escape.
  QTest::newRow("pair ending in DC80")
      << QByteArray("\xF0\x9F\x82\x80\xE9") << QString::fromUtf8("\xF0\x9F\x82\x80") + e9;
}

void PlatformQtTest::nameBytesRoundTripThroughTheirText() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, text);
  const std::string name = bytes.toStdString();
  QCOMPARE(PathText(name), text);
  QCOMPARE(PathBytes(text), name);
}

void PlatformQtTest::everyByteOfANameRoundTrips() {
  std::string all;
  for (int b = 1; b <= 0xFF; ++b) {
    const std::string name = std::string("a") + static_cast<char>(b) + "z";
    QCOMPARE(PathBytes(PathText(name)), name);
    all += static_cast<char>(b);
  }
  QCOMPARE(PathBytes(PathText(all)), all);
  // Text typed by the user is UTF-8, and stays the text it was.
  const QString typed = QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80");
  QCOMPARE(PathBytes(typed), typed.toUtf8().toStdString());
  QCOMPARE(PathText(PathBytes(typed)), typed);
}

void PlatformQtTest::nameCutsKeepWholeCharacters() {
  struct Case {
    std::string_view bytes;
    std::size_t limit, expected;
  };
  const Case cases[] = {
      {"gr\xC3\xBC", 3, 2},         // never half of ü
      {"gr\xC3\xBC", 4, 4},         //
      {"a\xE9\xE9", 2, 2},          // a lone byte is a character of its own
      {"ab\x80\x80", 3, 3},         // a stray continuation byte is no sequence to keep whole
      {"a\xF0\x9F\x98\x80", 4, 1},  //
      {"abc", 10, 3},               //
      {"abc", 0, 0},                //
  };
  for (const Case& c : cases) QCOMPARE(WholeCharacterPrefix(c.bytes, c.limit), c.expected);
}

void PlatformQtTest::aDialogsLossyNameFindsItsFile() {
  test::TempDir dir;
  std::filesystem::create_directories(dir.File("d\xFF"));
  const std::string file = dir.Write("d\xFF/caf\xE9.txt", "x\n");
  dir.Write("d\xFF/two\xE8", "");
  dir.Write("d\xFF/two\xE9", "");
  // The toolkit's dialogs decode names as this does, U+FFFD for each bad byte.
  auto shown = [](const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
  };
  QCOMPARE(PickedPathBytes(shown(file)), file);
  QCOMPARE(PickedPathBytes(PathText(file)), file);
  QCOMPARE(PickedPathBytes(QStringLiteral("/no/such/file")), std::string("/no/such/file"));
  // Two names the dialog shows alike: neither is guessed.
  const QString twin = shown(dir.File("d\xFF/two\xE9"));
  QCOMPARE(PickedPathBytes(twin), dir.File("d\xFF/") + PathBytes(twin.section('/', -1)));
}

void PlatformQtTest::clipboardLineEndsConvertAtTheBoundary() {
  QCOMPARE(SystemClipboard::ToDesktop(std::string("one\r\ntwo\r\n\0", 11)),
           std::string("one\ntwo\n"));
  QCOMPARE(SystemClipboard::FromDesktop("one\ntwo\r\nthree"),
           std::string("one\r\ntwo\r\nthree\0", 16));
  QCOMPARE(SystemClipboard::FromDesktop(""), std::string("\0", 1));
}

void PlatformQtTest::clipboardCopyPastesBackUnchangedAndOthersGetText() {
  SystemClipboard clipboard;
  QClipboard* desktop = QGuiApplication::clipboard();
  // Windows-1252 bytes: other programs read them decoded, the program reads its bytes.
  const std::string block("caf\xE9\r\nx\rz\r\n\0", 12);
  QVERIFY(clipboard.SetText(block));
  QVERIFY(clipboard.HasText());
  QCOMPARE(desktop->text(), QStringLiteral("caf\u00e9\nx\rz\n"));
  QCOMPARE(clipboard.GetText(), std::optional<std::string>(block));
  // What another program put there, read fresh each time.
  desktop->setText(QStringLiteral("one\n\u00e9\r\nthree"));
  QCOMPARE(clipboard.GetText(),
           std::optional<std::string>(std::string("one\r\n\xC3\xA9\r\nthree\0", 15)));
  clipboard.Clear();
  QVERIFY(!clipboard.HasText());
  QCOMPARE(clipboard.GetText(), std::nullopt);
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
