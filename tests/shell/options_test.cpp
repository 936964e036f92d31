#include <QtTest/QtTest>

class Placeholder : public QObject {
  Q_OBJECT
};

QTEST_MAIN(Placeholder)
#include "options_test.moc"
