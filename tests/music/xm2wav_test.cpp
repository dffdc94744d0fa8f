// The xm2wav program: arguments, exit statuses, the WAV it writes, no leftover
// files, and the trace format.
#include "tests/music/xm_writer.h"
#include "tests/support/run_tool.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

const std::string tool = std::string(ISOLINE_BINARY_DIR) + "/tools/xm2wav/xm2wav";

std::string write(const ScratchFolder& scratch, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(scratch.path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return scratch.path(name);
}

ToolRun run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), tool);
    return runTool(arguments);
}

XmModule twoOrders() {
    XmModule m;
    m.speed = 1;
    m.orders = {0, 0};
    m.patterns[0].rows = 4;
    m.instruments.push_back(instrumentWith(squareSample(64)));
    m.cell(0, 0, 0) = {xmNote(4, 0), 1, 0, 0, 0};
    return m;
}

uint32_t le32(const std::string& s, size_t at) {
    return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 | static_cast<uint8_t>(s[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

}  // namespace

TEST(Xm2wav, UsageErrors) {
    ScratchFolder s;
    const std::string module = write(s, "m.xm", twoOrders().build());
    const std::vector<std::string> bad[] = {
        {},
        {module},
        {"--bogus", "a", "b"},
        {"--rate", "5", "a", "b"},
        {"--rate", "x", "a", "b"},
        {"--seconds", "-1", "a", "b"},
        {"--seconds"},
        {"--trace", "-3", "a"},
        {"--trace", "2", "a", "b"},
        {"--trace", "2", "--replay-trace", "2", "a"},
    };
    for (const std::vector<std::string>& arguments : bad) {
        const ToolRun r = run(arguments);
        EXPECT_EQ(r.status, 1) << testing::PrintToString(arguments);
        EXPECT_NE(r.err.find("usage"), std::string::npos) << testing::PrintToString(arguments);
    }
    const ToolRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--replay-trace"), std::string::npos);
    EXPECT_EQ(namesIn(s.path()).size(), 1u);
}

TEST(Xm2wav, ModulesThatCannotLoad) {
    ScratchFolder s;
    std::vector<uint8_t> wrong = twoOrders().build();
    wrong[0] = 'X';
    std::vector<uint8_t> noChannels = twoOrders().build();
    noChannels[68] = 0;
    const struct {
        std::string module, reason;
    } cases[] = {
        {s.path("missing.xm"), "cannot read"},
        {write(s, "wrong.xm", wrong), "wrong signature"},
        {write(s, "none.xm", noChannels), "channel count"},
    };
    for (const auto& c : cases) {
        const ToolRun r = run({c.module, s.path("out.wav")});
        EXPECT_EQ(r.status, 2) << c.module;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(access(s.path("out.wav").c_str(), F_OK), -1);
    }
    EXPECT_EQ(namesIn(s.path()), (std::vector<std::string>{"none.xm", "wrong.xm"}));  // no output, no temporary file
}

TEST(Xm2wav, WritesAStandardWav) {
    ScratchFolder s;
    const std::string module = write(s, "m.xm", twoOrders().build());
    const ToolRun r = run({module, s.path("out.wav"), "--seconds", "0.5", "--rate", "22050"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string wav = readFileText(s.path("out.wav"));
    ASSERT_EQ(wav.size(), 44u + 11025 * 4);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(wav, 4), 36u + 11025 * 4);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(wav, 16), 16u);
    EXPECT_EQ(le32(wav, 20), 1u | 2u << 16);  // PCM, stereo
    EXPECT_EQ(le32(wav, 24), 22050u);
    EXPECT_EQ(le32(wav, 28), 22050u * 4);
    EXPECT_EQ(le32(wav, 32), 4u | 16u << 16);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(le32(wav, 40), 11025u * 4);
    struct stat info;
    ASSERT_EQ(stat(s.path("out.wav").c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IRGRP);  // usual permissions, not the temporary file's
    EXPECT_EQ(namesIn(s.path()), (std::vector<std::string>{"m.xm", "out.wav"}));
}

TEST(Xm2wav, DefaultIsOnePass) {
    // Two orders of 4 rows at speed 1 and 125 BPM: 8 ticks of 882 frames.
    ScratchFolder s;
    const std::string module = write(s, "m.xm", twoOrders().build());
    ASSERT_EQ(run({module, s.path("out.wav")}).status, 0);
    EXPECT_EQ(readFileText(s.path("out.wav")).size(), 44u + 8 * 882 * 4);
}

// Every kind of output: a file or a new name is replaced whole, a link is written
// through and stays a link, a FIFO or a device is written in place and stays what
// it was, "-" is standard output; a folder, a missing folder and a path under a
// file fail before anything is written. Nothing temporary is ever left.
TEST(Xm2wav, OutputKinds) {
    ScratchFolder s;
    const std::string module = write(s, "m.xm", twoOrders().build());
    ASSERT_EQ(run({module, s.path("reference.wav")}).status, 0);
    const std::string reference = readFileText(s.path("reference.wav"));
    ASSERT_EQ(reference.size(), 44u + 8 * 882 * 4);

    struct Case {
        const char* name;
        std::function<void(const std::string& folder)> prepare;  // makes what "out" is before the run
        bool overwrite;                                          // --overwrite given
        int status;
        const char* error;               // in stderr when the run fails
        std::vector<std::string> names;  // the folder afterwards
        mode_t kind;                     // of "out" afterwards (lstat), 0 when it is not there
        const char* holder;              // the file that must hold the WAV afterwards, if any
    };
    const Case cases[] = {
        // clang-format off
        {"new file", [](const std::string&) {}, false, 0, "", {"out"}, S_IFREG, "out"},
        {"existing file", [](const std::string& f) { std::ofstream(f + "/out") << "old"; }, true, 0, "", {"out"},
         // clang-format on
         S_IFREG,
         "out"},
        {"existing file, not asked",
         [](const std::string& f) { std::ofstream(f + "/out") << "old"; },
         false,
         3,
         "/out exists already; give --overwrite",
         {"out"},
         S_IFREG,
         nullptr},
        {"link to a file",
         [](const std::string& f) {
             std::ofstream(f + "/target") << "old";
             ASSERT_EQ(symlink("target", (f + "/out").c_str()), 0);
         },
         true,
         0,
         "",
         {"out", "target"},
         S_IFLNK,
         "target"},
        {"link to a file, not asked",
         [](const std::string& f) {
             std::ofstream(f + "/target") << "old";
             ASSERT_EQ(symlink("target", (f + "/out").c_str()), 0);
         },
         false,
         3,
         "/out exists already; give --overwrite",
         {"out", "target"},
         S_IFLNK,
         nullptr},
        {"dangling link",
         [](const std::string& f) { ASSERT_EQ(symlink("made", (f + "/out").c_str()), 0); },
         false,
         0,
         "",
         // clang-format off
         {"made", "out"}, S_IFLNK, "made"},
        {"null device", [](const std::string& f) { ASSERT_EQ(mknod((f + "/out").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0); },
         // clang-format on
         false,
         0,
         "",
         {"out"},
         S_IFCHR,
         nullptr},
        {"full device",
         [](const std::string& f) { ASSERT_EQ(mknod((f + "/out").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0); },
         false,
         3,
         "/out: No space left on device",
         {"out"},
         S_IFCHR,
         nullptr},
        {"folder",
         [](const std::string& f) { ASSERT_EQ(mkdir((f + "/out").c_str(), 0777), 0); },
         true,
         3,
         "it is a folder",
         {"out"},
         S_IFDIR,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        c.prepare(folder.path());
        std::vector<std::string> arguments = {module, folder.path("out")};
        if (c.overwrite) arguments.push_back("--overwrite");
        const ToolRun r = run(arguments);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        if (c.status == 0) {
            EXPECT_TRUE(r.err.empty()) << r.err;
        } else {
            EXPECT_NE(r.err.find(folder.path("out")), std::string::npos) << r.err;
            const std::string kept = c.names.size() > 1 ? "/target" : "/out";
            if (c.kind == S_IFREG || c.kind == S_IFLNK) {
                EXPECT_EQ(readFileText(folder.path() + kept), "old");
            }
        }
        EXPECT_EQ(namesIn(folder.path()), c.names);
        struct stat info;
        ASSERT_EQ(lstat(folder.path("out").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, c.kind);
        if (c.holder) {
            EXPECT_TRUE(readFileText(folder.path(c.holder)) == reference);
        }
    }

    // Names that cannot be written, each naming what is wrong.
    const struct {
        std::string out, error;
    } unwritable[] = {
        // clang-format off
        {s.path("no/such/folder/out.wav"), "No such file or directory (no folder " + s.path("no/such/folder") + ")"},
        {module + "/out.wav", "Not a directory"},  // a path under a file: fails even for root
        {"/proc/out.wav", ""},                      // a filesystem that takes no new files
        // clang-format on
    };
    for (const auto& c : unwritable) {
        const ToolRun r = run({module, c.out});
        EXPECT_EQ(r.status, 3) << c.out;
        EXPECT_NE(r.err.find("cannot write " + c.out + ": " + c.error), std::string::npos) << r.err;
    }

    // A FIFO gets the same bytes while it is read, and stays a FIFO.
    const std::string fifo = s.path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    std::string piped;
    std::thread reader([&] { piped = readFileText(fifo); });
    const ToolRun toFifo = run({module, fifo});
    reader.join();
    EXPECT_EQ(toFifo.status, 0) << toFifo.err;
    EXPECT_TRUE(piped == reference) << piped.size() << " bytes through the FIFO";
    struct stat info;
    ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    // A socket that listens is connected to and written, and stays a socket.
    const std::string socketPath = s.path("socket");
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listening, 1), 0);
    std::string received;
    std::thread receiver([&] {
        const int connection = accept(listening, nullptr, nullptr);
        char buffer[65536];
        ssize_t n;
        while ((n = read(connection, buffer, sizeof buffer)) > 0) received.append(buffer, static_cast<size_t>(n));
        close(connection);
    });
    const ToolRun toSocket = run({module, socketPath});
    if (toSocket.status != 0) {  // it never connected: free the receiver
        const int unblock = socket(AF_UNIX, SOCK_STREAM, 0);
        connect(unblock, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        close(unblock);
    }
    receiver.join();
    close(listening);
    EXPECT_EQ(toSocket.status, 0) << toSocket.err;
    EXPECT_TRUE(received == reference) << received.size() << " bytes through the socket";
    ASSERT_EQ(lstat(socketPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    unlink(socketPath.c_str());

    // "-": standard output, with the length in the header known before the samples.
    const ToolRun toStdout = run({module, "-"});
    EXPECT_EQ(toStdout.status, 0) << toStdout.err;
    EXPECT_TRUE(toStdout.out == reference) << toStdout.out.size() << " bytes on standard output";
    EXPECT_EQ(namesIn(s.path()), (std::vector<std::string>{"fifo", "m.xm", "reference.wav"}));
}

// The module itself is never the output, by whatever name it is reached: the
// render would replace it with its own WAV (it did, with status 0).
TEST(Xm2wav, RefusesToWriteOverItsModule) {
    ScratchFolder s;
    const std::vector<uint8_t> bytes = twoOrders().build();
    const std::string module = write(s, "m.xm", bytes);
    ASSERT_EQ(mkdir(s.path("sub").c_str(), 0777), 0);
    ASSERT_EQ(symlink("m.xm", s.path("link.wav").c_str()), 0);
    ASSERT_EQ(link(module.c_str(), s.path("hard.wav").c_str()), 0);
    const std::string names[] = {module, s.path("sub/../m.xm"), s.path("link.wav"), s.path("hard.wav")};
    for (const std::string& output : names) {
        for (const bool overwrite : {false, true}) {
            std::vector<std::string> arguments = {module, output};
            if (overwrite) arguments.push_back("--overwrite");
            const ToolRun r = run(arguments);
            EXPECT_EQ(r.status, 3) << output;
            EXPECT_NE(r.err.find(output + " is the module being read"), std::string::npos) << r.err;
            EXPECT_TRUE(readFileBytes(module) == bytes) << output << " replaced the module";
        }
    }
    EXPECT_EQ(namesIn(s.path()), (std::vector<std::string>{"hard.wav", "link.wav", "m.xm", "sub"}));
    // Reached through a link as the module, too.
    const ToolRun r = run({s.path("link.wav"), module, "--overwrite"});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(readFileBytes(module) == bytes);
}

// A stream has no size to check first: reading stops as soon as the bytes are
// no module, or once the module's headers account for all it read. /dev/zero
// was read to 2 GiB in memory before 'file too large'.
TEST(Xm2wav, EndlessStreamsStopAtOnce) {
    ScratchFolder s;
    const ToolRun zero = run({"/dev/zero", s.path("out.wav")});
    EXPECT_EQ(zero.status, 2);
    EXPECT_NE(zero.err.find("cannot load /dev/zero"), std::string::npos) << zero.err;

    // A module, then zeros without end from a FIFO: the module alone is played.
    const std::vector<uint8_t> bytes = twoOrders().build();
    const std::string module = write(s, "m.xm", bytes);
    ASSERT_EQ(run({module, s.path("reference.wav")}).status, 0);
    const std::string fifo = s.path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    signal(SIGPIPE, SIG_IGN);
    std::thread writer([&] {
        const int fd = open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        bool open = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        const std::vector<uint8_t> zeros(65536);
        while (open) open = write(fd, zeros.data(), zeros.size()) > 0;  // until the reader closes
        close(fd);
    });
    const ToolRun streamed = run({fifo, s.path("streamed.wav")});
    writer.join();
    EXPECT_EQ(streamed.status, 0) << streamed.err;
    EXPECT_TRUE(readFileText(s.path("streamed.wav")) == readFileText(s.path("reference.wav")));
}

// Standard output that fails is named with its reason and gives 3, and a reader
// that goes away is a failed write, not a death by SIGPIPE (status 141).
TEST(Xm2wav, FailedStandardOutputAndClosedPipes) {
    ScratchFolder s;
    const std::string module = write(s, "m.xm", twoOrders().build());
    for (const std::string& arguments : {"--trace 50 " + module, module + " -", std::string("--help")}) {
        const ToolRun r = runTool({"/bin/sh", "-c", "exec " + tool + " " + arguments + " > /dev/full"});
        EXPECT_EQ(r.status, 3) << arguments;
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << arguments << ": " << r.err;
    }
    const std::string fifo = s.path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    std::thread reader([&] {
        const int fd = open(fifo.c_str(), O_RDONLY);
        char some[100];
        if (fd >= 0 && read(fd, some, sizeof some) > 0) close(fd);
    });
    const ToolRun r = run({module, fifo, "--seconds", "600"});
    reader.join();
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("cannot write " + fifo + ": Broken pipe"), std::string::npos) << r.err;
}

// A name of up to the system's 255 bytes is an output like any other: its
// temporary name beside it is shortened to fit (from 241 bytes on it was refused).
TEST(Xm2wav, LongOutputNames) {
    ScratchFolder s;
    const std::string module = write(s, "m.xm", twoOrders().build());
    for (const size_t length : {240u, 241u, 250u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".wav";
        const ToolRun r = run({module, s.path(name)});
        EXPECT_EQ(r.status, 0) << length << ": " << r.err;
        EXPECT_EQ(namesIn(s.path()), (std::vector<std::string>{"m.xm", name})) << length;
        unlink(s.path(name).c_str());
    }
    const ToolRun tooLong = run({module, s.path(std::string(256, 'n'))});
    EXPECT_EQ(tooLong.status, 3);
    EXPECT_NE(tooLong.err.find("File name too long"), std::string::npos) << tooLong.err;
}

// An interrupted render removes its unfinished file and reports the signal.
TEST(Xm2wav, SignalsLeaveNothing) {
    ScratchFolder s;
    const std::string module = write(s, "m.xm", twoOrders().build());
    const struct { int signal, status; } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        // Far longer than the test waits: 5000 s at 192 kHz, about 3.8 GB.
        StartedTool started = startTool({tool, module, s.path("long.wav"), "--seconds", "5000", "--rate", "192000"});
        ASSERT_GT(started.pid, 0) << started.failure;
        // Until the temporary file exists and grows, the render is under way.
        for (int tries = 0; tries < 500; ++tries) {
            const std::vector<std::string> names = namesIn(s.path());
            if (names.size() == 2) {
                struct stat info;
                if (stat(s.path(names[0] == "m.xm" ? names[1] : names[0]).c_str(), &info) == 0 &&
                    info.st_size > 1000000)
                    break;
            }
            usleep(10000);
        }
        kill(started.pid, c.signal);
        const ToolRun r = finishTool(started);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find("interrupted"), std::string::npos) << r.err;
        EXPECT_EQ(namesIn(s.path()), std::vector<std::string>{"m.xm"});
    }
}

// A module cut short plays silent where its data is missing: a warning that says
// how much and what, an error with --strict. A song that never comes back to an
// earlier order is rendered for an hour, with a warning.
TEST(Xm2wav, WarnsOfWhatPlaysSilent) {
    ScratchFolder s;
    XmModule m = twoOrders();
    m.orders = {0, 1, 2};
    m.patterns = {XmPattern{}, XmPattern{}, XmPattern{}};
    for (int p = 0; p < 3; ++p) {
        m.patterns[p].rows = 4;
        m.cell(p, 0, 0) = {xmNote(4, 0), 1, 0, 0, 0};
    }
    const std::vector<uint8_t> whole = m.build();
    size_t patternsEnd = 60 + 276;  // each pattern: 9 header bytes, then its packed size
    for (int p = 0; p < 3; ++p) patternsEnd += 9 + (whole[patternsEnd + 7] | whole[patternsEnd + 8] << 8);
    const struct {
        const char* where;
        size_t cut;
        std::string said;
    } cuts[] = {
        // The headers are whole: exactly the sample's last 10 bytes are missing.
        {"sample data", whole.size() - 10, "is 10 bytes shorter than its header says; instruments 1 play silent"},
        // The instrument's header is gone too: only a lower bound is known.
        {"pattern 2", patternsEnd - 3,
         "is at least 3 bytes shorter than its header says; patterns 2 and instruments 1 play silent"},
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.where);
        const std::string module =
            write(s, "cut.xm", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(c.cut)));
        const ToolRun warned = run({module, s.path("out.wav"), "--overwrite"});
        EXPECT_EQ(warned.status, 0) << warned.err;
        EXPECT_NE(warned.err.find("warning: " + module + " " + c.said), std::string::npos) << warned.err;
        EXPECT_EQ(readFileText(s.path("out.wav")).size(), 44u + 12 * 882 * 4);

        const ToolRun strict = run({module, s.path("strict.wav"), "--strict"});
        EXPECT_EQ(strict.status, 2);
        EXPECT_NE(strict.err.find(module + " " + c.said), std::string::npos) << strict.err;
        EXPECT_EQ(access(s.path("strict.wav").c_str(), F_OK), -1);
    }

    const ToolRun whole_ = run({write(s, "whole.xm", whole), s.path("whole.wav"), "--strict"});
    EXPECT_EQ(whole_.status, 0);
    EXPECT_TRUE(whole_.err.empty()) << whole_.err;

    // 8 orders of 256 rows at speed 31 and 32 BPM: about 27 minutes each, never
    // moving back before the hour is up.
    XmModule endless;
    endless.speed = 31;
    endless.bpm = 32;
    endless.orders = std::vector<uint8_t>(8, 0);
    endless.patterns[0].rows = 256;
    const ToolRun capped = run({write(s, "endless.xm", endless.build()), s.path("hour.wav"), "--rate", "8000"});
    EXPECT_EQ(capped.status, 0) << capped.err;
    EXPECT_NE(capped.err.find("within an hour"), std::string::npos) << capped.err;
    EXPECT_EQ(readFileText(s.path("hour.wav")).size(), 44u + 8000u * 3600 * 4);

    const ToolRun folder = run({s.path(), s.path("x.wav")});
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.err.find("it is a folder, not a module"), std::string::npos) << folder.err;
}

TEST(Xm2wav, TraceFormat) {
    ScratchFolder s;
    XmModule m = twoOrders();
    m.channels = 2;
    m.speed = 2;
    m.instruments.push_back(XmInstrument{});
    m.cell(0, 0, 0) = {xmNote(4, 0), 1, 0, 0, 0};
    m.cell(0, 0, 1) = {xmNote(4, 0), 2, 0, 0, 0};
    const std::string module = write(s, "m.xm", m.build());
    const uint32_t frac = static_cast<uint32_t>((uint64_t(8362) << 32) / 44100);
    const std::string expected =
        "T 0 0 0 0 2 125 882 64\n"
        "C 0 0 1712 0 127 63 63 128 0 " +
        std::to_string(frac) +
        " 1.0\n"
        "C 1 1 1712 0 0 0 0 0 0 " +
        std::to_string(frac) +
        " E\n"
        "T 1 0 0 1 2 125 882 64\n"
        "C 0 0 1712 0 127 63 63 128 0 " +
        std::to_string(frac) +
        " 1.0\n"
        "C 1 1 1712 0 0 0 0 0 0 " +
        std::to_string(frac) + " -\n";
    const ToolRun mixed = run({"--trace", "2", module});
    ASSERT_EQ(mixed.status, 0) << mixed.err;
    EXPECT_EQ(mixed.out, expected);
    // Without mixing the empty sample is never stopped.
    const ToolRun replay = run({"--replay-trace", "2", module});
    ASSERT_EQ(replay.status, 0);
    std::string unmixed = expected;
    unmixed.replace(unmixed.rfind('-'), 1, "E");
    EXPECT_EQ(replay.out, unmixed);
}
