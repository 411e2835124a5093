#pragma once

// Where a Linux player's Steam, Proton, Wine and Lutris keep the game: the sources the discovery reads
// besides the program's own settings. Every folder comes from a home that is passed in, so that the
// search can run on a made-up home.

#include "app/platform/Platform.h"

#include <string>
#include <vector>

namespace platform {

struct PlayerHome {
    std::string home;       // $HOME
    std::string configHome; // $XDG_CONFIG_HOME, default home + "/.config"
    std::string dataHome;   // $XDG_DATA_HOME, default home + "/.local/share"
    std::string winePrefix; // $WINEPREFIX, may be empty

    // The home of the running account, from the environment (relative values are ignored).
    static PlayerHome FromEnvironment();
};

// The Steam libraries of the native, the Flatpak and the Snap Steam: each Steam folder itself and every
// folder its "steamapps/libraryfolders.vdf" names, in that order, each once (symbolic links resolved),
// existing folders only.
std::vector<std::string> SteamLibraries(const PlayerHome& home);

// The Wine prefixes: $WINEPREFIX, "~/.wine", every Proton prefix ("steamapps/compatdata/*/pfx" of every
// Steam library in `steamLibraries`, as SteamLibraries gives them), the prefixes of the Lutris games
// ("lutris/games/*.yml" below the configuration and the data folder, also of the Flatpak Lutris), the
// bottles of Bottles (native and Flatpak), winetricks' prefixes ("wineprefixes/*" below the data folder) and
// Heroic's default prefixes ("~/Games/Heroic/Prefixes/*", ".../default/*"), in that order, each once; only
// folders holding a "system.reg".
std::vector<std::string> WinePrefixes(const PlayerHome& home, const std::vector<std::string>& steamLibraries);

// The "InstallDir" values of both installation keys in the registry of each prefix, in prefix order; each
// registry file is read once.
InstallDirValues InstallDirsInPrefixes(const PlayerHome& home,
                                       const std::vector<std::string>& steamLibraries);

} // namespace platform
