// libFuzzer target for the configuration reader. Each input, of any length, is
//  - the TARVO.UFG of a run's working folder, read by the player's real start-up (the whole lesson window's
//    load, configuration included) or, between whole start-ups, by Load_Config on a run kept for a while;
//  - a configuration file for the record reader, the identifier decoder and the settings printer, whose text
//    must read back to the same settings;
//  - a settings text for the settings parser.
// A crash, a sanitizer report or a broken round trip ends the run.
#include "lesson/Zorvik.h"
#include "records/config_file.h"
#include "setup/settings.h"
#include "startup/Run.h"
#include "startup/config.h"
#include "ui/clock.h"
#include "ui/message.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Every message box answered No (or OK), as a student who reads and closes it.
class NoAsker final : public ui::Asker {
public:
    bool ask(const ui::Message &) override { return false; }
};

// Inputs between two whole start-ups; the run in between reads each input with Load_Config. Set by the
// environment variable ZORVIK_FUZZ_RESTART (1: a whole start-up for every input).
int restartEvery = 16;

// The working folder: in memory where the machine offers it, since every input is written there as a file.
QString folderTemplate() {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return (shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath()) +
           QStringLiteral("/zorvik-fuzz-XXXXXX");
}

struct World {
    QTemporaryDir folder{folderTemplate()};
    NoAsker asker;
    std::unique_ptr<Run> run;
    long inputs = 0;
    long runs = 0;

    // A new run, under a locale with a decimal point and one with a decimal comma in turn.
    std::unique_ptr<Run> newRun() {
        const QChar decimal = runs++ % 2 ? QLatin1Char(',') : QLatin1Char('.');
        return std::make_unique<Run>(
            RunEnvironment{QDir(folder.path()), &asker, ui::NumberLocale{decimal}, nullptr});
    }
};

World *world = nullptr;

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "config_fuzz: %s\n", what);
    std::abort();
}

void writeConfiguration(const QByteArray &bytes) {
    QFile f(world->folder.filePath(QStringLiteral("TARVO.UFG")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fail("cannot write the input into the working folder");
}

// The player reads the input as its configuration file.
void readAsPlayer(const QByteArray &bytes) {
    writeConfiguration(bytes);
    if (world->inputs++ % restartEvery == 0) {
        world->run.reset();
        world->run = world->newRun();
        world->run->zorvik(); // the lesson window's whole start-up, Load_Config inside
    } else {
        startup::Load_Config(*world->run);
    }
}

// The record reader and the settings printer; the printed settings must read back to the same settings.
void readAsFile(const QByteArray &bytes) {
    for (int k = 1; k <= config::kRecordCount; ++k)
        (void)config::Decode_Config_Text(config::readRecord(bytes, k));
    QByteArray file = bytes.left(config::kFileSize);
    file.append(config::kFileSize - file.size(), '\0');
    const config::Settings settings = config::fromFile(file);
    (void)config::unreadFields(file);
    const QString printed = config::printSettings(file);
    const std::optional<config::Settings> back = config::parseSettings(printed.toUtf8(), nullptr);
    if (config::problems(settings).empty()) {
        if (!back || !(*back == settings))
            fail("printed settings do not read back to the same settings");
        if (config::toFile(*back) != config::toFile(settings))
            fail("printed settings do not write the same bytes");
    } else if (back) {
        fail("settings with problems were read back without an error");
    }
}

// The settings parser; whatever it accepts prints and reads back the same.
void readAsSettings(const QByteArray &bytes) {
    std::vector<config::SettingsError> errors;
    const std::optional<config::Settings> settings = config::parseSettings(bytes, &errors);
    if (!settings) {
        if (errors.empty())
            fail("settings refused without an error");
        return;
    }
    const QByteArray file = config::toFile(*settings);
    const std::optional<config::Settings> back =
        config::parseSettings(config::printSettings(file).toUtf8(), nullptr);
    if (!back || !(*back == *settings))
        fail("accepted settings do not print and read back the same");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const int every = qEnvironmentVariableIntValue("ZORVIK_FUZZ_RESTART"); every > 0)
        restartEvery = every;
    static int argc = 1;
    static char name[] = "config_fuzz";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives for the whole process
    ui::Clock::setManual(true);   // no clock fires: nothing is timed here
    world = new World;            // kept to the end, with its run; only its folder is removed at exit
    if (!world->folder.isValid())
        fail("no temporary working folder");
    std::atexit([] { world->folder.remove(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    readAsFile(bytes);
    readAsSettings(bytes);
    readAsPlayer(bytes);
    return 0;
}
