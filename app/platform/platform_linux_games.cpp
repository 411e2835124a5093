// The Linux side of the game's installation keys beyond their stand-in files: the registries of the
// player's Wine and Proton prefixes, and the Steam libraries.
#include "app/platform/Platform.h"
#include "app/platform/PlayerHome.h"
#include "app/platform/WinePrefixPath.h"

#include <iterator>
#include <utility>

namespace platform {

GameSources ReadGameSources() {
    const PlayerHome home = PlayerHome::FromEnvironment();
    GameSources sources;
    sources.steamLibraries = SteamLibraries(home);
    InstallDirValues inPrefixes = InstallDirsInPrefixes(home, sources.steamLibraries);
    for (const InstallKey key : {InstallKey::Publisher, InstallKey::Launcher}) {
        std::vector<InstallDirValue>& values = sources.of(key);
        if (std::string own = ReadInstallDir(key); !own.empty()) {
            values.push_back({std::move(own), std::string()});
        }
        std::move(inPrefixes.of(key).begin(), inPrefixes.of(key).end(), std::back_inserter(values));
    }
    return sources;
}

std::string MapWinePath(const std::string& winePrefix, const std::string& windowsPath) {
    return MapPrefixPath(winePrefix, windowsPath);
}

} // namespace platform
