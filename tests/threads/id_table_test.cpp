// The table that holds the model records and the byte buffers (kaz/runtime/id_table.h): threads that
// look ids up while another thread adds them find each record whole or not at all, in every chunk
// as it is made, and the ids come out in order, never reused. The cases are how far the ids go.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <kaz/runtime/id_table.h>

namespace kaz_test {
namespace {

struct Record {
    std::array<std::uint64_t, 4> values;
    explicit Record(std::uint64_t v) : values{v, 3 * v + 1, 5 * v + 2, 7 * v + 3} {}
    bool whole(std::uint64_t v) const { return values == Record(v).values; }
};
using Table = rt::detail::IdTable<Record>;

constexpr int kReaders = 4;

struct Case {
    const char* name;
    int ids;
};

const Case kCases[] = {
    {"WithinTheFirstChunk", 1000},
    {"IntoAThirdChunk", 2 * static_cast<int>(Table::kChunkSize) + 100},
};

class IdTableTest : public ::testing::TestWithParam<Case> {};

TEST_P(IdTableTest, LookupsBesideAddsFindWholeRecords) {
    const int ids = GetParam().ids;
    const auto table = std::make_unique<Table>();  // its chunk places take a megabyte
    std::vector<int> broken(kReaders, 0);
    std::vector<std::thread> readers;
    for (int n = 0; n < kReaders; ++n) {
        readers.emplace_back([&, n] {
            // Each id, waited for until it is there; an id past the last one added names nothing.
            for (int id = 0; id < ids; ++id) {
                const Record* r = nullptr;
                while ((r = table->get(id)) == nullptr) std::this_thread::yield();
                broken[static_cast<std::size_t>(n)] += !r->whole(static_cast<std::uint64_t>(id));
            }
            broken[static_cast<std::size_t>(n)] += table->get(ids) != nullptr;
        });
    }
    int misnumbered = 0;
    for (int id = 0; id < ids; ++id) {
        auto record = std::make_unique<Record>(static_cast<std::uint64_t>(id));
        misnumbered += table->add(record) != id || record != nullptr;
    }
    for (std::thread& t : readers) t.join();

    EXPECT_EQ(misnumbered, 0);
    for (int n = 0; n < kReaders; ++n) EXPECT_EQ(broken[static_cast<std::size_t>(n)], 0) << "reader " << n;
    EXPECT_EQ(table->live(), ids);
    // Taken out, an id names nothing, and is not given again.
    EXPECT_TRUE(table->take(ids / 2)->whole(static_cast<std::uint64_t>(ids / 2)));
    EXPECT_EQ(table->get(ids / 2), nullptr);
    EXPECT_EQ(table->take(ids / 2), nullptr);
    auto next = std::make_unique<Record>(0);
    EXPECT_EQ(table->add(next), ids);
    EXPECT_EQ(table->live(), ids);
}

INSTANTIATE_TEST_SUITE_P(Ids, IdTableTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kaz_test
