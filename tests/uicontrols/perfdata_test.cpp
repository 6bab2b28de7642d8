// The walk of the performance-data block, on blocks recorded in the documented layout
// (PERF_DATA_BLOCK, PERF_OBJECT_TYPE, PERF_COUNTER_DEFINITION, PERF_INSTANCE_DEFINITION,
// PERF_COUNTER_BLOCK), well-formed and malformed. Buffers end on a page with no access behind it,
// so reading a byte past the end stops the test.
#include "charts.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <winperf.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Array type PerfReadInstances fills, one entry per instance of the chosen object, in the order
// the block holds them.
typedef CArray<CPerfInstanceValue, const CPerfInstanceValue&> Found;

// One counter definition for the builder; size is the byte width of the value in every counter
// block, and with 4 only the low four bytes of the 64-bit value are written.
struct Counter {
    DWORD index;
    DWORD size;  // 4 or 8
};
// The name is written as a null-terminated UTF-16 string; values[i] goes to counter i, extra
// values are ignored and missing ones stay zero.
struct Instance {
    std::wstring name;
    std::vector<ULONGLONG> values;  // one per counter
};
// With noInstances the builder writes PERF_NO_INSTANCES, no instance definitions, and one counter
// block filled from the first instance's values, or all zeros when there is no instance.
struct Object {
    DWORD index;
    std::vector<Counter> counters;
    std::vector<Instance> instances;
    bool noInstances = false;
};

// Grows the string with zero bytes when the write runs past its end, so parts can be written ahead
// of or over earlier bytes.
void Put(std::string& b, size_t at, const void* p, size_t n)
{
    if (b.size() < at + n) b.resize(at + n);
    std::memcpy(&b[at], p, n);
}

