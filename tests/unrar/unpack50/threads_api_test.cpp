// A compressed RAR 5 entry across volumes, through the C API with one decoding thread and with
// two, chosen by the environment or by RARSetThreads: the same codes, and the same callbacks in
// the same order, on the calling thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <libdeflate.h>

#include "process_threads.h"
#include "rar5_encoder.h"
#include "rar_writer.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;

namespace {

// What the callbacks saw, in order, and on which threads.
std::vector<std::string> seen;
std::set<std::thread::id> callbackThreads;
std::size_t refuseDataAfter = 0;  // 0: never
std::size_t dataSeen = 0;
int mostThreads = 0;  // threads of the process while data came

int onChangeVolume(char* name, int mode) {
    seen.push_back("volume " + std::filesystem::path(name).filename().string() + " " + std::to_string(mode));
    callbackThreads.insert(std::this_thread::get_id());
    return mode == RAR_VOL_ASK ? -1 : 1;
}

int onData(unsigned char* data, int size) {
    std::uint32_t crc = libdeflate_crc32(0, data, static_cast<std::size_t>(size));
    seen.push_back("data " + std::to_string(size) + " " + std::to_string(crc));
    callbackThreads.insert(std::this_thread::get_id());
    dataSeen += static_cast<std::size_t>(size);
    mostThreads = std::max(mostThreads, threadsOfThisProcess());
    return refuseDataAfter != 0 && dataSeen > refuseDataAfter ? -1 : 1;
}

// Prose-like bytes, so the entry packs to about a third.
std::string sample(std::size_t n) {
    std::mt19937 rng(5);
    const char* words[] = {"volume ", "thread ", "symbol ", "window\n", "block, ", "match. ", "literal "};
    std::string s;
    while (s.size() < n) s += words[rng() % 7];
    s.resize(n);
    return s;
}

struct Damage {
    const char* name;
    std::function<void(const std::vector<std::string>& volumes)> apply;
    std::size_t refuseAfter = 0;
};

void flipByte(const std::string& path, std::size_t at) {
    std::string bytes = readFile(path);
    bytes[at] = static_cast<char>(bytes[at] ^ 0x21);
    writeFile(path, bytes);
}

const Damage kDamages[] = {
    {"None", [](const auto&) {}},
    {"MissingVolume", [](const auto& v) { std::remove(v[3].c_str()); }},
    {"SpoiledVolume", [](const auto& v) { flipByte(v[2], 20000); }},
    {"ShortVolume", [](const auto& v) { std::filesystem::resize_file(v[4], 10000); }},
    {"CancelledByTheCallback", [](const auto&) {}, 1500000},
};

struct Outcome {
    std::vector<int> codes;
    std::vector<std::string> seen;
    int mostThreads = 0;
};

// Tests the set whose first volume is `first`, with ZANDRI_UNRAR_THREADS at `environment` and,
// unless 0, RARSetThreads(handleThreads).
Outcome testSet(const std::string& first, const char* environment, int handleThreads, std::size_t refuseAfter = 0) {
    setenv("ZANDRI_UNRAR_THREADS", environment, 1);
    seen.clear();
    dataSeen = 0;
    mostThreads = 0;
    refuseDataAfter = refuseAfter;
    Outcome o;
    HANDLE h = openArchive(first, RAR_OM_EXTRACT);
    EXPECT_NE(h, nullptr);
    if (!h) return o;
    RARSetChangeVolProc(h, onChangeVolume);
    RARSetProcessDataProc(h, onData);
    if (handleThreads != 0) RARSetThreads(h, handleThreads);
    RARHeaderData header{};
    int rc;
    while ((rc = RARReadHeader(h, &header)) == ERAR_SUCCESS) o.codes.push_back(RARProcessFile(h, RAR_TEST, nullptr, nullptr));
    o.codes.push_back(rc);
    RARCloseArchive(h);
    o.seen = seen;
    o.mostThreads = mostThreads;
    return o;
}

// A set of volumes of 30,000 bytes: a RAR 5 entry of 1.5 MiB, packed, and a stored one.
std::vector<std::string> writeSet(const TempDir& dir) {
    const std::string data = sample(3 << 19);
    rar5test::Encoder encoder({.dictionaryLog = 20});
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.volumeSize = 30000;
    layout.entries.push_back({.name = "prose.txt",
                              .data = encoder.compress(data, false),
                              .declaredSize = data.size(),
                              .method = 0x33,
                              .crc = libdeflate_crc32(0, data.data(), data.size()),
                              .dictionaryBits = encoder.dictionaryBits()});
    layout.entries.push_back({.name = "after.txt", .data = "stored"});
    return writeArchive(dir / "set.rar", layout);
}

class ThreadsThroughTheApi : public testing::TestWithParam<Damage> {
protected:
    TempDir dir;
};

TEST_P(ThreadsThroughTheApi, CallbacksAndCodesAsWithOneThread) {
    std::vector<std::string> volumes = writeSet(dir);
    ASSERT_GE(volumes.size(), 6u);
    GetParam().apply(volumes);

    callbackThreads.clear();
    const std::size_t refuse = GetParam().refuseAfter;
    Outcome one = testSet(volumes[0], "1", 0, refuse);
    for (Outcome two : {testSet(volumes[0], "2", 0, refuse), testSet(volumes[0], "1", 2, refuse)}) {
        EXPECT_EQ(two.codes, one.codes);
        EXPECT_EQ(two.seen, one.seen);
    }
    EXPECT_EQ(callbackThreads, std::set<std::thread::id>{std::this_thread::get_id()});
    if (std::string(GetParam().name) == "None") {
        EXPECT_EQ(one.codes, (std::vector<int>{ERAR_SUCCESS, ERAR_SUCCESS, ERAR_END_ARCHIVE}));
    } else {
        EXPECT_NE(one.codes[0], ERAR_SUCCESS);
    }
}

INSTANTIATE_TEST_SUITE_P(Each, ThreadsThroughTheApi, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ThreadsOfAHandle, GoBeforeTheEnvironment) {
    TempDir dir;
    std::vector<std::string> volumes = writeSet(dir);
    // Other libraries may keep threads of their own (a checksum's pool): what one decoding thread
    // sees is the base.
    const int one = testSet(volumes[0], "1", 0).mostThreads;
    EXPECT_GT(testSet(volumes[0], "1", 2).mostThreads, one);
    EXPECT_EQ(testSet(volumes[0], "2", 1).mostThreads, one);
    EXPECT_GT(testSet(volumes[0], "2", 0).mostThreads, one);
}

}  // namespace
