// Real compiles with the built compiler kit, copied into a work directory as start-up does.
#include "compiler/ConsoleCommandRunner.h"
#include "compiler/WorkDirectory.h"
#include "platform/Platform.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QByteArray helloWorld = "program hello;\r\nbegin\r\n  writeln('Hello, world');\r\nend.\r\n";

} // namespace

class TestCompiler : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_program = std::make_unique<TempProgramFolder>();
        prepare(m_program->path());
    }
    void cleanup()
    {
        m_work.reset();
        m_program.reset();
    }

    void correctProgramCompilesSilently()
    {
        const ConsoleCommandResult result = compile(helloWorld);
        QCOMPARE(result.output, QByteArray());
        QCOMPARE(result.exitCode, 0);
        const QFileInfo executable(m_work->filePath(QStringLiteral("source") + Platform::executableSuffix()));
        QVERIFY(executable.isExecutable());
        const ConsoleCommandResult run = RunConsoleCommand(executable.filePath(), {}, m_work->path());
        QCOMPARE(run.output, QByteArray("Hello, world\n"));
    }

    void programFolderWithBlanks()
    {
        // The kit reached through a folder named with blanks, standing unquoted in fpc.cfg.
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("Program Files"));
        QVERIFY(QFile::link(QDir(m_program->path()).absolutePath(), folder));
        prepare(folder + QLatin1Char('/'));
        QVERIFY(QFile(m_work->filePath(QStringLiteral("fpc.cfg"))).size() > 0);
        const ConsoleCommandResult result = compile("program p;\r\nuses crt;\r\nbegin\r\n  ClrEol;\r\nend.\r\n");
        QCOMPARE(result.output, QByteArray());
        QVERIFY(QFileInfo::exists(m_work->filePath(QStringLiteral("source"))));
    }

    void errorNamesLineAndColumnFirst_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("firstLine");
        QTest::newRow("blanks")
            << QByteArray("program p;\r\nbegin\r\n  writeln(1);\r\n  writeln(undeclared);\r\nend.\r\n")
            << QByteArray("source.pas(4,11) Error: Identifier not found \"undeclared\"");
        QTest::newRow("a tab counts one")
            << QByteArray("program p;\r\nvar i: integer;\r\nbegin\r\n\ti := missing;\r\nend.\r\n")
            << QByteArray("source.pas(4,7) Error: Identifier not found \"missing\"");
    }
    void errorNamesLineAndColumnFirst()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, firstLine);
        const ConsoleCommandResult result = compile(source);
        QCOMPARE(result.output.left(result.output.indexOf('\n')), firstLine);
        QVERIFY(!QFileInfo::exists(m_work->filePath(QStringLiteral("source"))));
    }

    void librariesCompileAndLink_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::newRow("Turbo Pascal units")
            << QByteArray("program units;\r\nuses crt, dos, sysutils, math, strings;\r\n"
                          "var s: array[0..9] of char;\r\n"
                          "begin\r\n  StrPCopy(s, IntToStr(Max(1, 2)));\r\n  writeln(StrLen(s));\r\nend.\r\n");
        QTest::newRow("graph")
            << QByteArray("program lines;\r\nuses graph;\r\nvar driver, mode: integer;\r\n"
                          "begin\r\n  driver := Detect;\r\n  InitGraph(driver, mode, '');\r\n"
                          "  Line(0, 0, 100, 100);\r\n  CloseGraph;\r\nend.\r\n");
    }
    void librariesCompileAndLink()
    {
        QFETCH(QByteArray, source);
        const ConsoleCommandResult result = compile(source);
        QCOMPARE(result.output, QByteArray());
        QVERIFY(QFileInfo(m_work->filePath(QStringLiteral("source"))).isExecutable());
    }

    void homeConfigurationDoesNotTakePart()
    {
        QTemporaryDir home;
        QFile config(home.filePath(QStringLiteral(".fpc.cfg")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("-l\n");
        config.close();
        const EnvironmentOverride override("HOME", QFile::encodeName(home.path()));

        // Elsewhere the driver does read it: the logo comes first.
        const ConsoleCommandResult elsewhere = RunConsoleCommand(
            m_work->filePath(QStringLiteral("fpc")), {m_work->filePath(QStringLiteral("source.pas"))}, home.path());
        QVERIFY2(elsewhere.output.startsWith("Free Pascal Compiler"), elsewhere.output.constData());

        const ConsoleCommandResult result = compile(helloWorld);
        QCOMPARE(result.output, QByteArray());
        QVERIFY(QFileInfo::exists(m_work->filePath(QStringLiteral("source"))));
    }

private:
    // Start-up's steps 2, 4, 5 and 6 for a program folder.
    void prepare(const QString &programFolder)
    {
        m_work = std::make_unique<WorkDirectory>();
        m_work->create();
        m_work->copyCompilerDriver(programFolder);
        m_work->copyNativeCompiler(programFolder);
        m_work->writeCompilerConfig(programFolder);
    }

    ConsoleCommandResult compile(const QByteArray &source)
    {
        QFile file(m_work->filePath(QStringLiteral("source.pas")));
        if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size())
            qFatal("cannot write source.pas");
        file.close();
        return RunConsoleCommand(m_work->filePath(Platform::compilerDriverName()), {file.fileName()},
                                 m_work->path());
    }

    std::unique_ptr<TempProgramFolder> m_program;
    std::unique_ptr<WorkDirectory> m_work;
};

QTEST_GUILESS_MAIN(TestCompiler)
#include "tst_compiler.moc"