// Builds a block as the system lays it out; offsets of the parts are recorded for the malformed cases.
class BlockBuilder {
public:
    // Appends the header, then per object its type header, its counter definitions, and either one
    // counter block or, per instance, a definition plus padded name followed by that instance's
    // counter block. The object header is written once to reserve its room and again when
    // DefinitionLength and TotalByteLength are known. Positions are appended to the public vectors
    // and are never cleared, so a builder holds the positions of every Build it ran.
    std::string Build(const std::vector<Object>& objects)
    {
        std::string b;
        PERF_DATA_BLOCK head{};
        // Four wide characters fill the 8-byte signature with no terminator.
        std::memcpy(head.Signature, L"PERF", 8);
        head.LittleEndian = 1;
        head.Version = 1;
        head.Revision = 1;
        head.HeaderLength = sizeof head;
        head.NumObjectTypes = static_cast<DWORD>(objects.size());
        // The tests expect these two back as time and freq: 5000000 ticks at 1000000 per second is
        // five seconds on the block's clock.
        head.PerfTime.QuadPart = 5000000;
        head.PerfFreq.QuadPart = 1000000;
        Put(b, 0, &head, sizeof head);
        for (const Object& o : objects) {
            size_t at = b.size();
            objectAt.push_back(at);
            PERF_OBJECT_TYPE t{};
            t.HeaderLength = sizeof t;
            t.ObjectNameTitleIndex = o.index;
            t.NumCounters = static_cast<DWORD>(o.counters.size());
            t.NumInstances = o.noInstances ? PERF_NO_INSTANCES : static_cast<LONG>(o.instances.size());
            t.CodePage = 0;
            Put(b, at, &t, sizeof t);
            // Counter offsets count from the start of the counter block and begin after its
            // ByteLength field; for the network object's widths 8, 8, 8 and 4 this gives offsets
            // 4, 12, 20 and 28, and offset ends at 32.
            DWORD offset = sizeof(PERF_COUNTER_BLOCK);
            std::vector<DWORD> offsets;
            for (const Counter& c : o.counters) {
                PERF_COUNTER_DEFINITION d{};
                d.ByteLength = sizeof d;
                d.CounterNameTitleIndex = c.index;
                d.CounterSize = c.size;
                d.CounterOffset = offset;
                offsets.push_back(offset);
                offset += c.size;
                counterDefAt.push_back(b.size());
                Put(b, b.size(), &d, sizeof d);
            }
            // Rounds up to a multiple of 8: the network object's 32 stays 32, a single 8-byte
            // counter's 4 + 8 = 12 becomes 16.
            const DWORD blockLength = (offset + 7) & ~7u;
            // Covers the object header and all counter definitions, so it is the distance from the
            // object to its first instance or counter block; it reaches the bytes only through the
            // second Put.
            t.DefinitionLength = static_cast<DWORD>(b.size() - at);
            // Appends a counter block of exactly blockLength bytes, zero-filled past its header,
            // then copies each value to its counter's offset, taking only as many bytes as the
            // counter is wide.
            auto counterBlock = [&](const std::vector<ULONGLONG>& values) {
                size_t cb = b.size();
                counterBlockAt.push_back(cb);
                PERF_COUNTER_BLOCK block{blockLength};
                Put(b, cb, &block, sizeof block);
                b.resize(cb + blockLength);
                for (size_t i = 0; i < o.counters.size() && i < values.size(); ++i)
                    Put(b, cb + offsets[i], &values[i], o.counters[i].size);
            };
            if (o.noInstances) {
                counterBlock(o.instances.empty() ? std::vector<ULONGLONG>() : o.instances[0].values);
            } else {
                for (const Instance& in : o.instances) {
                    size_t ia = b.size();
                    instanceAt.push_back(ia);
                    PERF_INSTANCE_DEFINITION id{};
                    // The name starts right after the fixed definition.
                    id.NameOffset = sizeof id;
                    // Length in bytes including the terminating null: "0" takes 4 bytes, "_Total"
                    // 14.
                    id.NameLength = static_cast<DWORD>((in.name.size() + 1) * 2);
                    // Rounded to 8 so each counter block starts 8-aligned; with the 24-byte
                    // definition, "0" gives 24 + 4 = 28, rounded to 32.
                    id.ByteLength = (id.NameOffset + id.NameLength + 7) & ~7u;
                    Put(b, ia, &id, sizeof id);
                    Put(b, ia + id.NameOffset, in.name.c_str(), id.NameLength);
                    // Adds the zero padding between the end of the name and the rounded length.
                    b.resize(ia + id.ByteLength);
                    counterBlock(in.values);
                }
            }
            // Spans from the object header to the end of its last counter block; the next object
            // starts right there.
            t.TotalByteLength = static_cast<DWORD>(b.size() - at);
            Put(b, at, &t, sizeof t);
        }
        // The block total is patched last, once every object has been appended.
        PERF_DATA_BLOCK* h = reinterpret_cast<PERF_DATA_BLOCK*>(&b[0]);
        h->TotalByteLength = static_cast<DWORD>(b.size());
        return b;
    }
    // Positions in write order across all objects: for NetworkMachine, counterDefAt holds one
    // processor entry then four network ones, and instanceAt and counterBlockAt two processor
    // entries then three network ones.
    std::vector<size_t> objectAt, counterDefAt, instanceAt, counterBlockAt;
};

