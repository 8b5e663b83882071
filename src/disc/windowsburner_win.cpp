/*
 * Finds Windows' own image burner, starts it on a finished image and waits for it to close.
 * windowsBurner gives the full path that runWindowsBurner takes, or nothing when the program is
 * not there.
 */
#include "windowsburner.h"

#include "base/error.h"
#include "base/win32errno.h"
#include "discimage.h"

#include <QDir>
#include <windows.h>

namespace quenlo::disc {

std::optional<QString> windowsBurner()
{
    wchar_t system[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    // On success the length excludes the terminating null; zero means failure, and a buffer that
    // is too small yields the size needed instead.
    if (length == 0 || length >= MAX_PATH)
        return std::nullopt;
    const std::wstring burner = std::wstring(system, length) + L"\\isoburn.exe";
    const DWORD attributes = GetFileAttributesW(burner.c_str());
    // A folder of that name does not count as the program.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return QString::fromStdWString(burner);
}

QString noWindowsBurner()
{
    return QStringLiteral("В этой версии Windows нет средства записи образов дисков (isoburn.exe, есть в Windows 7 "
                          "и новее, кроме некоторых выпусков N). Запишите образ кнопкой «Образ диска…» и "
                          "запишите его на диск другой программой записи.");
}

QString burnImagePath()
{
    return QDir::toNativeSeparators(QDir::tempPath() + QStringLiteral("/Quenlo/disc.iso"));
}

void runWindowsBurner(const QString &burner, const QString &image, Progress &progress)
{
    // No quotes can be in a Windows path, so quoting both keeps spaces in them harmless.
    std::wstring command = L"\"" + burner.toStdWString() + L"\" \"" + image.toStdWString() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may modify the command line, so it gets the string's writable buffer. The
    // separate first argument names the program, so no search path is involved.
    if (!CreateProcessW(burner.toStdWString().c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        throw DiscError(
            QStringLiteral("Средство записи образов Windows не запустилось: %1.").arg(systemErrorText(lastErrno())));
    CloseHandle(process.hThread);
    progress.startItem(QStringLiteral("Запись диска в окне средства записи образов Windows").toStdString());
    // Wakes every 100 ms to look for a cancel. The loop also ends if the wait itself fails, and a
    // cancel returns normally rather than throwing.
    while (WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT && !progress.cancelRequested()) {}
    CloseHandle(process.hProcess);
}

} // namespace quenlo::disc
