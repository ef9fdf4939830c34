// Every file the window writes, failing at its creation, part-way and at its close, by an
// injected fault and, where the machine can be made to, for real: the previous file stays
// byte for byte, no temporary file is left, the error box names the problem and the window
// is left as the commands say, able to do the same again once the fault is gone.

#include <sys/resource.h>
#include <sys/stat.h>

#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>

#include "model/atomic_file_write.h"
#include "model/commentary_file.h"
#include "model/scene_file.h"
#include "tests/support/scene_builders.h"
#include "tests/ui/window_fixture.h"

namespace {

// How the n-th file an action writes fails.
enum class Failure {
  AtCreate,       // injected: the temporary file cannot be made
  PartWay,        // injected: half the bytes written, then the disk is full
  AtClose,        // injected: the close reports an I/O error
  Folder,         // real: a folder stands where the file goes
  MissingFolder,  // real: the file's folder does not exist
  SizeLimit,      // real: the process may not write a file that large
  DeviceFull,     // real: /dev/full
};

// The folder a MissingFolder failure writes into.
std::string MissingFolderOf(const WindowFixture& f) {
  return f.File("missing");
}

QString MessageFor(Failure failure, const WindowFixture& f) {
  switch (failure) {
    case Failure::AtCreate:
      return QStringLiteral("File access denied.");
    case Failure::PartWay:
      return QStringLiteral("Disk full.");
    case Failure::AtClose:
      return QStringLiteral("I/O error 5.");
    case Failure::Folder:
      return QStringLiteral("File access denied.");
    case Failure::MissingFolder:  // named as the command line names it
      return QString::fromStdString("the folder " + MissingFolderOf(f) + " does not exist.");
    case Failure::SizeLimit:
      return QStringLiteral("I/O error 27.");
    case Failure::DeviceFull:
      return QStringLiteral("Disk full.");
  }
  return {};
}

bool Injected(Failure failure) {
  return failure == Failure::AtCreate || failure == Failure::PartWay || failure == Failure::AtClose;
}

// Arms a failure for the file numbered `file` (1: the first the action writes) while it
// lives: an injected fault, or a file size limit, which makes the kernel refuse the write
// part-way (EFBIG) as a full disk would.
class ArmedFailure {
 public:
  ArmedFailure(WindowFixture& f, Failure failure, int file) : f_(f), failure_(failure) {
    if (Injected(failure)) {
      const WriteStep step = failure == Failure::AtCreate  ? WriteStep::Create
                             : failure == Failure::PartWay ? WriteStep::Write
                                                           : WriteStep::Close;
      const int err = failure == Failure::AtCreate  ? EACCES
                      : failure == Failure::PartWay ? ENOSPC
                                                    : EIO;
      f_.writeFaults = [step, err, file, count = 0](WriteStep now) mutable {
        if (now == WriteStep::Create) ++count;
        return count == file && now == step ? err : 0;
      };
    }
    if (failure == Failure::SizeLimit) {
      ::getrlimit(RLIMIT_FSIZE, &saved_);
      previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit = saved_;
      limit.rlim_cur = 1000;
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
  }
  ~ArmedFailure() { Disarm(); }
  void Disarm() {
    if (Injected(failure_)) f_.writeFaults = nullptr;
    if (failure_ == Failure::SizeLimit && previousHandler_ != SIG_ERR) {
      ::setrlimit(RLIMIT_FSIZE, &saved_);
      std::signal(SIGXFSZ, previousHandler_);
      previousHandler_ = SIG_ERR;
    }
  }

 private:
  WindowFixture& f_;
  Failure failure_;
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_ERR;
};

// Every entry under a folder: a file by its bytes, a folder as "<folder>".
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string path = entry.path().string();
    entries[path] = entry.is_directory() ? std::string("<folder>") : ReadBytes(path);
  }
  return entries;
}

std::string PackedBytes(const Scene& scene) {
  auto copy = std::make_unique<Scene>(scene);
  PackSceneRecord(*copy, *copy);
  return std::string(reinterpret_cast<const char*>(&copy->SceneBuffer), SceneRecordSize);
}

void Replace(QLineEdit* field, const QString& text) {
  field->setFocus(Qt::MouseFocusReason);
  field->selectAll();
  QTest::keyClicks(field, text);
}