// A copy of the bytes that ends right where a page without access begins.
class GuardedBuffer {
public:
    // Allocates whole pages plus one more, makes that last page inaccessible and places the bytes
    // so the final byte sits right before it. For 100 bytes: pages = 1 + 1 = 2, and the data
    // starts 100 bytes before the second page.
    explicit GuardedBuffer(const std::string& bytes)
    {
        const SIZE_T page = 4096;
        SIZE_T pages = (bytes.size() + page - 1) / page + 1;
        m_base = static_cast<BYTE*>(::VirtualAlloc(nullptr, pages * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        ::VirtualProtect(m_base + (pages - 1) * page, page, PAGE_NOACCESS, &old);
        // With no bytes this points at the inaccessible page itself, so any read of it stops the
        // test.
        m_data = m_base + (pages - 1) * page - bytes.size();
        if (!bytes.empty()) std::memcpy(m_data, bytes.data(), bytes.size());
        m_size = static_cast<DWORD>(bytes.size());
    }
    // Releases the whole reservation, the inaccessible page included.
    ~GuardedBuffer() { ::VirtualFree(m_base, 0, MEM_RELEASE); }
    const BYTE* data() const { return m_data; }
    DWORD size() const { return m_size; }

private:
    BYTE* m_base;
    BYTE* m_data;
    DWORD m_size;
};

// Overwrites sizeof(T) bytes in place; unlike Put it never grows the string, so the field must
// already lie inside it.
template <class T>
void Patch(std::string& b, size_t at, T value)
{
    std::memcpy(&b[at], &value, sizeof value);
}

// The network object comes second so the walk has to step over an earlier object; it has counters
// of two widths, a second instance whose values need more than 32 bits and a third instance with a
// non-ASCII name.
std::vector<Object> NetworkMachine()
{
    // A first object with one 8-byte counter and two instances, ahead of the network object.
    Object processor{238, {{6, 8}}, {{L"0", {111}}, {L"_Total", {222}}}};
    Object net{PERF_OBJECT_NETWORK_INTERFACE,
               {{PERF_COUNTER_BYTES_TOTAL, 8}, {PERF_COUNTER_BYTES_RECEIVED, 8}, {PERF_COUNTER_BYTES_SENT, 8}, {10, 4}},
               {{L"MS TCP Loopback interface", {1000, 600, 400, 7}},
                {L"Intel(R) PRO/1000 MT Network Connection", {0x123456789ULL, 0x100000000ULL, 0x23456789ULL, 9}},
                {L"Conexi\u00f3n de red inal\u00e1mbrica", {50, 20, 30, 1}}}};
    return {processor, net};
}

// Each network counter, the 4-byte one included, is read back for all three instances in block
// order, and time and freq come from the header's PerfTime and PerfFreq.
TEST(PerfData, FindsEveryInstanceWithTheChosenCounter)
{
    BlockBuilder bb;
    GuardedBuffer buf(bb.Build(NetworkMachine()));
    struct Row {
        DWORD counter;
        ULONGLONG values[3];
    } rows[] = {{PERF_COUNTER_BYTES_TOTAL, {1000, 0x123456789ULL, 50}},
                {PERF_COUNTER_BYTES_RECEIVED, {600, 0x100000000ULL, 20}},
                {PERF_COUNTER_BYTES_SENT, {400, 0x23456789ULL, 30}},
                {10, {7, 9, 1}}};
    for (const Row& row : rows) {
        Found found;
        LONGLONG time = 0, freq = 0;
        ASSERT_TRUE(PerfReadInstances(buf.data(), buf.size(), PERF_OBJECT_NETWORK_INTERFACE, row.counter, found, &time, &freq));
        ASSERT_EQ(3, found.GetSize());
        EXPECT_STREQ("MS TCP Loopback interface", found[0].strName);
        EXPECT_STREQ("Intel(R) PRO/1000 MT Network Connection", found[1].strName);
        EXPECT_STREQ("Conexión de red inalámbrica", found[2].strName);  // Unicode names in the ANSI code page
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(found[i].bHasValue);
            EXPECT_EQ(row.values[i], found[i].nValue) << "counter " << row.counter << " instance " << i;
        }
        EXPECT_EQ(5000000, time);
        EXPECT_EQ(1000000, freq);
    }
}

// A counter the object does not define still succeeds and lists every instance, each with
// bHasValue false.
TEST(PerfData, UnknownCounterListsInstancesWithoutValues)
{
    BlockBuilder bb;
    GuardedBuffer buf(bb.Build(NetworkMachine()));
    Found found;
    ASSERT_TRUE(PerfReadInstances(buf.data(), buf.size(), PERF_OBJECT_NETWORK_INTERFACE, 9999, found));
    ASSERT_EQ(3, found.GetSize());
    for (const CPerfInstanceValue& v : found) EXPECT_FALSE(v.bHasValue);
}

TEST(PerfData, MissingObjectAndEmptyBlockFindNothing)
{
    BlockBuilder a;
    // A block holding only the first object, so the network object is absent.
    GuardedBuffer other(a.Build({NetworkMachine()[0]}));
    Found found;
    EXPECT_FALSE(PerfReadInstances(other.data(), other.size(), PERF_OBJECT_NETWORK_INTERFACE, PERF_COUNTER_BYTES_TOTAL, found));
    EXPECT_EQ(0, found.GetSize());

    // What Wine answers: a block header and no objects.
    BlockBuilder b;
    GuardedBuffer empty(b.Build({}));
    EXPECT_FALSE(PerfReadInstances(empty.data(), empty.size(), PERF_OBJECT_NETWORK_INTERFACE, PERF_COUNTER_BYTES_TOTAL, found));

    // Zero length with a pointer onto the inaccessible page: the reader must not touch it.
    GuardedBuffer nothing(std::string{});
    EXPECT_FALSE(PerfReadInstances(nothing.data(), 0, PERF_OBJECT_NETWORK_INTERFACE, PERF_COUNTER_BYTES_TOTAL, found));
    // A null pointer must be refused even with a nonzero size.
    EXPECT_FALSE(PerfReadInstances(nullptr, 100, PERF_OBJECT_NETWORK_INTERFACE, PERF_COUNTER_BYTES_TOTAL, found));

    std::string bad = b.Build({});
    // Changing the first signature byte must make the block unreadable.
    bad[0] = 'X';
    GuardedBuffer badSig(bad);
    EXPECT_FALSE(PerfReadInstances(badSig.data(), badSig.size(), PERF_OBJECT_NETWORK_INTERFACE, PERF_COUNTER_BYTES_TOTAL, found));
}

// A PERF_NO_INSTANCES object yields exactly one entry, taken from its single counter block.
TEST(PerfData, SingleInstanceObject)
{
    // The trailing true sets noInstances; the unnamed instance only supplies the value 4242 for
    // the 4-byte counter.
    Object o{PERF_OBJECT_NETWORK_INTERFACE, {{PERF_COUNTER_BYTES_TOTAL, 4}}, {{L"", {4242}}}, true};
    BlockBuilder bb;
    GuardedBuffer buf(bb.Build({o}));
    Found found;
    ASSERT_TRUE(PerfReadInstances(buf.data(), buf.size(), PERF_OBJECT_NETWORK_INTERFACE, PERF_COUNTER_BYTES_TOTAL, found));
    ASSERT_EQ(1, found.GetSize());
    EXPECT_TRUE(found[0].bHasValue);
    EXPECT_EQ(4242u, found[0].nValue);
}

// Malformed blocks: each case damages one field of a well-formed block.
struct Damage {
    const char* name;
    void (*apply)(std::string& b, const BlockBuilder& bb);
    bool found;          // the object is still reported
    int instances;       // instances read before the damage
};

// Indexes into the recorded positions: objectAt[1] is the network object, counterDefAt[1] its
// first counter rather than the sent counter that is read, instanceAt[3] and counterBlockAt[3]
// belong to its second instance, counterBlockAt[4] to its third; hence the counts 1 and 2.
const Damage kDamages[] = {
    {"total length past the end is cut to the buffer",
     [](std::string& b, const BlockBuilder&) { Patch<DWORD>(b, offsetof(PERF_DATA_BLOCK, TotalByteLength), 0x7FFFFFFF); },
     true, 3},
    {"header length past the end",
     [](std::string& b, const BlockBuilder&) { Patch<DWORD>(b, offsetof(PERF_DATA_BLOCK, HeaderLength), 0xFFFFFFF0); },
     false, 0},
    {"more objects claimed than present",
     [](std::string& b, const BlockBuilder&) { Patch<DWORD>(b, offsetof(PERF_DATA_BLOCK, NumObjectTypes), 1000); },
     true, 3},
    {"first object of length zero",
     [](std::string& b, const BlockBuilder& bb) { Patch<DWORD>(b, bb.objectAt[0] + offsetof(PERF_OBJECT_TYPE, TotalByteLength), 0); },
     false, 0},
    {"first object longer than the buffer",
     [](std::string& b, const BlockBuilder& bb) {
         // Added to the object's offset this length overflows 32 bits; the network object must not
         // be reported.
         Patch<DWORD>(b, bb.objectAt[0] + offsetof(PERF_OBJECT_TYPE, TotalByteLength), 0xFFFFFF00);
     },
     false, 0},
    {"network object longer than the buffer",
     [](std::string& b, const BlockBuilder& bb) {
         // Measured from the network object's own start, a length of the whole buffer runs past
         // the end.
         Patch<DWORD>(b, bb.objectAt[1] + offsetof(PERF_OBJECT_TYPE, TotalByteLength), static_cast<DWORD>(b.size()));
     },
     false, 0},
    {"counter definition of length zero",
     [](std::string& b, const BlockBuilder& bb) { Patch<DWORD>(b, bb.counterDefAt[1] + offsetof(PERF_COUNTER_DEFINITION, ByteLength), 0); },
     true, 3},
    {"counter offset past its counter block",
     [](std::string& b, const BlockBuilder& bb) {
         // This is the bytes-total counter, not the sent counter read here, so all three instances
         // still come back.
         Patch<DWORD>(b, bb.counterDefAt[1] + offsetof(PERF_COUNTER_DEFINITION, CounterOffset), 0x7FFFFFF0);
     },
     true, 3},
    {"definition length past the object",
     [](std::string& b, const BlockBuilder& bb) {
         // The object is still found but no instance is read when the definitions seem to run past
         // it.
         Patch<DWORD>(b, bb.objectAt[1] + offsetof(PERF_OBJECT_TYPE, DefinitionLength), 0xFFFFFFF0);
     },
     true, 0},
    {"more instances claimed than present",
     [](std::string& b, const BlockBuilder& bb) { Patch<LONG>(b, bb.objectAt[1] + offsetof(PERF_OBJECT_TYPE, NumInstances), 100000); },
     true, 3},
    {"second instance of length zero",
     [](std::string& b, const BlockBuilder& bb) {
         // The network object's second instance; only the first comes back.
         Patch<DWORD>(b, bb.instanceAt[3] + offsetof(PERF_INSTANCE_DEFINITION, ByteLength), 0);
     },
     true, 1},
    {"second instance longer than its object",
     [](std::string& b, const BlockBuilder& bb) {
         // Same instance, now claiming to run far past its object: again only the first is read.
         Patch<DWORD>(b, bb.instanceAt[3] + offsetof(PERF_INSTANCE_DEFINITION, ByteLength), 0x7FFFFFF0);
     },
     true, 1},
    {"name past the instance leaves the name empty",
     [](std::string& b, const BlockBuilder& bb) {
         // Only the name length is broken, so all three instances are still listed.
         Patch<DWORD>(b, bb.instanceAt[3] + offsetof(PERF_INSTANCE_DEFINITION, NameLength), 0xFFFFFFF0);
     },
     true, 3},
    {"counter block of length zero",
     [](std::string& b, const BlockBuilder& bb) { Patch<DWORD>(b, bb.counterBlockAt[3], 0); }, true, 1},
    {"counter block past the end",
     [](std::string& b, const BlockBuilder& bb) { Patch<DWORD>(b, bb.counterBlockAt[4], 0x7FFFFFF0); }, true, 2},
};

// Parameterised fixture: one run for each entry of kDamages.
class PerfDamageTest : public ::testing::TestWithParam<Damage> {};

TEST_P(PerfDamageTest, StopsAtTheDamageWithoutReadingOutside)
{
    const Damage& d = GetParam();
    BlockBuilder bb;
    std::string bytes = bb.Build(NetworkMachine());
    // Instance and counter-block positions: 2 of the processor object, then 3 of the network object.
    ASSERT_EQ(5u, bb.instanceAt.size());
    // The block is damaged before it is copied, so the damaged copy still ends against the
    // inaccessible page.
    d.apply(bytes, bb);
    GuardedBuffer buf(bytes);
    Found found;
    // The double negation turns the call's result into a bool for the comparison.
    EXPECT_EQ(d.found, !!PerfReadInstances(buf.data(), buf.size(), PERF_OBJECT_NETWORK_INTERFACE, PERF_COUNTER_BYTES_SENT,
                                           found))
        << d.name;
    EXPECT_EQ(d.instances, found.GetSize()) << d.name;
}

// One test instance per damage case.
INSTANTIATE_TEST_SUITE_P(Malformed, PerfDamageTest, ::testing::ValuesIn(kDamages));

// Every prefix from zero bytes to the whole block ends against the inaccessible page; none may
// stop the test or list more than the three instances, and only the full block must list all
// three.
TEST(PerfData, EveryTruncationOfABlockIsSafe)
{
    BlockBuilder bb;
    std::string bytes = bb.Build(NetworkMachine());
    for (size_t n = 0; n <= bytes.size(); ++n) {
        std::string cut = bytes.substr(0, n);
        GuardedBuffer buf(cut);
        Found found;
        PerfReadInstances(buf.data(), buf.size(), PERF_OBJECT_NETWORK_INTERFACE, PERF_COUNTER_BYTES_TOTAL, found);
        ASSERT_LE(found.GetSize(), 3) << n;
        if (n == bytes.size()) {
            EXPECT_EQ(3, found.GetSize());
        }
    }
}

// 2000 rounds of one to six random byte overwrites; the only check is that no read leaves the
// buffer. The fixed seed repeats the same damages on every run.
TEST(PerfData, RandomDamageIsSafe)
{
    BlockBuilder bb;
    const std::string bytes = bb.Build(NetworkMachine());
    unsigned seed = 12345;
    auto next = [&seed] {
        // Linear congruential step modulo 2^32; the 24 bits above the lowest 8 are returned.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFFFF;
    };
    for (int round = 0; round < 2000; ++round) {
        std::string b = bytes;
        int flips = 1 + next() % 6;
        for (int i = 0; i < flips; ++i) {
            // b is never empty here, so the modulo is defined.
            size_t at = next() % b.size();
            b[at] = static_cast<char>(next() & 0xFF);
        }
        GuardedBuffer buf(b);
        Found found;
        PerfReadInstances(buf.data(), buf.size(), PERF_OBJECT_NETWORK_INTERFACE, PERF_COUNTER_BYTES_TOTAL, found);
    }
    SUCCEED();
}

// Worked rows: (3048 - 1000) bytes over (1000000 - 0) / 1000000 = 1 s gives 2048, over half a
// second 4096; 0x400 = 1024 over (20 - 10) / 10 = 1 s gives 1024; a falling counter, equal times
// or a zero frequency give 0.
TEST(PerfData, RateOfAByteCounter)
{
    struct Row {
        ULONGLONG prev;
        LONGLONG prevTime;
        ULONGLONG value;
        LONGLONG time;
        LONGLONG freq;
        double rate;
    } rows[] = {
        {1000, 0, 3048, 1000000, 1000000, 2048.0},         // 2048 bytes in one second
        {1000, 0, 3048, 500000, 1000000, 4096.0},          // ... in half a second
        {0x100000000ULL, 10, 0x100000400ULL, 20, 10, 1024.0},  // 64-bit counters
        {5000, 0, 4000, 1000, 1000, 0.0},                  // the counter went back (interface reset)
        {1000, 100, 2000, 100, 1000, 0.0},                 // no time passed
        {1000, 0, 2000, 100, 0, 0.0},                      // no frequency
    };
    for (const Row& r : rows) EXPECT_DOUBLE_EQ(r.rate, PerfRate(r.prev, r.prevTime, r.value, r.time, r.freq));
}

// Wine's performance data holds no objects: the reader finds no interface and gives no reading.
TEST(NetTrafficReader, SystemWithoutPerformanceDataGivesNoReading)
{
    CArray<BYTE, BYTE> block;
    LONG rc = CNetTrafficReader::ReadBlock(block);
    CNetTrafficReader reader;
    int interfaces = reader.GetInterfaces();
    double value = -1;
    // Only checked where the system has no network performance data.
    if (rc == ERROR_SUCCESS && interfaces > 0) GTEST_SKIP() << "this system gives network performance data";
    EXPECT_EQ(0, interfaces);
    // With no interface, GetTraffic fails and leaves the value untouched.
    EXPECT_FALSE(reader.GetTraffic(0, 0, value));
    EXPECT_EQ(-1, value);
}

// Pins the counter index used for each of the traffic types 0, 1 and 2.
TEST(NetTrafficReader, CountersOfTheTrafficTypes)
{
    EXPECT_EQ(388u, CNetTrafficReader::CounterOf(0));
    EXPECT_EQ(264u, CNetTrafficReader::CounterOf(1));
    EXPECT_EQ(506u, CNetTrafficReader::CounterOf(2));
}

}  // namespace

