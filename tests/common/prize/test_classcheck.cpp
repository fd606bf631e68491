// The class check's two ways of cutting pages, over one list with filtered
// bets: by rows of the view's order, or by the list's pages of bet numbers,
// each against a plain walk of the list.
#include "common/betlist/betlist.h"
#include "common/betlist/generate.h"
#include "common/prize/classcheck.h"

#include <gtest/gtest.h>

#include <vector>

using namespace common::prize;
using betlist::Packed;

namespace {

// Every bet of five digits (100000), every third one filtered.
std::shared_ptr<const ClassCheck> checkOfFiveDigits() {
    std::vector<std::vector<int>> digits(5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    auto built = betlist::build(QStringLiteral("zuhe"), betlist::Shape::digits(5), betlist::digitChoices(digits),
                                nullptr, {}, false);
    EXPECT_TRUE(built.ok());
    betlist::BetList& list = *built.list;
    betlist::Edit e(list);
    e.pass([](betlist::ChunkCursor& cur) {
        std::uint64_t* ex = cur.put(betlist::Flag::Excluded);
        for (std::uint32_t i = 0; i < cur.count; ++i)
            if ((cur.firstIdx + i) % 3 == 0) ex[i / 64] |= std::uint64_t{1} << (i % 64);
    });
    EXPECT_TRUE(list.commit(e).ok());
    // The class is the last digit.
    return ClassCheck::run(list, 10, [](Packed bet) { return int(betlist::place(bet, 4)); });
}

}  // namespace

TEST(ClassCheckPages, ByRowsOrByBetNumbers) {
    const auto check = checkOfFiveDigits();
    ASSERT_TRUE(check);
    for (const Side side : {Side::Remaining, Side::Filtered}) {
        std::vector<long long> listOrder, best;
        for (long long idx = 1; idx <= check->list().size(); ++idx)
            if ((idx % 3 == 0) == (side == Side::Filtered)) listOrder.push_back(idx);
        for (int cls = 9; cls >= 0; --cls)
            for (long long idx : listOrder)
                if (betlist::place(check->list().bet(idx), 4) == cls) best.push_back(idx);

        for (long long page = 1; page <= 10; ++page) {
            const long long first = (page - 1) * betlist::PageSize;
            // Rows: the page-th run of PageSize rows of the view's order.
            for (const Order order : {Order::List, Order::BestFirst}) {
                const std::vector<long long>& all = order == Order::List ? listOrder : best;
                const ClassCheck::View rows{side, order, page, Paging::Rows};
                const long long want = std::clamp<long long>((long long)all.size() - first, 0, betlist::PageSize);
                ASSERT_EQ(check->rowCount(rows), want) << page;
                for (long long r = 0; r < want; r += 97) ASSERT_EQ(check->rowIdx(rows, r), all[size_t(first + r)]);
            }
            // Bet numbers: the side's bets numbered within the list's page, in list order whatever the order.
            std::vector<long long> inPage;
            for (long long idx : listOrder)
                if (idx > first && idx <= first + betlist::PageSize) inPage.push_back(idx);
            for (const Order order : {Order::List, Order::BestFirst}) {
                const ClassCheck::View numbers{side, order, page, Paging::Idx};
                ASSERT_EQ(check->rowCount(numbers), (long long)inPage.size()) << page;
                for (size_t r = 0; r < inPage.size(); r += 97)
                    ASSERT_EQ(check->rowIdx(numbers, (long long)r), inPage[r]);
                EXPECT_EQ(check->rowIdx(numbers, (long long)inPage.size() - 1), inPage.back());
                EXPECT_EQ(check->rowIdx(numbers, (long long)inPage.size()), 0);
            }
            EXPECT_EQ(check->rank(side, first + 1),
                      (long long)(std::lower_bound(listOrder.begin(), listOrder.end(), first + 1) - listOrder.begin()));
        }
        // Past either end: no rows.
        for (const Paging paging : {Paging::Rows, Paging::Idx})
            for (long long page : {0LL, -2LL, 12LL, 1LL << 60})
                EXPECT_EQ(check->rowCount({side, Order::List, page, paging}), 0) << page;
    }
}
