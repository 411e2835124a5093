#include "app/platform/ProcessWatch.h"

#include "app/platform/AsciiText.h"

#include "app/platform/ProcFs.h"
#include "app/platform/ProcessMatch.h"

#include <cstdlib>
#include <dirent.h>
#include <functional>
#include <iterator>
#include <queue>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {
namespace {

using Clock = ProcessWatch::Clock;

// The most new ids a look reads the "status" of, to tell new threads from new processes; more, and it lists.
constexpr long kThreadIdsLookedAt = 16;

// What the watch remembers of one process id.
struct Known {
    // The folder's inode as the listing reports it: free to compare on every look, and new whenever the
    // kernel makes the folder anew, as for another process with a reused id.
    ino_t inode = 0;
    ProcessStat stat;
    bool haveStat = false;
    std::string comm;
    // Its "comm", read again once a second, kept open where the limit of open files allows.
    KeptProcFile commFile;
    std::vector<std::string> names;
    bool matches = false;
    Clock::time_point nextRead;
    // Until then it is read again at every look (see kYoungPeriod).
    Clock::time_point youngUntil;
    unsigned seenInLook = 0;
};

// What tells, without listing the process folders, that no process has come or gone: the number of
// processes (the link count of /proc) and the last process id handed out (the end of /proc/loadavg),
// which moves with every new process, and with every new thread too.
struct TableMark {
    bool valid = false;
    nlink_t processes = 0;
    std::string lastProcessId;
    long lastId() const { return std::strtol(lastProcessId.c_str(), nullptr, 10); }
    bool operator!=(const TableMark& other) const {
        return !valid || !other.valid || processes != other.processes || lastProcessId != other.lastProcessId;
    }
};

// Processes found together (all of them at the first look) are read again at different ticks, so that no
// single tick reads them all.
Clock::duration SpreadOver(Clock::duration interval, long pid) {
    const unsigned long long step = static_cast<unsigned long long>(pid) * 2654435761ULL % 1000ULL;
    return interval * static_cast<long long>(step) / 1000;
}

// The process folder, kept open between looks: a look takes its link count through the open folder and a
// listing rewinds it, instead of walking the path anew twenty times a second.
class KeptFolder {
public:
    KeptFolder() = default;
    KeptFolder(const KeptFolder&) = delete;
    KeptFolder& operator=(const KeptFolder&) = delete;
    ~KeptFolder() { close(); }

    // The open folder, opened first where it is not; null when it cannot be opened.
    DIR* get(const std::string& path) {
        if (m_dir == nullptr) {
            m_dir = ::opendir(path.c_str());
        }
        return m_dir;
    }
    void close() {
        if (m_dir != nullptr) {
            ::closedir(m_dir);
            m_dir = nullptr;
        }
    }

private:
    DIR* m_dir = nullptr;
};

} // namespace

// When a process is due to be read again. The queue holds one entry per setting of a process's nextRead;
// an entry whose time no longer equals the process's nextRead (read again since, or gone) is dropped
// when it comes up.
using Due = std::pair<Clock::time_point, long>;
using DueQueue = std::priority_queue<Due, std::vector<Due>, std::greater<Due>>;

struct ProcessWatch::State {
    std::string root;
    std::unordered_map<long, Known> known;
    // A look without a listing takes the due processes from here instead of going through all of them.
    DueQueue dueQueue;
    // The ids of the processes whose names match: a look checks these alone for an ended game.
    std::vector<long> matching;
    // Whether a name was read, a process forgotten or the wanted name changed since `matching` was made.
    bool matchingStale = true;
    unsigned look = 0;
    std::size_t filesRead = 0;
    bool listed = false;
    TableMark mark;
    Clock::time_point nextListing;
    std::string wanted; // as given to the last look
    std::string commBuffer;
    std::string cmdlineBuffer;
    std::string statusBuffer;
    // "loadavg", read at every look.
    KeptProcFile loadavgFile;
    KeptFolder rootFolder;

    std::string folderOf(const char* pid) const { return root + "/" + pid; }
    std::string folderOf(long pid) const { return root + "/" + std::to_string(pid); }

    // A file read at every look or once a second, through the open file where there is one.
    bool readKept(const std::string& path, KeptProcFile& file, std::string& content) {
        ++filesRead;
        if (!file.isOpen()) {
            file.open(path);
        }
        return file.isOpen() ? file.read(content, 256) : ReadProcFile(path, content, 256);
    }

    std::string readComm(const std::string& folder, Known& process) {
        return readKept(folder + "/comm", process.commFile, commBuffer) ? commBuffer : std::string();
    }

