/*
 * Fills and reads test files, flattens a folder tree into a map that can be compared in one step,
 * and points the trash at a scratch folder through the environment. Checks inside these helpers
 * end only the helper: the test is marked failed, but its caller runs on.
 */
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

namespace quenlo::testing {

QByteArray randomBytes(qsizetype size, quint32 variant)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(variant);
    // Whole 32-bit words are filled first, then the tail byte by byte: a size of 10 gives 2 words,
    // and bytes 8 and 9 come from the loop.
    const qsizetype words = size / 4;
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), words);
    for (qsizetype i = words * 4; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    // An empty file gives empty bytes, so it stays distinct from one that could not be opened.
    return file.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

void makeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeBytes(path, bytes);
}

void makeFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    // Growing the truncated file by resize leaves it reading as zeros, with no buffer of that size
    // needed.
    QVERIFY(file.resize(size));
}

QMap<QString, QByteArray> contentsBelow(const QString &root, Folders folders)
{
    QMap<QString, QByteArray> tree;
    const QDir base(root);
    QDir::Filters filter = QDir::Files | QDir::Hidden | QDir::System;
    if (folders == Folders::Listed)
        filter |= QDir::Dirs | QDir::NoDotAndDotDot;
    QDirIterator it(root, filter, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(base.relativeFilePath(path), it.fileInfo().isDir() ? QByteArray("<folder>") : readBytes(path));
    }
    return tree;
}

// The old values are read in the initialiser list, before the body overwrites them.
ScratchTrash::ScratchTrash(const QString &folder)
    : m_folder(folder)
    , m_home(qgetenv("HOME"))
    , m_dataHome(qgetenv("XDG_DATA_HOME"))
    , m_hadHome(qEnvironmentVariableIsSet("HOME"))
    , m_hadDataHome(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
{
    QDir().mkpath(folder + "/share");
    qputenv("HOME", QFile::encodeName(folder));
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder + "/share"));
}

ScratchTrash::~ScratchTrash()
{
    // qgetenv gives empty bytes both for an unset variable and for an empty one, so the flag
    // decides between restoring and unsetting.
    if (m_hadHome)
        qputenv("HOME", m_home);
    else
        qunsetenv("HOME");
    if (m_hadDataHome)
        qputenv("XDG_DATA_HOME", m_dataHome);
    else
        qunsetenv("XDG_DATA_HOME");
}

} // namespace quenlo::testing
