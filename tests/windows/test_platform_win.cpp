// The Windows side of the platform seam, checked on a running system (Windows or Wine): process
// snapshot, user name, version resource, the program key in HKEY_CURRENT_USER, the game's installation
// keys in the 32-bit view of HKEY_LOCAL_MACHINE, and the named mutex against a second copy.
// Plain C++ without Qt; scripts/test-windows cross-builds it with mingw-w64 and runs it under Wine.
#include "app/platform/Platform.h"
#include "app/platform/ProcessMatch.h"
#include "app/platform/ProcessWatch.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Number of failed checks; the closing summary and the exit code of main depend on it.
int failures = 0;

// A failed check is printed and counted but never stops the run, so every later check still runs.
void Check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) {
        ++failures;
    }
}

// A null module handle gives the running executable's path; n excludes the terminator, and a
// failing call returns 0, giving an empty string.
std::string OwnPath() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, n);
}

// Writes "InstallDir" under HKLM the way the game's 32-bit installer leaves it: below WOW6432Node.
bool WriteInstallKey(const wchar_t* path, const wchar_t* value) {
    HKEY key = nullptr;
    // KEY_WOW64_32KEY sends even a 64-bit build into the 32-bit view, so the value lands below
    // WOW6432Node, where the platform reader has to look.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE | KEY_WOW64_32KEY, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // The size is in bytes and counts the terminator: a 16-character path gives (16 + 1) × 2 = 34
    // bytes.
    const LSTATUS status = RegSetValueExW(key, L"InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                          static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
    // The key is closed whether or not the write succeeded.
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

// Reads the program key through plain Win32 rather than the platform layer, to prove where the
// values really live; "(missing)" tells an absent value apart from an empty one.
std::string ReadRawProgramValue(const wchar_t* name) {
    wchar_t buffer[512];
    DWORD size = sizeof(buffer);
    if (RegGetValueW(HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Skylathe", name,
                     RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) {
        return "(missing)";
    }
    char utf8[1024];
    // Length -1 converts through the terminator, which n then counts, so n - 1 drops it; a failed
    // conversion returns 0 and gives an empty string.
    const int n = WideCharToMultiByte(CP_UTF8, 0, buffer, -1, utf8, sizeof(utf8), nullptr, nullptr);
    return n > 0 ? std::string(utf8, static_cast<size_t>(n - 1)) : std::string();
}

// Starts this program again as a second copy; its exit code tells what the guard said there.
DWORD RunSecondCopy() {
    // The path is quoted so that spaces survive; data() supplies the writable buffer that
    // CreateProcessA requires.
    std::string command = "\"" + OwnPath() + "\" --second-copy";
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        // 99 (no start) and 98 (exit code unreadable) differ from the child's own 0 and 1, so
        // either one fails the check.
        return 99;
    }
    // If the child is still running after 60 seconds, the exit code read next is STILL_ACTIVE,
    // which is not 0 and so fails the check.
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 98;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

} // namespace

int main(int argc, char** argv) {
    // Child mode: the exit code is 0 only when the guard reports another holder, which is the
    // answer the parent expects.
    if (argc > 1 && std::string(argv[1]) == "--second-copy") {
        return platform::AcquireSingleInstanceGuard() == platform::GuardResult::AlreadyRunning ? 0 : 1;
    }

    // Process snapshot: this very program is among the running executables.
    const std::string own = platform::UpperAscii(platform::FileNamePart(OwnPath()));
    const std::vector<std::string> names = platform::RunningExecutableNames();
    Check(std::any_of(names.begin(), names.end(),
                      [&](const std::string& name) {
                          return platform::UpperAscii(platform::FileNamePart(name)) == own;
                      }),
          "the process snapshot holds " + own + " (" + std::to_string(names.size()) + " processes)");

    platform::ProcessWatch watch;
    Check(watch.IsRunning("TEST_PLATFORM_WIN.EXE") && !watch.IsRunning("Velmora.exe"),
          "the game watch finds this program by name, in any letter case, and not the game");

    // CurrentUserName may throw; the catch turns that into a counted failure.
    try {
        const std::string user = platform::CurrentUserName();
        Check(!user.empty(), "user name \"" + user + "\"");
    } catch (const platform::PlatformError& error) {
        Check(false, std::string("user name: ") + error.what());
    }

    const auto version = platform::OwnFileVersion();
    Check(version && (*version == std::array<int, 4>{18, 3, 7, 3}),
          "file version 18.3.7.3 from the version resource");

    // The program key round-trips at its registry path.
    const platform::NamedValues values = {
        {"GameLocation", "C:\\Games\\Velmora"},
        {"ModLocation", "C:\\Games\\Velmora\\mods\\"},
        {"ModLoader", "0.9.4"},
        {"PrgPath", "C:\\Programme\\Skylathe\\"},
        {"Help", "0"},
        {"DPVer", "18.3.7.3"},
        {"Company", "Skylathe-Projekt"},
        {"TimeStamp", "11.12.2026"},
        {"DeleteYard", "0"},
    };
    try {
        // Deleting first stops a key left from an earlier run from deciding the first checks.
        platform::DeleteProgramKey();
        Check(!platform::ProgramKeyExists(), "no program key before the first write");
        Check(platform::ReadProgramValues().empty() && platform::ReadProgramValue("GameLocation").empty(),
              "a missing key reads as empty");
        // A stale value written and then deleted must not reappear: the later set comparison would
        // fail if deleting left it behind.
        platform::WriteProgramValues({{"Stale", "1"}});
        platform::DeleteProgramKey();
        platform::WriteProgramValues(values);
        Check(platform::ProgramKeyExists(), "the program key exists after writing");
        // Windows lists values in creation order, Wine by name: the set is compared.
        platform::NamedValues read = platform::ReadProgramValues();
        platform::NamedValues expected = values;
        std::sort(read.begin(), read.end());
        std::sort(expected.begin(), expected.end());
        Check(read == expected, "the nine values read back (" + std::to_string(read.size()) + ")");
        Check(platform::ReadProgramValue("ModLocation") == "C:\\Games\\Velmora\\mods\\",
              "ModLocation by name");
        // Checked with the raw reader, so a wrong registry path in the platform layer cannot hide
        // behind a matching read.
        Check(ReadRawProgramValue(L"GameLocation") == "C:\\Games\\Velmora",
              "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Skylathe holds GameLocation");
        // Overwrites only GameLocation with a value holding UTF-8 escapes.
        platform::WriteProgramValues({{"GameLocation", "D:\\Spiele\\Velmora \xc3\xa4\xc3\xb6\xc3\xbc"}});
        Check(platform::ReadProgramValue("GameLocation") == "D:\\Spiele\\Velmora \xc3\xa4\xc3\xb6\xc3\xbc",
              "non-ASCII text round-trips as UTF-8");
        platform::DeleteProgramKey();
        Check(!platform::ProgramKeyExists() && ReadRawProgramValue(L"GameLocation") == "(missing)",
              "the program key is gone after deleting");
        // A second delete of the missing key must not throw; Check(true) is reached only if it did
        // not.
        platform::DeleteProgramKey();
        Check(true, "deleting a missing key is fine");
    } catch (const platform::PlatformError& error) {
        Check(false, std::string("program key: ") + error.what());
    }

    // The installation keys, read from the 32-bit view of HKLM.
    Check(platform::ReadInstallDir(platform::InstallKey::Publisher).empty(), "no publisher key yet");
    // Each write returns false if creating the key or setting the value fails.
    Check(WriteInstallKey(L"SOFTWARE\\Kestrow\\Velmora", L"C:\\Games\\Velmora") &&
              WriteInstallKey(L"SOFTWARE\\Kestrow\\Launcher\\Installs\\4553", L"D:\\Launcher\\Velmora\\"),
          "installation keys written by a 32-bit installer");
    Check(platform::ReadInstallDir(platform::InstallKey::Publisher) == "C:\\Games\\Velmora",
          "publisher key from HKLM\\SOFTWARE\\WOW6432Node\\Kestrow\\Velmora");
    Check(platform::ReadInstallDir(platform::InstallKey::Launcher) == "D:\\Launcher\\Velmora\\",
          "launcher key from HKLM\\SOFTWARE\\WOW6432Node\\Kestrow\\Launcher\\Installs\\4553");
    // Each source list is expected to hold exactly one entry, with no prefix on Windows.
    const platform::GameSources sources = platform::ReadGameSources();
    Check(sources.publisher.size() == 1 && sources.publisher[0].value == "C:\\Games\\Velmora" &&
              sources.publisher[0].winePrefix.empty(),
          "the publisher key is the only place it is kept");
    Check(sources.launcher.size() == 1 && sources.launcher[0].value == "D:\\Launcher\\Velmora\\",
          "so is the launcher key");
    // The library list and the path mapping have nothing to report on Windows.
    Check(sources.steamLibraries.empty() && platform::MapWinePath("C:\\x", "C:\\y").empty(),
          "no Linux sources on Windows");

    // The single-instance guard.
    Check(platform::AcquireSingleInstanceGuard() == platform::GuardResult::Acquired,
          "the first copy takes the mutex");
    // This has to run after the first copy holds the mutex, otherwise the child would acquire it
    // and return 1.
    Check(RunSecondCopy() == 0, "a second copy is refused");

    std::printf("%s: %d failure(s)\n", failures == 0 ? "PASSED" : "FAILED", failures);
    // The exit code is 0 only when no check failed.
    return failures == 0 ? 0 : 1;
}
