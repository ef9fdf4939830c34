// The window under stress (see window_stress.h). A fixed seed and number of actions by
// default; any by hand:
//   KES_STRESS_SEED=12345 KES_STRESS_ACTIONS=50000 tests/ui/window_stress_test
// KES_STRESS_SEED=random picks a seed from the clock. The seed and the count are printed.

#include "tests/ui/window_stress.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QTest>
#include <chrono>

namespace {

std::uint64_t Seed() {
  const QByteArray text = qgetenv("KES_STRESS_SEED");
  if (text == "random")
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  bool ok = false;
  const std::uint64_t seed = text.toULongLong(&ok);
  return ok ? seed : 20261217;
}

int Actions() {
  bool ok = false;
  const int actions = qEnvironmentVariableIntValue("KES_STRESS_ACTIONS", &ok);
  return ok && actions > 0 ? actions : KES_STRESS_DEFAULT_ACTIONS;
}

}  // namespace

class WindowStressTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  void randomUserActions() {
    const std::uint64_t seed = Seed();
    const int actions = Actions();
    QElapsedTimer clock;
    clock.start();
    QString failure;
    int done = 0;
    {
      WindowStress stress(seed, actions);
      failure = stress.Run();
      done = stress.ActionsDone();
      qInfo(
          "window stress: seed %llu, %d actions, %d passes, %d restarts, "
          "%d error boxes, %.1f s",
          static_cast<unsigned long long>(seed), done, stress.Passes(), stress.Restarts(),
          stress.Errors(), clock.elapsed() / 1000.0);
      if (qEnvironmentVariableIsSet("KES_STRESS_COUNTS"))
        for (const auto& [action, count] : stress.Counts())
          qInfo("  %6d  %s", count, qPrintable(action));
    }
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(done >= actions);
  }
};

QTEST_MAIN(WindowStressTest)
#include "window_stress_test.moc"