namespace {
// Recorded blocks handed out one per read, as the system would answer successive reads.
std::vector<std::string> g_blocks;
// Index of the next block RecordedBlocks hands out.
size_t g_nextBlock = 0;
// Copies the next recorded block into buf and advances; once all are used it returns
// ERROR_FILE_NOT_FOUND and leaves buf as it was, which the reader sees as a failed read.
LONG RecordedBlocks(CArray<BYTE, BYTE>& buf)
{
    if (g_nextBlock >= g_blocks.size()) return ERROR_FILE_NOT_FOUND;
    const std::string& b = g_blocks[g_nextBlock++];
    buf.SetSize(static_cast<int>(b.size()));
    std::memcpy(buf.GetData(), b.data(), b.size());
    return ERROR_SUCCESS;
}

// The NetworkMachine block with the first network instance's first counter set and the header
// clock patched, so successive blocks differ only in clock and that counter.
std::string NetworkBlockAt(LONGLONG perfTime, ULONGLONG loopbackTotal)
{
    std::vector<Object> objects = NetworkMachine();
    objects[1].instances[0].values[0] = loopbackTotal;
    BlockBuilder bb;
    std::string b = bb.Build(objects);
    Patch<LONGLONG>(b, offsetof(PERF_DATA_BLOCK, PerfTime), perfTime);
    return b;
}

// SetUp empties the queue and installs RecordedBlocks, keeping the previous source; TearDown puts
// it back so later tests read through it again.
class RecordedReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_blocks.clear();
        g_nextBlock = 0;
        m_prev = CNetTrafficReader::SetBlockSource(RecordedBlocks);
    }
    void TearDown() override { CNetTrafficReader::SetBlockSource(m_prev); }
    CNetTrafficReader::BLOCKSOURCEFN m_prev = nullptr;
};
}  // namespace

