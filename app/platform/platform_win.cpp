/*
 * Implements the platform functions on Windows. It reads, lists, writes and deletes string values
 * under one per-user registry key, and reads install folders from two machine-wide keys. It also
 * lists running executables and reports the user name, the program's own file version and a
 * single-instance mutex. Text crosses the wide API as UTF-8 std::string, converted by Wide and
 * Utf8 at each call. Lookups that find nothing return empty values, while failures callers must
 * see throw PlatformError with the system's message.
 */
#include "app/platform/Platform.h"

// <windows.h> first: <tlhelp32.h> relies on its types.
#include <windows.h>

#include <tlhelp32.h>

#include <memory>

// The Windows side: the registry, a named mutex, the Toolhelp process snapshot and the version resource.

namespace platform {
namespace {

constexpr const wchar_t* kProgramKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Skylathe";
constexpr const wchar_t* kPublisherKey = L"SOFTWARE\\WOW6432Node\\Kestrow\\Velmora";
constexpr const wchar_t* kLauncherKey = L"SOFTWARE\\WOW6432Node\\Kestrow\\Launcher\\Installs\\4553";

// Two passes: the first call, with no buffer, returns the UTF-16 length, and the second fills a
// string of exactly that size. Empty input returns early because a zero input length makes the
// call fail.
std::wstring Wide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

// Same two-pass scheme in the other direction; the explicit input length means no terminating null
// is counted in the result.
std::string Utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

// FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its address through
// the cast pointer, so LocalFree must release it. System messages usually end in CR LF, which the
// loop trims along with trailing spaces so the text fits inside a sentence.
std::string SystemText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n > 0 && buffer != nullptr ? std::wstring(buffer, n) : std::wstring();
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.pop_back();
    }
    return Utf8(text);
}

// unique_ptr calls the deleter only for a non-null handle, so an empty Key never reaches
// RegCloseKey.
struct KeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using Key = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

Key OpenKey(HKEY root, const wchar_t* path, REGSAM access) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, access, &key) != ERROR_SUCCESS) {
        return Key();
    }
    return Key(key);
}

// The first query learns only the type and byte size; non-string types give an empty result. The
// buffer gets one extra wide character because a stored value need not end in a null, and wcsnlen
// then cuts at the first null. Example: a 12-byte value gives a 7-character buffer, resized to 5
// if the value was null-terminated. REG_EXPAND_SZ is returned unexpanded.
std::string ReadString(HKEY key, const std::wstring& name) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return {};
    }
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) !=
        ERROR_SUCCESS) {
        return {};
    }
    value.resize(wcsnlen(value.c_str(), value.size()));
    return Utf8(value);
}

} // namespace

// dwSize must be set before Process32FirstW. Each entry contributes its executable's file name, so
// a program running twice appears twice; a failed snapshot yields an empty list.
std::vector<std::string> RunningExecutableNames() {
    std::vector<std::string> names;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return names;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        names.push_back(Utf8(entry.szExeFile));
    }
    CloseHandle(snapshot);
    return names;
}

// On success GetUserNameW sets size to the character count including the terminating null, hence
// size - 1.
std::string CurrentUserName() {
    wchar_t buffer[257];
    DWORD size = 257;
    if (!GetUserNameW(buffer, &size)) {
        throw PlatformError("Der Name des angemeldeten Benutzers kann nicht ermittelt werden: " +
                            SystemText(GetLastError()));
    }
    return Utf8(std::wstring(buffer, size > 0 ? size - 1 : 0));
}

// A length equal to MAX_PATH means the path was truncated, so it is treated as a failure. The four
// parts are the high and low words of the MS and LS fields, e.g. MS 0x00020005 and LS 0x00000001
// give {2, 5, 0, 1}.
std::optional<std::array<int, 4>> OwnFileVersion() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH) {
        return std::nullopt;
    }
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0) {
        return std::nullopt;
    }
    std::string data(size, '\0');
    if (!GetFileVersionInfoW(path, 0, size, data.data())) {
        return std::nullopt;
    }
    VS_FIXEDFILEINFO* info = nullptr;
    UINT infoSize = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &infoSize) || info == nullptr) {
        return std::nullopt;
    }
    return std::array<int, 4>{
        static_cast<int>(HIWORD(info->dwFileVersionMS)), static_cast<int>(LOWORD(info->dwFileVersionMS)),
        static_cast<int>(HIWORD(info->dwFileVersionLS)), static_cast<int>(LOWORD(info->dwFileVersionLS))};
}