// A window with a remembered scene old.kes2 and its commentary, beside a scene
// target.kes2 that the save commands are pointed at.
struct Stage {
  WindowFixture f;
  std::string old = f.File("old.kes2");
  std::string target = f.File("target.kes2");
  std::string commentary = f.File("old..txt");
  std::map<std::string, std::string> before;

  // Starts the window with old.kes2 remembered, or the name made by `remembered`.
  explicit Stage(const std::function<std::string(Stage&)>& remembered = {}) {
    Scene stored = TwoTaonScene();
    stored.Ux[1] = 0.5L;
    WriteSceneFile(stored, stored, old);
    WriteCommentaryFile(commentary, {"old comment"});
    Scene other = RandomScene(3, 5);
    WriteSceneFile(other, other, target);
    f.Remember(remembered ? remembered(*this) : old);
    f.Start();
  }
  // Where the n-th file of a save command goes, made to fail for real if so asked.
  std::string SceneTarget(Failure failure) {
    switch (failure) {
      case Failure::Folder:
        std::filesystem::create_directory(f.File("folder.kes2"));
        return f.File("folder.kes2");
      case Failure::MissingFolder:
        return MissingFolderOf(f) + "/x.kes2";
      case Failure::DeviceFull:
        return "/dev/full";
      default:
        return target;
    }
  }
  // The start file's place taken by a folder, for a real failure of its write.
  void StartFileFails(Failure failure) {
    if (failure != Failure::Folder) return;
    std::filesystem::remove(f.StartFile());
    std::filesystem::create_directory(f.StartFile());
  }
  void TakeSnapshot() { before = Snapshot(f.config.Path()); }
  // The folder holds what it held, but for the files written whole before the failure.
  void ExpectFilesKept(const std::map<std::string, std::string>& written = {}) {
    auto expected = before;
    for (const auto& [path, bytes] : written) expected[path] = bytes;
    const auto now = Snapshot(f.config.Path());
    QCOMPARE(now.size(), expected.size());
    for (const auto& [path, bytes] : expected) {
      QVERIFY2(now.count(path), path.c_str());
      QVERIFY2(now.at(path) == bytes, path.c_str());
    }
  }
  void ExpectOneError(Failure failure) {
    QCOMPARE(f.dialogs.errors, QStringList{MessageFor(failure, f)});
  }
  QString FName() { return f.Find<QLineEdit>("FName")->text(); }
};

void AddSceneFileRows(const char* file = "scene file") {
  QTest::addColumn<int>("failure");
  QTest::addColumn<int>("file");
  const std::pair<const char*, Failure> kinds[] = {
      {"at create", Failure::AtCreate},      {"part-way", Failure::PartWay},
      {"at close", Failure::AtClose},        {"a folder", Failure::Folder},
      {"no folder", Failure::MissingFolder}, {"size limit", Failure::SizeLimit},
      {"/dev/full", Failure::DeviceFull}};
  for (const auto& [name, kind] : kinds)
    QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(file), QLatin1String(name))))
        << static_cast<int>(kind) << 1;
}

void AddStartFileRows(int file) {
  const std::pair<const char*, Failure> kinds[] = {{"at create", Failure::AtCreate},
                                                   {"part-way", Failure::PartWay},
                                                   {"at close", Failure::AtClose},
                                                   {"a folder", Failure::Folder}};
  for (const auto& [name, kind] : kinds)
    QTest::newRow(qPrintable(QStringLiteral("start file %1").arg(QLatin1String(name))))
        << static_cast<int>(kind) << file;
}

}  // namespace

class WindowFaultMatrixTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  // Save writes the scene to the name in force; for a real failure that name is the
  // failing one, remembered at the start.
  void save_data() {
    QTest::addColumn<int>("failure");
    const std::pair<const char*, Failure> kinds[] = {
        {"at create", Failure::AtCreate},      {"part-way", Failure::PartWay},
        {"at close", Failure::AtClose},        {"a folder", Failure::Folder},
        {"no folder", Failure::MissingFolder}, {"size limit", Failure::SizeLimit}};
    for (const auto& [name, kind] : kinds) QTest::newRow(name) << static_cast<int>(kind);
  }
  void save() {
    QFETCH(int, failure);
    const auto kind = static_cast<Failure>(failure);
    // The remembered scene's place is taken after the start: by a folder, or by nothing
    // (its folder removed).
    const bool realFailure = kind == Failure::Folder || kind == Failure::MissingFolder;
    std::function<std::string(Stage&)> remembered;
    if (realFailure) {
      remembered = [kind](Stage& s) {
        const std::string name =
            kind == Failure::Folder ? s.f.File("folder.kes2") : MissingFolderOf(s.f) + "/x.kes2";
        std::filesystem::create_directories(std::filesystem::path(name).parent_path());
        WriteSceneCopy(TwoTaonScene(), name);
        return name;
      };
    }
    Stage s(remembered);
    if (kind == Failure::Folder) {
      std::filesystem::remove(s.f.scene.CurrentFileName);
      std::filesystem::create_directory(s.f.scene.CurrentFileName);
    } else if (kind == Failure::MissingFolder) {
      std::filesystem::remove_all(MissingFolderOf(s.f));
    }
    const std::string name = s.f.scene.CurrentFileName;
    const QString shown = s.FName();
    s.f.scene.X[1] = 0.75L;  // a change to save
    s.TakeSnapshot();
    {
      ArmedFailure armed(s.f, kind, 1);
      QTest::keyClick(s.f.window.get(), Qt::Key_S, Qt::ControlModifier);
    }
    s.ExpectOneError(kind);
    s.ExpectFilesKept();
    QCOMPARE(s.f.scene.CurrentFileName, name);
    QCOMPARE(s.f.scene.LastFileName, name);
    QCOMPARE(s.FName(), shown);
    QCOMPARE(s.f.scene.X[1], 0.75L);
    if (realFailure) return;
    QTest::keyClick(s.f.window.get(), Qt::Key_S, Qt::ControlModifier);  // the fault is gone
    QCOMPARE(ReadBytes(name), PackedBytes(s.f.scene));
  }

  // Save As and the zero-velocity button: the scene file, then the start file.
  void saveAs_data() {
    AddSceneFileRows();
    AddStartFileRows(2);
  }
  void saveAs() { SaveSceneAs(false); }
  void nullVelocity_data() { saveAs_data(); }
  void nullVelocity() { SaveSceneAs(true); }

  // The editor's OK: the scene file, then the start file. The editor closes only once
  // the scene was saved; until then the parameters typed stay unstored.
  void editorOk_data() {
    AddSceneFileRows();
    AddStartFileRows(2);
  }
  void editorOk() {
    QFETCH(int, failure);
    QFETCH(int, file);
    const auto kind = static_cast<Failure>(failure);
    Stage s;
    const std::string chosen = file == 1 ? s.SceneTarget(kind) : s.target;
    if (file == 2) s.StartFileFails(kind);
    const std::string startBefore = s.f.scene.LastFileName;
    const bool ok = s.f.InEditor([&] {
      Replace(s.f.InDialog<QLineEdit>("EditA1"), QStringLiteral("7"));
      s.TakeSnapshot();
      s.f.dialogs.saveAnswers.push_back(QString::fromStdString(chosen));
      ArmedFailure armed(s.f, kind, file);
      QTest::mouseClick(s.f.InDialog<QPushButton>("OKBtn"), Qt::LeftButton);
      armed.Disarm();
      if (file == 1) {
        QVERIFY(s.f.editor->isVisible());
        QCOMPARE(s.f.scene.A1, 1.0L);
        QCOMPARE(s.f.scene.CurrentFileName, s.old);
        if (kind == Failure::Folder || kind == Failure::MissingFolder ||
            kind == Failure::DeviceFull)
          return;
        s.f.dialogs.saveAnswers.push_back(QString::fromStdString(chosen));
        QTest::mouseClick(s.f.InDialog<QPushButton>("OKBtn"), Qt::LeftButton);  // again
      }
    });
    s.ExpectOneError(kind);
    if (file == 1) {
      if (!ok) {
        QVERIFY(s.f.EditorLeftOpen());
        QCOMPARE(s.f.scene.A1, 1.0L);
        s.ExpectFilesKept();
        QCOMPARE(s.f.scene.LastFileName, startBefore);
        return;
      }
      QCOMPARE(ReadBytes(chosen), PackedBytes(s.f.scene));  // saved on the second try
      QCOMPARE(s.f.scene.A1, 7.0L);
      return;
    }
    QVERIFY(ok);
    QCOMPARE(s.f.scene.A1, 7.0L);
    QCOMPARE(s.f.scene.CurrentFileName, chosen);
    QCOMPARE(s.FName(), QString::fromStdString(chosen));
    QCOMPARE(s.f.scene.Xn[2], s.f.scene.X[2]);
    s.ExpectFilesKept({{chosen, PackedBytes(s.f.scene)}});
  }

  // The editor's Save As writes only the scene; the editor stays open either way.
  void editorSaveAs_data() { AddSceneFileRows(); }
  void editorSaveAs() {
    QFETCH(int, failure);
    const auto kind = static_cast<Failure>(failure);
    Stage s;
    const std::string chosen = s.SceneTarget(kind);
    s.f.InEditor([&] {
      Replace(s.f.InDialog<QLineEdit>("EditA1"), QStringLiteral("7"));
      s.TakeSnapshot();
      s.f.dialogs.saveAnswers.push_back(QString::fromStdString(chosen));
      {
        ArmedFailure armed(s.f, kind, 1);
        QTest::mouseClick(s.f.InDialog<QPushButton>("Saveas"), Qt::LeftButton);
      }
      s.ExpectOneError(kind);
      s.ExpectFilesKept();
      QCOMPARE(s.f.scene.A1, 1.0L);
      QCOMPARE(s.f.InDialog<QLineEdit>("EditFileName")->text(), QString::fromStdString(chosen));
      QCOMPARE(s.f.scene.CurrentFileName, s.old);
      if (!Injected(kind) && kind != Failure::SizeLimit) return;
      s.f.dialogs.saveAnswers.push_back(QString::fromStdString(chosen));
      QTest::mouseClick(s.f.InDialog<QPushButton>("Saveas"), Qt::LeftButton);
      QCOMPARE(s.f.scene.A1, 7.0L);
      QCOMPARE(ReadBytes(chosen), PackedBytes(s.f.scene));
    });
    QVERIFY(s.f.EditorLeftOpen());
  }

  // Open writes only the start file, once the scene is read and shown.
  void open_data() {
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("file");
    AddStartFileRows(1);
  }
  void open() {
    QFETCH(int, failure);
    const auto kind = static_cast<Failure>(failure);
    Stage s;
    WriteCommentaryFile(CommentaryFileName(s.target), {"target comment"});
    s.StartFileFails(kind);
    s.TakeSnapshot();
    const std::string targetBytes = ReadBytes(s.target);
    s.f.dialogs.openAnswers.push_back(QString::fromStdString(s.target));
    {
      ArmedFailure armed(s.f, kind, 1);
      QTest::keyClick(s.f.window.get(), Qt::Key_F3);
    }
    s.ExpectOneError(kind);
    s.ExpectFilesKept();
    // The scene named is the scene in memory, so a Save cannot put another scene in its file.
    Scene stored;
    LoadSceneFile(stored, s.target);
    QCOMPARE(s.f.scene.X[1], stored.X[1]);
    QCOMPARE(s.f.scene.CurrentFileName, s.target);
    QCOMPARE(s.FName(), QString::fromStdString(s.target));
    QCOMPARE(s.f.Find<QPlainTextEdit>("Comment")->toPlainText(), QStringLiteral("target comment"));
    QTest::keyClick(s.f.window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadBytes(s.target), targetBytes);
  }

  // The commentary, written when the memo is left and the question answered Yes. A text
  // that could not be written is still unsaved: the question comes again.
  void commentary_data() {
    QTest::addColumn<int>("failure");
    const std::pair<const char*, Failure> kinds[] = {{"at create", Failure::AtCreate},
                                                     {"part-way", Failure::PartWay},
                                                     {"at close", Failure::AtClose},
                                                     {"a folder", Failure::Folder},
                                                     {"size limit", Failure::SizeLimit}};
    for (const auto& [name, kind] : kinds) QTest::newRow(name) << static_cast<int>(kind);
  }
  void commentary() {
    QFETCH(int, failure);
    const auto kind = static_cast<Failure>(failure);
    Stage s;
    if (kind == Failure::Folder) {
      std::filesystem::remove(s.commentary);
      std::filesystem::create_directory(s.commentary);
    }
    auto* memo = s.f.Find<QPlainTextEdit>("Comment");
    memo->setFocus(Qt::MouseFocusReason);
    const QString typed(1500, QLatin1Char('t'));  // longer than the size limit allows
    QTest::keyClicks(memo, typed);
    const QString text = memo->toPlainText();
    s.TakeSnapshot();
    s.f.dialogs.yesNoAnswers.push_back(true);
    {
      ArmedFailure armed(s.f, kind, 1);
      s.f.LeaveField();
    }
    s.ExpectOneError(kind);
    s.ExpectFilesKept();
    QCOMPARE(memo->toPlainText(), text);
    QVERIFY(s.f.window->CommentChanged());

    if (kind == Failure::Folder) std::filesystem::remove(s.commentary);
    s.f.dialogs.yesNoAnswers.push_back(true);
    memo->setFocus(Qt::MouseFocusReason);
    s.f.LeaveField();  // nothing typed since: asked again
    QCOMPARE(s.f.dialogs.questions.size(), 2);
    QCOMPARE(ReadBytes(s.commentary), text.toStdString() + "\r\n");
    QVERIFY(!s.f.window->CommentChanged());
  }

  // The start file the startup creates when there is none.
  void startupCreatingTheStartFile_data() {
    QTest::addColumn<int>("failure");
    QTest::newRow("at create") << static_cast<int>(Failure::AtCreate);
    QTest::newRow("part-way") << static_cast<int>(Failure::PartWay);
    QTest::newRow("at close") << static_cast<int>(Failure::AtClose);
  }
  void startupCreatingTheStartFile() {
    QFETCH(int, failure);
    const auto kind = static_cast<Failure>(failure);
    WindowFixture f;
    {
      ArmedFailure armed(f, kind, 1);
      f.Start();
    }
    QCOMPARE(f.dialogs.errors, QStringList{MessageFor(kind, f)});
    QVERIFY(FolderEntries(f.config.Path()).empty());
    QVERIFY(f.scene.ImageMode);
    QVERIFY(!f.Find<QPushButton>("Go")->isEnabled());
    // The window works on: an opened scene is remembered.
    const std::string file = f.File("a.kes2");
    WriteSceneCopy(TwoTaonScene(), file);
    f.dialogs.openAnswers.push_back(QString::fromStdString(file));
    f.Trigger("Open1");
    QCOMPARE(ReadBytes(f.StartFile()), file);
  }

 private:
  void SaveSceneAs(bool nullVelocity) {
    QFETCH(int, failure);
    QFETCH(int, file);
    const auto kind = static_cast<Failure>(failure);
    Stage s;
    const std::string chosen = file == 1 ? s.SceneTarget(kind) : s.target;
    if (file == 2) s.StartFileFails(kind);
    s.TakeSnapshot();
    s.f.dialogs.saveAnswers.push_back(QString::fromStdString(chosen));
    {
      ArmedFailure armed(s.f, kind, file);
      if (nullVelocity)
        s.f.Click("Null00");
      else
        s.f.Trigger("Saveas1");
    }
    s.ExpectOneError(kind);
    // The new name is in force and shown, whether or not its file could be written.
    QCOMPARE(s.f.scene.CurrentFileName, chosen);
    QCOMPARE(s.FName(), QString::fromStdString(chosen));
    if (nullVelocity) {
      QCOMPARE(s.f.scene.Ux[1], 0.0L);
      QCOMPARE(s.f.scene.Uxn[1], 0.0L);
      QCOMPARE(s.f.Find<QToolButton>("Null00")->text(), QStringLiteral("Yes Null"));
    }
    if (file == 1) {
      s.ExpectFilesKept();
      QCOMPARE(s.f.scene.LastFileName, s.old);
    } else {
      s.ExpectFilesKept({{chosen, PackedBytes(s.f.scene)}});
      QCOMPARE(s.f.scene.LastFileName, chosen);
    }
    if (!Injected(kind) && kind != Failure::SizeLimit) return;
    s.f.dialogs.saveAnswers.push_back(QString::fromStdString(chosen));
    s.f.Trigger("Saveas1");  // the fault is gone
    QCOMPARE(ReadBytes(chosen), PackedBytes(s.f.scene));
    QCOMPARE(ReadBytes(s.f.StartFile()), chosen);
  }
};

QTEST_MAIN(WindowFaultMatrixTest)
#include "window_fault_matrix_test.moc"
