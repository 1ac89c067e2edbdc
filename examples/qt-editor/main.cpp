// A tabbed text editor, written as one writes it with QTabWidget: each open file is a tab whose
// page is a QPlainTextEdit, the close button asks to save unsaved changes, and File > New
// Window opens another window. The tab widget is QNimbTabWidget; the lines that use it are
// QTabWidget's.
//
//   qt-editor [FILE...]   opens each FILE as a tab (one that does not exist yet is a new
//                         document, saved there); with none, one untitled document
//
// File: New (Ctrl+N), Open... (Ctrl+O), Save (Ctrl+S), Close Tab (Ctrl+W), New Window
// (Ctrl+Shift+N), Quit (Ctrl+Q). Closing a tab or a window with unsaved changes asks to save
// them: Save, Discard or Cancel (which keeps the tab). A file that cannot be read on the command
// line ends the program with exit status 1, an unknown switch with 2. For the scripts that drive
// it, it prints "opened PATH", "saved PATH", "closed NAME", "window N: tabs at X Y" (where its
// tab bar stands in a window once shown) and "window N took NAME" (a tab dragged in).
//
// What QNimbTabWidget has beyond QTabWidget is turned on in the block between "Beyond
// QTabWidget" and "End of the extras" and on the lines marked "extra": the unsaved-changes mark
// on the tab, tabs that slide, tabs dragged between the windows with their documents, a tab torn
// off into a window of its own, and a window closed when its last tab leaves. Without those lines,
// and with QTabWidget for QNimbTabWidget, this is a plain Qt program (consumer_qt builds it so).
#include <nimbtabs/NimbTabs.h> // extra
#include <nimbtabs/qt/QNimbTabBar.h>
#include <nimbtabs/qt/QNimbTabWidget.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>

#include <cstdio>
#include <cstring>

using nimb::QNimbTabWidget;

namespace {

const char* const Title = "NimbTabs editor";

// The tab widget a document's editor stands in now: a document moves between windows with its
// tab.
QNimbTabWidget* TabsOf(QWidget* Editor) {
    for (QWidget* W = Editor; W; W = W->parentWidget())
        if (auto* Tabs = qobject_cast<QNimbTabWidget*>(W))
            return Tabs;
    return nullptr;
}

QString PathOf(const QWidget* Editor) {
    return Editor->property("path").toString();
}

QString NameOf(const QWidget* Editor) {
    const QString Path = PathOf(Editor);
    return Path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(Path).fileName();
}

class EditorWindow : public QMainWindow {
  public:
    // A window without documents, placed beside window Near when there is one.
    explicit EditorWindow(QWidget* Near = nullptr) {
        static int Windows = 0;
        Number = ++Windows;
        setAttribute(Qt::WA_DeleteOnClose);
        Tabs = new QNimbTabWidget(this);
        Tabs->setTabsClosable(true);
        Tabs->setMovable(true);
        Tabs->setDocumentMode(true);
        setCentralWidget(Tabs);
        connect(Tabs, &QNimbTabWidget::tabCloseRequested, this,
                [this](int Index) { closeTab(Index); });
        connect(Tabs, &QNimbTabWidget::currentChanged, this, [this] { showTitle(); });

        QMenu* File = menuBar()->addMenu("&File");
        File->addAction("&New", QKeySequence::New, this, [this] { addDocument({}, {}); });
        File->addAction("&Open...", QKeySequence::Open, this, [this] { openFromDialog(); });
        File->addAction("&Save", QKeySequence::Save, this, [this] { save(Tabs->currentIndex()); });
        File->addAction("&Close Tab", QKeySequence("Ctrl+W"), this,
                        [this] { closeTab(Tabs->currentIndex()); });
        File->addAction("New &Window", QKeySequence("Ctrl+Shift+N"), this, [this] {
            auto* Window = new EditorWindow(this);
            Window->addDocument({}, {});
            Window->show();
        });
        File->addSeparator();
        File->addAction("&Quit", QKeySequence::Quit, qApp, &QApplication::closeAllWindows);

        // Beyond QTabWidget: tabs drag to the other windows' bars with their documents, and a
        // tab dropped over no bar gets a window of its own; a window whose last tab left closes.
        Tabs->tabBar()->strip()->SetAllowDragOut(true);
        Tabs->tabBar()->strip()->SetShowAddButton(false); // File > New makes documents
        Tabs->tabBar()->setAnimated(true);
        connect(Tabs, &QNimbTabWidget::tabTornOff, this, [this](int Index, QPoint At) {
            auto* Window = new EditorWindow;
            Tabs->moveTabTo(Index, Window->Tabs);
            Window->move(At);
            Window->show();
        });
        connect(Tabs, &QNimbTabWidget::lastTabMovedOut, this, &QWidget::close);
        connect(Tabs->tabBar(), &nimb::QNimbTabBar::tabDropped, this,
                [this](nimb::QNimbTabBar*, int, int To) {
                    std::printf("window %d took %s\n", Number, qPrintable(Tabs->tabText(To)));
                });
        // End of the extras.

        resize(560, 360);
        if (Near)
            move(Near->frameGeometry().topRight() + QPoint(20, 0));
        showTitle();
    }