    void readNames(const std::string& folder, Known& process, std::string comm) {
        ++filesRead;
        bool cut = false;
        const bool haveCmdline = ReadProcFile(folder + "/cmdline", cmdlineBuffer, kMaxCmdlineBytes, &cut);
        process.names =
            ProcessNames(comm, haveCmdline ? std::string_view(cmdlineBuffer) : std::string_view(), cut);
        process.comm = std::move(comm);
        process.matches = AnyExecutableMatches(process.names, wanted);
        matchingStale = true;
    }

    void schedule(long pid, Known& process, Clock::time_point when) {
        process.nextRead = when;
        dueQueue.emplace(when, pid);
    }

    // After a read: a young process is due at the next look, whenever it comes; any other a second on.
    void scheduleNext(long pid, Known& process, Clock::time_point now) {
        schedule(pid, process, now < process.youngUntil ? now + Clock::duration(1) : now + kRereadInterval);
    }

    // A process seen for the first time after the first look.
    void readYoung(long pid, const std::string& folder, Known& process, Clock::time_point now) {
        readNew(folder, process);
        process.youngUntil = now + kYoungPeriod;
        scheduleNext(pid, process, now);
    }

    // Rereads the known processes that are due, in the order of their time; or, right after a listing that
    // has read them, only drops the entries it left behind.
    void rereadDue(Clock::time_point now, bool justListed) {
        while (!dueQueue.empty() && dueQueue.top().first <= now) {
            const auto [when, pid] = dueQueue.top();
            const auto found = known.find(pid);
            if (found == known.end() || found->second.nextRead != when || !due(found->second, now)) {
                // Left behind (the process read again since, or gone), or a process never read again (an
                // ended one, a thread of the kernel).
                dueQueue.pop();
                continue;
            }
            if (justListed) {
                // The listing has read every process due by now.
                return;
            }
            dueQueue.pop();
            reread(folderOf(pid), found->second);
            scheduleNext(pid, found->second, now);
        }
    }

    void makeMatching() {
        matching.clear();
        for (const auto& [pid, process] : known) {
            if (process.matches) {
                matching.push_back(pid);
            }
        }
        matchingStale = false;
    }

    void readNew(const std::string& folder, Known& process) {
        ++filesRead;
        process.haveStat = ReadProcessStat(folder, process.stat);
        if (!process.stat.kernelThread) {
            readNames(folder, process, readComm(folder, process));
        }
    }

    // Whether a known process is to be read again now: a thread of the kernel never runs a program, and an
    // ended one runs none any more.
    static bool due(const Known& process, Clock::time_point now) {
        return now >= process.nextRead && !process.stat.ended && !process.stat.kernelThread;
    }

    TableMark readMark() {
        TableMark current;
        struct stat folder {};
        DIR* dir = rootFolder.get(root);
        // A folder removed since it was opened (no links left) is opened anew at the next look.
        if (dir == nullptr || ::fstat(::dirfd(dir), &folder) != 0 || folder.st_nlink == 0) {
            rootFolder.close();
            return current;
        }
        std::string loadavg;
        if (!readKept(root + "/loadavg", loadavgFile, loadavg)) {
            loadavgFile.close();
            return current;
        }
        const auto cut = loadavg.find_last_of(' ');
        current.lastProcessId = cut == std::string::npos ? loadavg : loadavg.substr(cut + 1);
        current.processes = folder.st_nlink;
        current.valid = true;
        return current;
    }

    // Whether the ids handed out since `previous` went to threads, or to tasks gone again, while the number
    // of processes stayed: then no process has come or gone. A thread is no entry of the listing but has a
    // folder of its own, whose "status" names the process it belongs to ("Tgid"). Programs that start and
    // end threads all the time (a browser, the game's launcher) would otherwise have /proc listed at every
    // look. More than a few new ids, or any doubt, counts as a change.
    bool onlyThreadsSince(const TableMark& previous, const TableMark& current) {
        if (!previous.valid || !current.valid || previous.processes != current.processes) {
            return false;
        }
        const long from = previous.lastId();
        const long to = current.lastId();
        if (from <= 0 || to <= from || to - from > kThreadIdsLookedAt) {
            return false;
        }
        for (long id = from + 1; id <= to; ++id) {
            const std::string folder = folderOf(id);
            ++filesRead;
            if (!ReadProcFile(folder + "/status", statusBuffer, 4096)) {
                struct stat st {};
                if (::stat(folder.c_str(), &st) == 0) {
                    return false;
                }
                continue; // gone again
            }
            const auto at = statusBuffer.find("\nTgid:");
            if (at == std::string::npos || std::strtol(statusBuffer.c_str() + at + 6, nullptr, 10) == id) {
                return false;
            }
        }
        return true;
    }