// The block Wine answers with (a header and no objects), or no block at all: no data, which the
// traffic graph shows as such rather than as a rate of 0.
TEST_F(RecordedReader, EmptyBlockOrFailedReadMeansNoData)
{
    BlockBuilder bb;
    g_blocks = {bb.Build({}), NetworkBlockAt(5000000, 1000)};
    g_blocks[1].resize(sizeof(PERF_DATA_BLOCK));  // header only: NumObjectTypes says 2, nothing follows
    CNetTrafficReader reader;
    double value = -1;
    // First a block with no objects, then a header alone, then no block: each read gives no data,
    // and value stays -1.
    EXPECT_EQ(TRAFFIC_NO_DATA, reader.Read(0, 0, value));
    EXPECT_EQ(TRAFFIC_NO_DATA, reader.Read(0, 0, value));
    EXPECT_EQ(TRAFFIC_NO_DATA, reader.Read(0, 0, value)) << "the read itself fails";
    EXPECT_EQ(-1, value);
}

// Two readings two seconds apart (by the block's own clock) give the counter's rise per second.
TEST_F(RecordedReader, TwoReadingsGiveARate)
{
    // Traced: (5096 - 1000) = 4096 bytes over (7000000 - 5000000) / 1000000 = 2 s gives 2048; the
    // next block keeps 5096 one second later, giving 0.
    g_blocks = {NetworkBlockAt(5000000, 1000), NetworkBlockAt(7000000, 5096), NetworkBlockAt(8000000, 5096)};
    CNetTrafficReader reader;
    double value = -1;
    // The first reading has nothing to compare with, so no value is written.
    EXPECT_EQ(TRAFFIC_FIRST, reader.Read(0, 0, value));
    EXPECT_EQ(-1, value);
    EXPECT_EQ(TRAFFIC_RATE, reader.Read(0, 0, value));
    EXPECT_DOUBLE_EQ(2048.0, value);
    EXPECT_EQ(TRAFFIC_RATE, reader.Read(0, 0, value));
    EXPECT_DOUBLE_EQ(0.0, value) << "a measured silence is a rate of 0";
    EXPECT_EQ(TRAFFIC_NO_DATA, reader.Read(7, 0, value)) << "no more blocks";
}

// The network object has instances 0 to 2; with index 3 both reads report TRAFFIC_FIRST, none a
// rate, and value is never written.
TEST_F(RecordedReader, InterfacePastTheListGivesNoRate)
{
    g_blocks = {NetworkBlockAt(5000000, 1000), NetworkBlockAt(7000000, 5096)};
    CNetTrafficReader reader;
    double value = -1;
    EXPECT_EQ(TRAFFIC_FIRST, reader.Read(3, 0, value));
    EXPECT_EQ(TRAFFIC_FIRST, reader.Read(3, 0, value));
    EXPECT_EQ(-1, value);
}