    // Opens the file at Path as a new tab (a path with no file yet: a new document to be saved
    // there); answers false with the reason in Error when it cannot be read.
    bool openFile(const QString& Path, QString& Error) {
        const QFileInfo Info(Path);
        QString Text;
        if (Info.exists()) {
            QFile File(Path);
            if (Info.isDir()) {
                Error = QString("%1 is a folder").arg(Path);
                return false;
            }
            if (!File.open(QIODevice::ReadOnly)) {
                Error = QString("cannot read %1: %2").arg(Path, File.errorString());
                return false;
            }
            Text = QString::fromUtf8(File.readAll());
        }
        addDocument(Info.absoluteFilePath(), Text);
        std::printf("opened %s\n", qPrintable(Info.absoluteFilePath()));
        return true;
    }

    // A new tab with a document of Text, saved at Path (none: asked on the first save).
    void addDocument(const QString& Path, const QString& Text) {
        auto* Editor = new QPlainTextEdit;
        Editor->setProperty("path", Path);
        Editor->setPlainText(Text);
        connect(Editor->document(), &QTextDocument::modificationChanged, Editor,
                [Editor](bool Modified) {
                    QNimbTabWidget* Tabs = TabsOf(Editor);
                    Tabs->setTabModified(Tabs->indexOf(Editor), Modified); // extra
                    if (Tabs->currentWidget() == Editor)
                        Tabs->window()->setWindowModified(Modified);
                });
        const int Index = Tabs->addTab(Editor, NameOf(Editor));
        Tabs->setTabToolTip(Index, Path);
        Tabs->setCurrentIndex(Index);
        Editor->setFocus();
    }

  protected:
    void showEvent(QShowEvent* Event) override {
        QMainWindow::showEvent(Event);
        const QPoint At = Tabs->tabBar()->mapTo(this, QPoint(0, 0));
        std::printf("window %d: tabs at %d %d\n", Number, At.x(), At.y());
    }

    // A window with unsaved documents asks for each, as their close buttons do.
    void closeEvent(QCloseEvent* Event) override {
        while (Tabs->count() > 0)
            if (!closeTab(Tabs->count() - 1)) {
                Event->ignore();
                return;
            }
        Event->accept();
    }

  private:
    QPlainTextEdit* editorAt(int Index) const {
        return qobject_cast<QPlainTextEdit*>(Tabs->widget(Index));
    }

    // The window's title names the current document, with Qt's mark of unsaved changes.
    void showTitle() {
        const QPlainTextEdit* Editor = editorAt(Tabs->currentIndex());
        const QString Tail = QString("%1 %2").arg(Title).arg(Number);
        setWindowTitle(Editor ? QString("%1[*] - %2").arg(NameOf(Editor), Tail) : Tail);
        setWindowModified(Editor && Editor->document()->isModified());
    }

    void openFromDialog() {
        for (const QString& Path : QFileDialog::getOpenFileNames(this, "Open")) {
            QString Error;
            if (!openFile(Path, Error))
                QMessageBox::warning(this, Title, Error);
        }
    }

    // Saves tab Index's document (an untitled one under a name asked for); answers whether it
    // is saved.
    bool save(int Index) {
        QPlainTextEdit* Editor = editorAt(Index);
        if (!Editor)
            return false;
        QString Path = PathOf(Editor);
        if (Path.isEmpty())
            Path = QFileDialog::getSaveFileName(this, "Save as");
        if (Path.isEmpty())
            return false;
        QSaveFile File(Path);
        if (!File.open(QIODevice::WriteOnly) || File.write(Editor->toPlainText().toUtf8()) < 0 ||
            !File.commit()) {
            QMessageBox::warning(this, Title,
                                 QString("Could not save %1: %2").arg(Path, File.errorString()));
            return false;
        }
        Editor->setProperty("path", Path);
        Index = Tabs->indexOf(Editor);
        Tabs->setTabText(Index, NameOf(Editor));
        Tabs->setTabToolTip(Index, Path);
        Editor->document()->setModified(false);
        std::printf("saved %s\n", qPrintable(Path));
        return true;
    }

    // Closes tab Index, asking first to save its unsaved changes; answers false when the user
    // keeps it (Cancel, or a save that failed).
    bool closeTab(int Index) {
        QPlainTextEdit* Editor = editorAt(Index);
        if (!Editor)
            return true;
        if (Editor->document()->isModified()) {
            const auto Answer = QMessageBox::question(
                this, Title,
                QString("Save the changes to %1 before closing it?").arg(NameOf(Editor)),
                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
            if (Answer == QMessageBox::Cancel)
                return false;
            if (Answer == QMessageBox::Save && !save(Tabs->indexOf(Editor)))
                return false;
        }
        std::printf("closed %s\n", qPrintable(NameOf(Editor)));
        delete Editor; // its tab goes with it
        return true;
    }

    QNimbTabWidget* Tabs;
    int Number;
};

} // namespace

int main(int argc, char** argv) {
    // Our switches are read before Qt opens the display, so a wrong one fails plainly; Qt's own
    // (-platform ...) go to Qt.
    for (int I = 1; I < argc; ++I)
        if (std::strncmp(argv[I], "--", 2) == 0) {
            std::fprintf(stderr, "usage: qt-editor [FILE...] [Qt's options]\n");
            return 2;
        }
    QApplication App(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    auto* Window = new EditorWindow;
    const QStringList Paths = App.arguments().mid(1);
    for (const QString& Path : Paths) {
        QString Error;
        if (!Window->openFile(Path, Error)) {
            std::fprintf(stderr, "qt-editor: %s\n", qPrintable(Error));
            delete Window;
            return 1;
        }
    }
    if (Paths.isEmpty())
        Window->addDocument({}, {});
    Window->show();
    return App.exec();
}