    // Lists the process folders: reads the new ones, again the known ones that are due, and forgets those
    // that have gone. False when the folder cannot be listed.
    bool list(Clock::time_point now) {
        DIR* dir = rootFolder.get(root);
        if (dir == nullptr) {
            known.clear();
            return false;
        }
        ::rewinddir(dir);
        listed = true;
        const bool firstLook = look == 0;
        const unsigned thisLook = ++look;
        while (const dirent* entry = ::readdir(dir)) {
            if (!IsNumber(entry->d_name)) {
                continue;
            }
            const long pid = std::strtol(entry->d_name, nullptr, 10);
            auto [found, isNew] = known.try_emplace(pid);
            Known& process = found->second;
            process.seenInLook = thisLook;
            if (isNew) {
                process.inode = entry->d_ino;
                if (firstLook) {
                    readNew(folderOf(entry->d_name), process);
                    schedule(pid, process, now + SpreadOver(kRereadInterval, pid));
                } else {
                    readYoung(pid, folderOf(entry->d_name), process, now);
                }
                continue;
            }
            if (process.inode != entry->d_ino) {
                const std::string folder = folderOf(entry->d_name);
                ProcessStat stat;
                ++filesRead;
                const bool haveStat = ReadProcessStat(folder, stat);
                process.inode = entry->d_ino;
                if (!haveStat || !process.haveStat || stat.startTime != process.stat.startTime) {
                    process = Known{};
                    process.inode = entry->d_ino;
                    process.seenInLook = thisLook;
                    readYoung(pid, folder, process, now);
                    continue;
                }
            }
            if (due(process, now)) {
                reread(folderOf(entry->d_name), process);
                scheduleNext(pid, process, now);
            }
        }
        for (auto it = known.begin(); it != known.end();) {
            if (it->second.seenInLook == thisLook) {
                ++it;
            } else {
                matchingStale = matchingStale || it->second.matches;
                it = known.erase(it);
            }
        }
        return true;
    }

    // exec() gives a process a new kernel name (the new program's file name, or under Wine the Windows
    // program's), so the name alone tells whether the command line needs reading again.
    void reread(const std::string& folder, Known& process) {
        std::string comm = readComm(folder, process);
        if (comm != process.comm) {
            readNames(folder, process, std::move(comm));
        }
    }
};

ProcessWatch::ProcessWatch() : ProcessWatch("/proc") {}

ProcessWatch::ProcessWatch(std::string procRoot) : m_state(std::make_unique<State>()) {
    m_state->root = std::move(procRoot);
}

ProcessWatch::~ProcessWatch() = default;

bool ProcessWatch::IsRunning(const std::string& wanted, Clock::time_point now) {
    State& s = *m_state;
    s.filesRead = 0;
    s.listed = false;
    if (wanted != s.wanted) {
        s.wanted = wanted;
        for (auto& [pid, process] : s.known) {
            process.matches = AnyExecutableMatches(process.names, wanted);
        }
        s.matchingStale = true;
    }
    // Taken before the listing, so that a change during it shows at the next look.
    const TableMark mark = s.readMark();
    // An invalid mark differs from every mark, the unset one of the first look included.
    bool listing = now >= s.nextListing;
    if (!listing && mark != s.mark) {
        listing = !s.onlyThreadsSince(s.mark, mark);
        if (!listing) {
            s.mark = mark;
        }
    }
    if (listing) {
        if (!s.list(now)) {
            s.dueQueue = DueQueue();
            s.matching.clear();
            return false;
        }
        s.mark = mark;
        s.nextListing = now + kRereadInterval;
    }
    // Without a listing: the known processes that are due are read again. After one: the listing has read
    // them, and the entries it left behind go.
    s.rereadDue(now, listing);

    if (s.matchingStale) {
        s.makeMatching();
    }
    bool running = false;
    for (const long pid : s.matching) {
        const auto found = s.known.find(pid);
        if (found == s.known.end() || !found->second.matches) {
            continue;
        }
        Known& process = found->second;
        // A game that has ended but whose parent has not yet collected it still has its folder.
        ProcessStat stat;
        ++s.filesRead;
        if (ReadProcessStat(s.folderOf(pid), stat) && stat.ended) {
            process.stat.ended = true;
            process.matches = false;
        } else {
            running = true;
        }
    }
    return running;
}

std::size_t ProcessWatch::FilesReadByLastLook() const {
    return m_state->filesRead;
}

bool ProcessWatch::ListedByLastLook() const {
    return m_state->listed;
}

std::size_t ProcessWatch::KnownProcesses() const {
    return m_state->known.size();
}

} // namespace platform