bool ProgramKeyExists() {
    return static_cast<bool>(OpenKey(HKEY_CURRENT_USER, kProgramKey, KEY_READ));
}

std::string ReadProgramValue(const std::string& name) {
    Key key = OpenKey(HKEY_CURRENT_USER, kProgramKey, KEY_READ);
    return key ? ReadString(key.get(), Wide(name)) : std::string();
}

// Enumeration stops at the first non-success, whether ERROR_NO_MORE_ITEMS or an error, returning
// what was read so far. nameLength comes back without the null, and non-string values appear with
// empty text.
NamedValues ReadProgramValues() {
    NamedValues values;
    Key key = OpenKey(HKEY_CURRENT_USER, kProgramKey, KEY_READ);
    if (!key) {
        return values;
    }
    for (DWORD index = 0;; ++index) {
        wchar_t name[16384];
        DWORD nameLength = 16384;
        if (RegEnumValueW(key.get(), index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        const std::wstring valueName(name, nameLength);
        values.emplace_back(Utf8(valueName), ReadString(key.get(), valueName));
    }
    return values;
}

// A key that is already gone counts as success, so deleting twice does not throw.
void DeleteProgramKey() {
    const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        throw PlatformError("Der Registrierungsschlüssel \"HKEY_CURRENT_USER\\" + Utf8(kProgramKey) +
                            "\" kann nicht gelöscht werden: " + SystemText(static_cast<DWORD>(status)));
    }
}

// Each value is written as REG_SZ with its terminating null included in the byte count. The first
// failing write stops the loop, leaving earlier values written, and its status is the one
// reported.
void WriteProgramValues(const NamedValues& values) {
    HKEY raw = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kProgramKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_WRITE, nullptr, &raw, nullptr);
    if (status == ERROR_SUCCESS) {
        Key key(raw);
        for (const auto& [name, value] : values) {
            const std::wstring wideValue = Wide(value);
            status = RegSetValueExW(key.get(), Wide(name).c_str(), 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(wideValue.c_str()),
                                    static_cast<DWORD>((wideValue.size() + 1) * sizeof(wchar_t)));
            if (status != ERROR_SUCCESS) {
                break;
            }
        }
    }
    if (status != ERROR_SUCCESS) {
        throw PlatformError("Der Registrierungsschlüssel \"HKEY_CURRENT_USER\\" + Utf8(kProgramKey) +
                            "\" kann nicht geschrieben werden: " + SystemText(static_cast<DWORD>(status)));
    }
}

std::string ReadInstallDir(InstallKey which) {
    // The paths name WOW6432Node themselves, so the 32-bit view is asked for explicitly.
    Key key = OpenKey(HKEY_LOCAL_MACHINE, which == InstallKey::Publisher ? kPublisherKey : kLauncherKey,
                      KEY_READ | KEY_WOW64_32KEY);
    return key ? ReadString(key.get(), L"InstallDir") : std::string();
}

// Only this machine's registry is read; each found folder is entered with an empty second field.
GameSources ReadGameSources() {
    GameSources sources;
    for (const InstallKey which : {InstallKey::Publisher, InstallKey::Launcher}) {
        std::string value = ReadInstallDir(which);
        if (!value.empty()) {
            sources.of(which).push_back(InstallDirValue{std::move(value), std::string()});
        }
    }
    return sources;
}

// Always returns an empty string on this platform.
std::string MapWinePath(const std::string&, const std::string&) {
    return {};
}

// CreateMutexW still returns a handle when the named mutex already exists and then sets
// ERROR_ALREADY_EXISTS, so GetLastError must be read right after it.
GuardResult AcquireSingleInstanceGuard() {
    // Never closed: the system releases the mutex when the process ends.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, L"Skylathe");
    if (mutex == nullptr) {
        throw PlatformError("Die Programmsperre \"Skylathe\" kann nicht angelegt werden: " +
                            SystemText(GetLastError()));
    }
    return GetLastError() == ERROR_ALREADY_EXISTS ? GuardResult::AlreadyRunning : GuardResult::Acquired;
}

} // namespace platform
