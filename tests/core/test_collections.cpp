/*
 * Tests the container types. TObjectStore is an owning pointer array with a cursor that grows from
 * ten slots. TSortedCollection keeps items in the order set by a subclass's KeyOf and compare,
 * with optional duplicates or arrival order. The tests also cover the case-insensitive string sets
 * and MemoryPool, which serves allocations out of blocks. Tracked counts live objects, so each
 * test can check which operations free an item and which hand it back. The cursor is shared state:
 * lookups, indexing and insertion move it, and DestroyCurrent and RemoveCurrent act wherever it
 * stands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/memorypool.h"
#include "core/objectstore.h"
#include "core/sortedcollection.h"
#include "core/stringcollections.h"

namespace {

// Counts destructions so ownership mistakes (double free, leak, freeing a
// removed item) show up as wrong numbers, not only under the sanitizer.
struct Tracked {
    // The count is static, so it builds up across tests; the test that checks it resets it first.
    static int alive;
    int value;
    explicit Tracked(int v) : value(v) { ++alive; }
    ~Tracked() { --alive; }
};
int Tracked::alive = 0;

// Reads the values through the store's iterator, in stored order.
std::vector<int> Values(TObjectStore<Tracked>& store) {
    std::vector<int> out;
    for (Tracked* t : store)
        out.push_back(t->value);
    return out;
}

TEST(ObjectStore, GrowsByThirteenTenths) {
    TObjectStore<Tracked> store;
    std::vector<int> capacities;
    for (int i = 0; i < 27; ++i) {
        store.AddObject(new Tracked(i));
        // Each distinct capacity is recorded. Growth multiplies by 1.3 and truncates, so 16
        // becomes 20 (from 20.8) and 26 becomes 33 (from 33.8).
        if (capacities.empty() || capacities.back() != store.Capacity())
            capacities.push_back(store.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{10, 13, 16, 20, 26, 33}));
    EXPECT_EQ(store.Count(), 27);
    // AddObject leaves the cursor on the item just added, index 26 of 27.
    EXPECT_EQ(store.CurrentIndex(), 26);
    // The items survived every reallocation in order.
    std::vector<int> expected;
    for (int i = 0; i < 27; ++i)
        expected.push_back(i);
    EXPECT_EQ(Values(store), expected);
}

TEST(ObjectStore, EleventhItemGrowsToThirteenAndFourteenthToSixteen) {
    TObjectStore<Tracked> store;
    for (int i = 0; i < 10; ++i)
        store.AddObject(new Tracked(i));
    EXPECT_EQ(store.Capacity(), 10);
    // The eleventh item does not fit in ten slots. Capacity grows only when full, so the twelfth
    // and thirteenth items still fit in 13.
    store.AddObject(new Tracked(10));
    EXPECT_EQ(store.Capacity(), 13);
    for (int i = 11; i < 13; ++i)
        store.AddObject(new Tracked(i));
    EXPECT_EQ(store.Capacity(), 13);
    store.AddObject(new Tracked(13));
    EXPECT_EQ(store.Capacity(), 16);
}

TEST(ObjectStore, CursorWalk) {
    TObjectStore<Tracked> store;
    // An empty store gives null from both ends rather than failing.
    EXPECT_EQ(store.GetFirst(), nullptr);
    EXPECT_EQ(store.GetLast(), nullptr);
    for (int i = 0; i < 3; ++i)
        store.AddObject(new Tracked(i));
    EXPECT_EQ(store.GetFirst()->value, 0);
    EXPECT_EQ(store.GetNext()->value, 1);
    EXPECT_EQ(store.GetNext()->value, 2);
    EXPECT_EQ(store.GetNext(), nullptr);
    EXPECT_EQ(store.GetNext(), nullptr);  // stays beyond the end
    EXPECT_EQ(store.GetLast()->value, 2);
    EXPECT_EQ(store.GetPrevious()->value, 1);
    EXPECT_EQ(store.GetPrevious()->value, 0);
    EXPECT_EQ(store.GetPrevious(), nullptr);
    EXPECT_EQ(store.GetNext()->value, 0);  // and walks back in from before the first
    // Indexing moves the cursor as well as reading, and indexes outside 0..Count-1 give null.
    EXPECT_EQ(store[1]->value, 1);
    EXPECT_EQ(store.CurrentIndex(), 1);
    EXPECT_EQ(store[3], nullptr);
    EXPECT_EQ(store[-1], nullptr);
    // The const overload reads the same items.
    const TObjectStore<Tracked>& cstore = store;
    EXPECT_EQ(cstore[2]->value, 2);
}

TEST(ObjectStore, InsertAtCurrentClamped) {
    TObjectStore<Tracked> store;
    store.InsertObject(new Tracked(1));  // current -1 clamps to 0
    store.AddObject(new Tracked(3));
    store.SetCurrentIndex(1);
    // Inserting at the cursor shifts the item there and the ones after it to the right, and the
    // cursor stays on the inserted item.
    store.InsertObject(new Tracked(2));
    EXPECT_EQ(store.CurrentIndex(), 1);
    store.SetCurrentIndex(99);
    store.InsertObject(new Tracked(4));  // clamps to count: appends
    EXPECT_EQ(store.CurrentIndex(), 3);
    EXPECT_EQ(Values(store), (std::vector<int>{1, 2, 3, 4}));
}

TEST(ObjectStore, DestroyAndRemoveOwnership) {
    Tracked::alive = 0;
    {
        TObjectStore<Tracked> store;
        for (int i = 0; i < 4; ++i)
            store.AddObject(new Tracked(i));
        // This indexes only to place the cursor on item 1.
        store[1];
        // DestroyCurrent deletes the item and closes the gap, so the cursor index now names the
        // item that followed.
        store.DestroyCurrent();
        EXPECT_EQ(Tracked::alive, 3);
        EXPECT_EQ(store.GetCurrent()->value, 2);  // the item that followed

        // RemoveCurrent takes the item out without deleting it, so the caller must delete it.
        Tracked* removed = store.RemoveCurrent();
        ASSERT_NE(removed, nullptr);
        EXPECT_EQ(removed->value, 2);
        EXPECT_EQ(Tracked::alive, 3);  // handed back, not freed
        delete removed;

        // GetLast is called only to put the cursor on the last item.
        store.GetLast();
        store.DestroyCurrent();  // the last item: current ends on count
        EXPECT_EQ(store.CurrentIndex(), store.Count());
        EXPECT_EQ(store.GetCurrent(), nullptr);
        store.DestroyCurrent();  // nothing to destroy
        EXPECT_EQ(Values(store), (std::vector<int>{0}));
        // This gives the store's destructor an item to free when the scope ends.
        store.AddObject(new Tracked(7));
    }
    EXPECT_EQ(Tracked::alive, 0);  // the destructor freed the rest

    TObjectStore<Tracked> store;
    store.AddObject(new Tracked(1));
    // DestroyAll frees every item and leaves no current item.
    store.DestroyAll();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.GetCurrent(), nullptr);
    EXPECT_EQ(Tracked::alive, 0);
}

// Integer items keyed by themselves, in plain numeric order.
class IntCollection : public TSortedCollection<int, int> {
public:
    using TSortedCollection::TSortedCollection;
    // Each item is its own key, and compare yields -1, 0 or 1.
    const int* KeyOf(const int* item) const override { return item; }
    int compare(const int* a, const int* b) const override { return *a < *b ? -1 : *a > *b; }
};

std::vector<int> Values(const IntCollection& c) {
    std::vector<int> out;
    for (int* v : c)
        out.push_back(*v);
    return out;
}

TEST(SortedCollection, KeepsOrderAndRefusesDuplicates) {
    IntCollection c;
    // AddItem returns 0 when it stores the item, wherever the item lands.
    for (int v : {5, 1, 9, 3, 7})
        EXPECT_EQ(c.AddItem(new int(v)), 0);
    int* dup = new int(3);
    EXPECT_EQ(c.AddItem(dup), -1);  // the caller still owns it
    delete dup;
    EXPECT_EQ(Values(c), (std::vector<int>{1, 3, 5, 7, 9}));
}

TEST(SortedCollection, DuplicatesAndUnsortedModes) {
    // Passing true to the constructor lets equal keys be stored, and they sit next to each other.
    IntCollection dup(true);
    for (int v : {2, 1, 2, 2})
        EXPECT_EQ(dup.AddItem(new int(v)), 0);
    EXPECT_EQ(Values(dup), (std::vector<int>{1, 2, 2, 2}));

    IntCollection arrival;
    // Unsorted mode keeps arrival order but still refuses a key that is already present.
    arrival.SetUnsorted(true);
    for (int v : {3, 1, 2})
        EXPECT_EQ(arrival.AddItem(new int(v)), 0);
    int* again = new int(1);
    EXPECT_EQ(arrival.AddItem(again), -1);
    delete again;
    EXPECT_EQ(Values(arrival), (std::vector<int>{3, 1, 2}));
    ASSERT_NE(arrival.FindItem(2), nullptr);  // found without key order
    // FindItem places the cursor on the found item, index 2 in arrival order.
    EXPECT_EQ(arrival.CurrentIndex(), 2);
}

TEST(SortedCollection, GrowsFromAHundred) {
    IntCollection c;
    // Sorted collections start at 100 slots, and the 101st item grows them by 1.3 to 130.
    EXPECT_EQ(c.Capacity(), 100);
    for (int i = 0; i < 101; ++i)
        c.AddItem(new int(100 - i));
    EXPECT_EQ(c.Capacity(), 130);
    EXPECT_EQ(*c[0], 0);
    EXPECT_EQ(*c[100], 100);
}

struct SearchCase {
    const char* what;
    int key;
    int position_result;  // FindPosition's return
    // The index where the key is found or would be inserted.
    int position;
    int item;        // FindItem, -1 for null
    int greater_eq;  // FindGreaterEqual, -1 for null
    int less_eq;     // FindLessEqual, -1 for null
};

TEST(SortedCollection, SearchTable) {
    IntCollection c;
    for (int v : {10, 20, 30, 40})
        c.AddItem(new int(v));
    // On {10, 20, 30, 40}, FindPosition returns 0 on a hit and -1 on a miss, and sets pos to the
    // match or the insertion point. For example, 25 misses with pos 2, just before 30.
    // FindGreaterEqual and FindLessEqual give the nearest item on their side, or null past the
    // ends.
    const SearchCase cases[] = {
        {"below every item", 5, -1, 0, -1, 10, -1},  {"first item", 10, 0, 0, 10, 10, 10},
        {"between items", 25, -1, 2, -1, 30, 20},    {"last item", 40, 0, 3, 40, 40, 40},
        {"above every item", 45, -1, 4, -1, -1, 40},
    };
    auto value = [](int* p) { return p ? *p : -1; };
    for (const SearchCase& k : cases) {
        SCOPED_TRACE(k.what);
        // The value -99 shows whether FindPosition wrote pos at all.
        int pos = -99;
        EXPECT_EQ(c.FindPosition(pos, k.key), k.position_result);
        EXPECT_EQ(pos, k.position);
        EXPECT_EQ(value(c.FindItem(k.key)), k.item);
        EXPECT_EQ(value(c.FindGreaterEqual(k.key)), k.greater_eq);
        EXPECT_EQ(value(c.FindLessEqual(k.key)), k.less_eq);
    }
    IntCollection empty;
    int pos = -99;
    // Even an empty collection sets the insertion point to 0.
    EXPECT_EQ(empty.FindPosition(pos, 1), -1);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(empty.FindGreaterEqual(1), nullptr);
    EXPECT_EQ(empty.FindLessEqual(1), nullptr);
}

TEST(SortedCollection, WalkAndDestroyFromAFoundItem) {
    IntCollection c;
    for (int v : {1, 2, 3, 4})
        c.AddItem(new int(v));
    // FindItem sets the cursor, and FindNext moves on from it.
    ASSERT_NE(c.FindItem(2), nullptr);
    EXPECT_EQ(*c.FindNext(), 3);
    // Destroying 3 leaves the cursor on 4, its successor, and moving past the last item gives
    // null.
    c.DestroyCurrent();
    EXPECT_EQ(*c.GetCurrent(), 4);
    EXPECT_EQ(c.FindNext(), nullptr);
    // FindFirst moves the cursor back to the first item, which RemoveCurrent then hands over.
    EXPECT_EQ(*c.FindFirst(), 1);
    int* taken = c.RemoveCurrent();
    EXPECT_EQ(*taken, 1);
    delete taken;
    EXPECT_EQ(Values(c), (std::vector<int>{2, 4}));
}

TEST(StringCollection, CaseInsensitiveSetOfBytes) {
    StringCollection c;
    // AddString returns 1 for a new string and 0 when an equal one is already present. Ignoring
    // case, "abc" equals "ABC", and the first spelling is the one kept.
    EXPECT_EQ(c.AddString("ABC"), 1);
    EXPECT_EQ(c.AddString("abc"), 0);
    EXPECT_EQ(c.AddString("Abd"), 1);
    EXPECT_EQ(c.AddString("aa"), 1);
    EXPECT_EQ(c.Count(), 3);
    // ToCSV joins the strings in case-insensitive order.
    EXPECT_STREQ(c.ToCSV().c_str(), "aa,ABC,Abd");
    EXPECT_NE(c.FindItem("ABD"), nullptr);
}

TEST(StringCollection, CsvRoundTrip) {
    StringCollection c;
    // AddCSV counts only new strings: four fields, one equal to an earlier one, give 3. The quoted
    // field is read as a single string that contains its comma.
    EXPECT_EQ(c.AddCSV("zip,\"a,b\",Zip,rar"), 3);  // "Zip" equals "zip"
    EXPECT_STREQ(c.ToCSV().c_str(), "a,b,rar,zip");
    StringCollection none;
    // Empty input adds nothing, and an empty set writes an empty string.
    EXPECT_EQ(none.AddCSV(""), 0);
    EXPECT_STREQ(none.ToCSV().c_str(), "");
}

TEST(FnStringCollection, FileNamesIgnoreCase) {
    FnStringCollection c;
    EXPECT_EQ(c.AddString(L"Makefile"), 1);
    EXPECT_EQ(c.AddString(L"MAKEFILE"), 0);
    EXPECT_EQ(c.AddString(L"\x00e9t\x00e9"), 1);
    EXPECT_EQ(c.AddString(L"\x00c9T\x00c9"), 0);  // folding reaches beyond ASCII
    EXPECT_EQ(c.AddString(L"src"), 1);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_NE(c.FindItem(L"SRC"), nullptr);
}

TEST(MemoryPool, ServesFromBlocksAndStartsNewOnes) {
    MemoryPool pool;
    // A new pool already holds one block.
    EXPECT_EQ(pool.BlockCount(), 1);
    char* a = static_cast<char*>(pool.Alloc(10));
    char* b = static_cast<char*>(pool.Alloc(10));
    ASSERT_NE(a, nullptr);
    // By default each allocation is placed at maximum alignment, so b starts at least 10 bytes
    // past a and is aligned.
    EXPECT_GE(b - a, 10);  // no overlap
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u);
    for (int i = 0; i < 10; ++i)
        a[i] = 'x';

    // A request larger than the block size gets a block of its own, and writing its last byte
    // shows it is all usable.
    void* big = pool.Alloc(200000);  // larger than a block: a block of its own
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(pool.BlockCount(), 2);
    static_cast<char*>(big)[199999] = 1;

    // The newest block is the oversized one with no room left, so a request close to the block
    // size starts a third block.
    pool.Alloc(MemoryPool::BlockSize - 16);  // does not fit the full big block
    EXPECT_EQ(pool.BlockCount(), 3);

    // Clear frees all blocks but one, and the pool serves from that block again.
    pool.Clear();
    EXPECT_EQ(pool.BlockCount(), 1);
    EXPECT_NE(pool.Alloc(1), nullptr);
}

TEST(MemoryPool, AlignsToWhatTheObjectNeeds) {
    MemoryPool pool;
    char* a = static_cast<char*>(pool.Alloc(3, 8));
    // With alignment 8, a 3-byte allocation is followed by the next one 8 bytes on.
    char* b = static_cast<char*>(pool.Alloc(12, 8));
    EXPECT_EQ(b - a, 8);  // not rounded to the alignment of any object
    char* c = static_cast<char*>(pool.Alloc(1));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c) % alignof(std::max_align_t), 0u);
    EXPECT_GE(c - b, 12);
    // Two zero-size allocations must still get distinct addresses.
    EXPECT_NE(pool.Alloc(0, 1), pool.Alloc(0, 1));
}

TEST(MemoryPool, BlocksGrowWithThePool) {
    MemoryPool pool;
    char* last = nullptr;
    // 65536 allocations of 1024 bytes make 64 MiB.
    for (int i = 0; i < 65536; ++i) {
        last = static_cast<char*>(pool.Alloc(1024));
        last[0] = last[1023] = 1;
    }
    // 64 MiB in 64 KiB, 128 KiB, ... up to 4 MiB blocks, not 1024 blocks.
    EXPECT_LE(pool.BlockCount(), 24);
    pool.Clear();
    EXPECT_EQ(pool.BlockCount(), 1);
    // After Clear, the first full-block request takes the surviving block and the second starts
    // one new block. The request for 2*BlockSize+1 fits neither, so a third block is made.
    pool.Alloc(MemoryPool::BlockSize);
    pool.Alloc(MemoryPool::BlockSize);
    EXPECT_EQ(pool.BlockCount(), 2);  // growth starts again after Clear
    pool.Alloc(2 * MemoryPool::BlockSize + 1);
    EXPECT_EQ(pool.BlockCount(), 3);
}

TEST(MemoryPool, TrimGivesBackTheEndOfTheNewestAllocationOnly) {
    MemoryPool pool;
    char* older = static_cast<char*>(pool.Alloc(100));
    char* newest = static_cast<char*>(pool.Alloc(200));
    // Trim acts only on the most recent allocation and does nothing when given any other pointer.
    pool.Trim(older, 0);  // not the newest: stays
    char* next = static_cast<char*>(pool.Alloc(8));
    EXPECT_GE(next - newest, 200);

    // A kept size larger than the allocation is ignored rather than treated as growth.
    pool.Trim(next, 1000);  // more than it has: stays
    char* after_next = static_cast<char*>(pool.Alloc(8));
    EXPECT_GT(after_next, next);

    pool.Trim(after_next, 0);  // all of it back: the next allocation starts there
    EXPECT_EQ(pool.Alloc(64), after_next);
    char* kept = static_cast<char*>(pool.Alloc(256));
    // After trimming, the next allocation starts at the next aligned address past the kept 20
    // bytes, which is under 64 bytes on.
    pool.Trim(kept, 20);  // 20 bytes kept, the rest serves the next one
    char* following = static_cast<char*>(pool.Alloc(8));
    EXPECT_GE(following - kept, 20);
    EXPECT_LT(following - kept, 64);
}

}  // namespace
