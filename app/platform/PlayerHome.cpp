/*
 * Finds, in a Linux player's home, the Steam libraries, the Wine prefixes and the game's
 * InstallDir values stored in those prefixes' registries. FromEnvironment fills the home from HOME
 * (or the password entry), the XDG folders and WINEPREFIX. SteamLibraries walks the known Steam
 * roots and their libraryfolders.vdf. WinePrefixes takes those libraries and adds the Lutris,
 * Bottles, winetricks and Heroic folders. InstallDirsInPrefixes reads each prefix's system.reg
 * once for both keys. Folders are resolved and kept once, and size and count limits bound the
 * work.
 */
#include "app/platform/PlayerHome.h"

#include "app/platform/AsciiText.h"
#include "app/platform/LutrisGameFile.h"
#include "app/platform/SmallFile.h"
#include "app/platform/SteamLibraryFile.h"
#include "app/platform/WineRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Bounds that keep a strange home from holding up the start.
constexpr std::size_t kMaxLibraryFileBytes = 1 << 20;
// Registry files may reach 64 MiB, far beyond the 1 MiB allowed for a library list or a Lutris
// game file.
constexpr std::size_t kMaxRegistryFileBytes = 64 << 20;
constexpr std::size_t kMaxLutrisFileBytes = 1 << 20;
// A listing stops at 4096 names in the order the system hands them out, before sorting, so in a
// larger folder the file system decides which names survive.
constexpr std::size_t kMaxFolderEntries = 4096;
// Caps for AddOnce: once a list is full, every further folder is dropped without notice.
constexpr std::size_t kMaxLibraries = 64;
constexpr std::size_t kMaxPrefixes = 512;

// Looked for case-insensitively in a whole registry before any key in it is parsed.
constexpr std::string_view kPublisherName = "Kestrow"; // in every key below
// Key paths in the 64-bit registry's 32-bit view; IsWin32Registry decides for each prefix whether
// these or the two plain paths below are used.
constexpr const char* kPublisherKey = "Software\\Wow6432Node\\Kestrow\\Velmora";
constexpr const char* kLauncherKey = "Software\\Wow6432Node\\Kestrow\\Launcher\\Installs\\4553";
constexpr const char* kPublisherKey32 = "Software\\Kestrow\\Velmora";
constexpr const char* kLauncherKey32 = "Software\\Kestrow\\Launcher\\Installs\\4553";

// An unset or relative value gives empty, which every caller treats as absent: HOME=games gives
// "".
std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

// The folder itself with symbolic links resolved; empty when it is no folder (missing, a loop, a file).
std::string ExistingFolder(const std::string& path) {
    // A relative path is refused before canonical(), so the result never depends on the working
    // folder.
    if (path.empty() || path.front() != '/') {
        return {};
    }
    std::error_code error;
    const fs::path resolved = fs::canonical(path, error);
    if (error || !fs::is_directory(resolved, error) || error) {
        return {};
    }
    return resolved.string();
}

// Empty folders, such as a failed ExistingFolder, are skipped, so callers need not check for them.
void AddOnce(std::vector<std::string>& list, const std::string& folder, std::size_t limit) {
    if (!folder.empty() && list.size() < limit && std::find(list.begin(), list.end(), folder) == list.end()) {
        list.push_back(folder);
    }
}

// The names in `folder`, sorted, at most kMaxFolderEntries of them.
std::vector<std::string> EntryNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A read error ends the listing with the names gathered so far; a missing folder gives none.
    for (fs::directory_iterator it(folder, error), end;
         !error && it != end && names.size() < kMaxFolderEntries; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    // Sorted so that the prefix order, and with it which InstallDir is consulted first, does not
    // follow directory order.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> SteamFolders(const PlayerHome& home) {
    std::vector<std::string> roots;
    // Roots that lead to one folder through symbolic links are kept once, by ExistingFolder and
    // AddOnce in SteamLibraries.
    if (!home.dataHome.empty()) {
        roots.push_back(home.dataHome + "/Steam");
    }
    if (!home.home.empty()) {
        roots.push_back(home.home + "/.local/share/Steam");
        roots.push_back(home.home + "/.steam/steam");
        roots.push_back(home.home + "/.steam/root");
        roots.push_back(home.home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam");
        roots.push_back(home.home + "/snap/steam/common/.local/share/Steam");
    }
    return roots;
}

void AddRegistryPrefix(std::vector<std::string>& prefixes, const std::string& folder) {
    const std::string prefix = ExistingFolder(folder);
    std::error_code error;
    // Only a folder with a regular system.reg counts, since that file is what
    // InstallDirsInPrefixes reads.
    if (!prefix.empty() && fs::is_regular_file(prefix + "/system.reg", error)) {
        AddOnce(prefixes, prefix, kMaxPrefixes);
    }
}

} // namespace

PlayerHome PlayerHome::FromEnvironment() {
    PlayerHome result;
    result.home = AbsoluteEnv("HOME");
    // Without a usable HOME, the password entry of the effective user gives the home.
    if (result.home.empty()) {
        if (const passwd* pw = getpwuid(geteuid());
            pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/') {
            result.home = pw->pw_dir;
        }
    }
    result.configHome = AbsoluteEnv("XDG_CONFIG_HOME");
    // Without a home the XDG folders stay empty, and every search below them is skipped.
    if (result.configHome.empty() && !result.home.empty()) {
        result.configHome = result.home + "/.config";
    }
    result.dataHome = AbsoluteEnv("XDG_DATA_HOME");
    if (result.dataHome.empty() && !result.home.empty()) {
        result.dataHome = result.home + "/.local/share";
    }
    result.winePrefix = AbsoluteEnv("WINEPREFIX");
    return result;
}

