// The start-up question about saves that were killed while a file was
// rewritten in place: each answer, asked through the prompts and in a real
// message box.
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QtTest>
#include <string>

#include "platform/leftover_saves.h"
#include "platform/qt/qt_prompts.h"
#include "shell/leftover_saves_offer.h"
#include "support/killed_save.h"
#include "support/modal_driver.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/written_files.h"

using namespace pellora;
using namespace pellora::test;

namespace {

const std::string kOld = std::string(2 << 20, 'o');
const std::string kNew = std::string(3 << 20, 'n');

// A file with a second link whose save was killed in the middle of its rewrite.
struct InterruptedSave {
  InterruptedSave() {
    target = dir.Write("notes.txt", kOld);
    ::link(target.c_str(), dir.File("alias.txt").c_str());
    // The first step once the copies have names, then two pieces into the
    // rewrite: the file holds part of each content.
    int step = 1;
    while (KilledSave(target, kNew, step) && FindLeftoverSaves().empty()) ++step;
    for (const LeftoverSave& first : FindLeftoverSaves())
      SettleLeftoverSave(first, SettleWay::kRestore);
    KilledSave(target, kNew, step + 2);
  }
  TempDir dir, state;
  ScopedEnv stateHome{"XDG_STATE_HOME", state.Path()};
  std::string target;
};

}  // namespace

class LeftoverSavesOfferTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void eachAnswerSettlesOrKeepsTheSave() {
    struct Case {
      PromptAnswer answer;
      const std::string* content;  // what the file holds afterwards; null: asked again
    } cases[] = {
        {PromptAnswer::kYes, &kNew}, {PromptAnswer::kNo, &kOld}, {PromptAnswer::kCancel, nullptr}};
    for (const Case& c : cases) {
      InterruptedSave save;
      QCOMPARE(FindLeftoverSaves().size(), std::size_t{1});
      ScriptedPrompts prompts;
      prompts.answers = {c.answer};
      OfferLeftoverSaves(prompts);
      QCOMPARE(prompts.asked.size(), std::size_t{1});
      QVERIFY(prompts.asked[0].buttons == PromptButtons::kYesNoCancel);
      QVERIFY(prompts.asked[0].text.find(save.target) != std::string::npos);
      QCOMPARE(FindLeftoverSaves().size(), c.content ? std::size_t{0} : std::size_t{1});
      if (c.content) {
        QVERIFY(TempDir::Read(save.target) == *c.content);
        QVERIFY(TempDir::Read(save.dir.File("alias.txt")) == *c.content);
        QCOMPARE(Names(save.dir.Path()), (std::vector<std::string>{"alias.txt", "notes.txt"}));
      }
    }
  }

  void aChangedFileIsToldNotWrittenOver() {
    InterruptedSave save;
    ::unlink(save.target.c_str());
    save.dir.Write("notes.txt", "theirs");
    ScriptedPrompts prompts;
    OfferLeftoverSaves(prompts);
    QCOMPARE(prompts.asked.size(), std::size_t{1});
    QVERIFY(prompts.asked[0].buttons == PromptButtons::kOk);
    QVERIFY(prompts.asked[0].text.find("has changed since") != std::string::npos);
    QCOMPARE(TempDir::Read(save.target), std::string("theirs"));
    QVERIFY(FindLeftoverSaves().empty());
    // The copies stay where the message said.
    QCOMPARE(Names(save.dir.Path()).size(), std::size_t{4});
  }

  void theMessageBoxOffersAllThree() {
    InterruptedSave save;
    QtPrompts prompts;
    QStringList buttons;
    WhenModal<QMessageBox>(this, [&](QMessageBox& box) {
      for (QAbstractButton* b : box.buttons()) buttons << b->text().remove(QLatin1Char('&'));
      QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton);
    });
    OfferLeftoverSaves(prompts);
    buttons.sort();
    QCOMPARE(buttons,
             (QStringList{QStringLiteral("Cancel"), QStringLiteral("No"), QStringLiteral("Yes")}));
    QVERIFY(TempDir::Read(save.target) == kOld);
    QVERIFY(FindLeftoverSaves().empty());
  }
};

QTEST_MAIN(LeftoverSavesOfferTest)
#include "leftover_saves_offer_test.moc"
