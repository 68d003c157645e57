#pragma once
// One program run in a sandbox made by bubblewrap: no network, no view of other processes, the system (/usr)
// read-only, the host folders it is given and a private /tmp of bounded size as its only writable place, and
// limits on processor time, wall time, memory, processes, file size and output. Nothing of the run outlives
// it: the sandbox has a process namespace of its own, which ends with it.
//
// Run by root, the sandbox is entered as the unprivileged user "nobody" (65534): the kernel exempts root
// from the limit on processes, and a fork bomb must meet it. Every host folder given to the sandbox must then
// be reachable by that user along its path.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <sys/types.h>
#include <vector>

namespace checking {

// A host folder seen inside the sandbox at `inside`.
struct Mount {
    QByteArray hostPath;
    QByteArray inside;
    bool writable = false;
};

struct BoxLimits {
    int cpuSeconds = 2;             // processor time of each process (the run ends one second later at most)
    int wallMilliseconds = 5000;    // the whole run, from its start
    qint64 memoryBytes = 256 << 20; // address space of each process
    qint64 fileBytes = 16 << 20;    // the largest file a process may write
    qint64 outputBytes = 64 << 10;  // standard output and error together are kept up to this
    bool stopAtOutputLimit = true;  // more output stops the run; otherwise it is read and passed over
    int processes = 16;             // processes and threads inside the sandbox at once
    qint64 tmpBytes = 16 << 20;     // the size of the private /tmp
};

struct BoxRun {
    std::vector<QByteArray> command; // the program and its arguments, as seen inside
    QByteArray workingFolder = "/tmp";
    std::vector<Mount> mounts;
    QByteArray inputPath; // a host file given as standard input; empty: /dev/null
    BoxLimits limits;
};

struct BoxResult {
    enum class End {
        Exited,      // exitCode
        Signalled,   // signal (the processor-time limit ends a run with SIGXCPU or SIGKILL)
        WallTime,    // stopped at the wall-time limit
        OutputLimit, // stopped when its output passed the limit
        Cancelled,   // stopped because the caller asked
        NotStarted,  // the sandbox could not be made (failure says why)
    };
    End end = End::NotStarted;
    int exitCode = 0;
    int signal = 0;
    QByteArray output; // standard output, at most the output limit
    QByteArray errors; // standard error, at most the output limit
    double cpuSeconds = 0;
    qint64 peakMemoryBytes = 0; // the largest resident size of a process of the run
    QString failure;            // NotStarted: the system's words
};

// Makes the host folder (and those above it) for a mount the sandbox writes into: run by root, the sandbox's
// user owns it. False when it cannot be made.
bool makeWritableFolder(const QString &path);

// Runs the command and waits for its end (or the limits, or `cancel` becoming true). Safe to call from any
// thread; blocks the calling one.
BoxResult runInBox(const BoxRun &run, const std::atomic<bool> *cancel = nullptr);

// True when bubblewrap's own words stand at the start of `errors` (the sandbox, not the program, failed).
bool sandboxFailed(const BoxResult &result);

} // namespace checking
