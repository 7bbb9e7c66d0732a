// The platform's input/output error texts and its checked whole-file write.
#include "base/Error.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void ioErrorText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("ENOENT") << ENOENT << "File not found";
        QTest::newRow("EACCES") << EACCES << "File access denied";
        QTest::newRow("EPERM") << EPERM << "File access denied";
        QTest::newRow("EROFS") << EROFS << "File access denied";
        QTest::newRow("EMFILE") << EMFILE << "Too many open files";
        QTest::newRow("ENFILE") << ENFILE << "Too many open files";
        QTest::newRow("ENOSPC") << ENOSPC << "Disk full";
        QTest::newRow("EDQUOT") << EDQUOT << "Disk full";
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "Invalid filename";
        QTest::newRow("ENOTDIR") << ENOTDIR << "I/O error 20";
        QTest::newRow("EISDIR") << EISDIR << "I/O error 21";
    }
    void ioErrorText()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(Platform::ioErrorText(code), text);
    }

    void writeFileInPlaceReplacesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.cfg"));
        Platform::writeFileInPlace(path, QByteArray(1000, 'x'));
        const QByteArray bytes("a\r\nb\0c\r\n", 8);
        Platform::writeFileInPlace(path, bytes);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }

    void writeFileInPlaceFailure_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("text");
        QTest::newRow("directory in the way") << "folder" << "I/O error 21";
        QTest::newRow("path under a regular file") << "plain/out.cfg" << "I/O error 20";
        QTest::newRow("missing folder") << "missing/out.cfg" << "File not found";
        QTest::newRow("name too long") << QString(300, QLatin1Char('n')) << "Invalid filename";
    }
    void writeFileInPlaceFailure()
    {
        QFETCH(QString, relative);
        QFETCH(QString, text);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QFile plain(dir.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        try {
            Platform::writeFileInPlace(dir.filePath(relative), "-Mtp\r\n");
            QFAIL("no error");
        } catch (const Error &error) {
            QCOMPARE(error.text(), text);
        }
    }

    void writeFileInPlaceOnAFullDisk()
    {
        try {
            Platform::writeFileInPlace(QStringLiteral("/dev/full"), "-Mtp\r\n");
            QFAIL("no error");
        } catch (const Error &error) {
            QCOMPARE(error.text(), QStringLiteral("Disk full"));
        }
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
