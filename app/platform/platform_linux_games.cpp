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
    for (const InstallKey key : {InstallKey::Publisher, InstallKey::Launcher}) {
        if (std::string own = ReadInstallDir(key); !own.empty()) {
            (key == InstallKey::Publisher ? sources.publisher : sources.launcher)
                .push_back({std::move(own), std::string()});
        }
    }
    PrefixInstallDirs inPrefixes = InstallDirsInPrefixes(home, sources.steamLibraries);
    for (auto [all, found] : {std::pair(&sources.publisher, &inPrefixes.publisher),
                              std::pair(&sources.launcher, &inPrefixes.launcher)}) {
        std::move(found->begin(), found->end(), std::back_inserter(*all));
    }
    return sources;
}

std::string MapWinePath(const std::string& winePrefix, const std::string& windowsPath) {
    return MapPrefixPath(winePrefix, windowsPath);
}

} // namespace platform