std::vector<std::string> SteamLibraries(const PlayerHome& home) {
    std::vector<std::string> libraries;
    for (const std::string& root : SteamFolders(home)) {
        const std::string steam = ExistingFolder(root);
        if (steam.empty()) {
            continue;
        }
        // The Steam folder itself comes before the libraries its vdf names.
        AddOnce(libraries, steam, kMaxLibraries);
        if (const auto vdf = ReadSmallFile(steam + "/steamapps/libraryfolders.vdf", kMaxLibraryFileBytes)) {
            for (const std::string& path : SteamLibraryPaths(*vdf)) {
                AddOnce(libraries, ExistingFolder(path), kMaxLibraries);
            }
        }
    }
    return libraries;
}

std::vector<std::string> WinePrefixes(const PlayerHome& home,
                                      const std::vector<std::string>& steamLibraries) {
    std::vector<std::string> prefixes;
    // $WINEPREFIX comes first, so its registry is consulted before any other; an empty value adds
    // nothing.
    AddRegistryPrefix(prefixes, home.winePrefix);
    if (!home.home.empty()) {
        AddRegistryPrefix(prefixes, home.home + "/.wine");
    }
    for (const std::string& library : steamLibraries) {
        const std::string compatdata = library + "/steamapps/compatdata";
        for (const std::string& game : EntryNames(compatdata)) {
            // The prefix of each compatdata entry sits in its pfx folder.
            AddRegistryPrefix(prefixes, compatdata + "/" + game + "/pfx");
        }
    }
    // Lutris keeps its games below the configuration folder, newer versions below the data folder; as a
    // Flatpak it keeps both inside its sandbox's home.
    std::vector<std::string> lutrisFolders = {home.configHome, home.dataHome};
    if (!home.home.empty()) {
        lutrisFolders.push_back(home.home + "/.var/app/net.lutris.Lutris/config");
        lutrisFolders.push_back(home.home + "/.var/app/net.lutris.Lutris/data");
    }
    for (const std::string& lutris : lutrisFolders) {
        if (lutris.empty()) {
            continue;
        }
        const std::string games = lutris + "/lutris/games";
        for (const std::string& name : EntryNames(games)) {
            // Only names longer than four characters that end in ".yml", compared
            // case-sensitively.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".yml") == 0) {
                if (const auto yml = ReadSmallFile(games + "/" + name, kMaxLutrisFileBytes)) {
                    AddRegistryPrefix(prefixes, LutrisWinePrefix(*yml, home.home));
                }
            }
        }
    }
    // Folders whose every subfolder is a prefix: the bottles of Bottles (native and Flatpak), winetricks'
    // prefixes and Heroic's default prefixes (older and newer layout).
    std::vector<std::string> prefixFolders;
    if (!home.dataHome.empty()) {
        prefixFolders.push_back(home.dataHome + "/bottles/bottles");
        prefixFolders.push_back(home.dataHome + "/wineprefixes");
    }
    if (!home.home.empty()) {
        prefixFolders.push_back(home.home + "/.var/app/com.usebottles.bottles/data/bottles/bottles");
        prefixFolders.push_back(home.home + "/Games/Heroic/Prefixes");
        // "default" also lies in the folder above and is listed there too; AddOnce keeps it once
        // if it holds a registry, while its subfolders are found only through this entry.
        prefixFolders.push_back(home.home + "/Games/Heroic/Prefixes/default");
    }
    for (const std::string& folder : prefixFolders) {
        for (const std::string& name : EntryNames(folder)) {
            AddRegistryPrefix(prefixes, folder + "/" + name);
        }
    }
    return prefixes;
}

InstallDirValues InstallDirsInPrefixes(const PlayerHome& home,
                                       const std::vector<std::string>& steamLibraries) {
    InstallDirValues values;
    for (const std::string& prefix : WinePrefixes(home, steamLibraries)) {
        const auto registry = ReadSmallFile(prefix + "/system.reg", kMaxRegistryFileBytes);
        // Most prefixes belong to other games: a registry that does not name the publisher is not read
        // any further.
        if (!registry || !ContainsIgnoringCase(*registry, kPublisherName)) {
            continue;
        }
        // A 32-bit prefix has no 32-bit view of its own: the program's keys lie directly below Software.
        const bool win32 = IsWin32Registry(*registry);
        for (const InstallKey key : {InstallKey::Publisher, InstallKey::Launcher}) {
            const char* path = key == InstallKey::Publisher ? (win32 ? kPublisherKey32 : kPublisherKey)
                                                            : (win32 ? kLauncherKey32 : kLauncherKey);
            // Empty values are skipped; the prefix is stored beside each value because the value
            // is a Windows path of that prefix.
            if (auto value = WineRegistryString(*registry, path, "InstallDir"); value && !value->empty()) {
                values.of(key).push_back({std::move(*value), prefix});
            }
        }
    }
    return values;
}

} // namespace platform
